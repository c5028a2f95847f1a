// The Like rules and the case folding behind the collation.
#include "store/EngineError.h"
#include "store/LikePattern.h"
#include "store/UnicodeNoCase.h"
#include "tests/store/StoreTestSupport.h"

#include <QTest>

class TestMatching : public QObject
{
    Q_OBJECT

private slots:
    void like_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("star at end") << "ho*"
                                     << "house" << true;
        QTest::newRow("star alone matches empty") << "*"
                                                  << "" << true;
        QTest::newRow("star at start") << "*se"
                                       << "house" << true;
        QTest::newRow("star needs backtracking") << "a*b*c"
                                                 << "aXbYbZc" << true;
        QTest::newRow("star cannot skip the end") << "a*b"
                                                  << "abc" << false;
        QTest::newRow("question mark is one character") << "h?t"
                                                        << "hat" << true;
        QTest::newRow("question mark is not zero") << "h?t"
                                                   << "ht" << false;
        QTest::newRow("question mark takes an emoji whole") << "?!"
                                                            << "😀!" << true;
        QTest::newRow("hash is a digit") << "a#b"
                                         << "a7b" << true;
        QTest::newRow("hash is no letter") << "a#b"
                                           << "axb" << false;
        QTest::newRow("set") << "[bc]at"
                             << "cat" << true;
        QTest::newRow("range") << "[a-c]at"
                               << "Bat" << true;
        QTest::newRow("range excludes") << "[a-c]at"
                                        << "rat" << false;
        QTest::newRow("negated set") << "[!a]b"
                                     << "xb" << true;
        QTest::newRow("negated set excludes") << "[!a]b"
                                              << "Ab" << false;
        QTest::newRow("bracket itself") << "[[]x"
                                        << "[x" << true;
        QTest::newRow("star itself") << "a[*]"
                                     << "a*" << true;
        QTest::newRow("escaped star is no wildcard") << "a[*]"
                                                     << "ab" << false;
        QTest::newRow("empty set adds nothing") << "a[]b"
                                                << "ab" << true;
        QTest::newRow("exclamation mark itself") << "[!]"
                                                 << "!" << true;
        QTest::newRow("hyphen at the end is literal") << "[a-]"
                                                      << "-" << true;
        QTest::newRow("closing bracket outside a set") << "a]"
                                                       << "a]" << true;
        QTest::newRow("Latin case") << "HOUSE"
                                    << "house" << true;
        QTest::newRow("Cyrillic case") << "дом*"
                                       << "ДОМИК" << true;
        QTest::newRow("Greek final sigma") << "*Σ"
                                           << "οδος" << true;
        QTest::newRow("Cyrillic range") << "[а-я]"
                                        << "Ж" << true;
        QTest::newRow("sharp s is not ss") << "STRA*SSE"
                                           << "Straße" << false;
        QTest::newRow("percent is literal") << "50%"
                                            << "50x" << false;
        QTest::newRow("underscore is literal") << "a_b"
                                               << "axb" << false;
    }

    void like()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(LikePattern(pattern).matches(text), matches);
    }

    void prefixForTheIndexRange()
    {
        QCOMPARE(LikePattern(u"HO*").foldedPrefix(), QStringLiteral("ho"));
        QVERIFY(LikePattern(u"HO*").isPrefixOnly());
        QCOMPARE(LikePattern(u"a[*]b*").foldedPrefix(), QStringLiteral("a*b"));
        QCOMPARE(LikePattern(u"ab?d*").foldedPrefix(), QStringLiteral("ab"));
        QVERIFY(!LikePattern(u"ab?d*").isPrefixOnly());
        QCOMPARE(LikePattern(u"*ho").foldedPrefix(), QString());
    }

    void malformedPatterns()
    {
        QVERIFY_ENGINE_ERROR(EngineError::CriteriaSyntax, LikePattern(u"[abc"));
        QVERIFY_ENGINE_ERROR(EngineError::CriteriaSyntax, LikePattern(u"[z-a]"));
    }

    // The collation runs on UTF-8 bytes, the rest of the code on QString:
    // both must order alike, or an index would disagree with our finds.
    void collationAgreesWithTheTextOrder()
    {
        const QStringList texts{"",       "a",       "A",   "ab",  "b",      "Z", "z~",
                                "é",      "É",       "дом", "ДОМ", "дома",   "ё", "Straße",
                                "STRAẞE", "STRASSE", "😀",   "😃",   "\uFFFD", "ǅ", "ǆ"};
        for (const QString& a : texts) {
            for (const QString& b : texts) {
                const QByteArray ua = a.toUtf8();
                const QByteArray ub = b.toUtf8();
                const int bytes = UnicodeNoCase::compareUtf8(ua.constData(), int(ua.size()),
                                                             ub.constData(), int(ub.size()));
                const int text = UnicodeNoCase::compare(a, b);
                QVERIFY2((bytes > 0) == (text > 0) && (bytes < 0) == (text < 0),
                         qPrintable(a + " / " + b));
            }
        }
        // Bytes that are no UTF-8 still order totally and never equal text.
        const char bad[] = "\xff\xfe";
        QVERIFY(UnicodeNoCase::compareUtf8(bad, 2, "\xef\xbf\xbd", 3) != 0);
        QVERIFY(UnicodeNoCase::compareUtf8(bad, 1, bad, 2) < 0);
        QCOMPARE(UnicodeNoCase::compareUtf8(bad, 2, bad, 2), 0);
    }
};

QTEST_GUILESS_MAIN(TestMatching)
#include "tst_matching.moc"
