// The small rules of core/: file names and paths (Paths, RegularFile), the
// coding table (CodePage) and what the search box looks for (SearchText).
#include "core/CodePage.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "core/SearchText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPathsAndCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The file name of a dictionary's path, for the window's title.
    void fileStemOfADictionary_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stem");
        QTest::newRow("absolute") << "/home/u/Words/Dict.vdb"
                                  << "Dict.vdb";
        QTest::newRow("at the root") << "/Dict.vdb"
                                     << "Dict.vdb";
        QTest::newRow("bare name") << "Dict.vdb"
                                   << "Dict.vdb";
        QTest::newRow("folder") << "/home/u/"
                                << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fileStemOfADictionary()
    {
        QFETCH(QString, path);
        QTEST(Paths::fileStem(path), "stem");
    }

    void searchableBeginning_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("searched");
        QTest::newRow("plain") << "house"
                               << "house";
        QTest::newRow("wildcards stay") << "a*b?c#[d"
                                        << "a*b?c#[d";
        QTest::newRow("cut at bracket") << "ab*c[d]e"
                                        << "ab*c[d";
        QTest::newRow("cut at quote") << "say \"hi\""
                                      << "say ";
        QTest::newRow("quote before bracket") << "a\"b]c"
                                              << "a";
        QTest::newRow("empty") << ""
                               << "";
    }
    void searchableBeginning()
    {
        QFETCH(QString, text);
        QFETCH(QString, searched);
        QCOMPARE(::searchableBeginning(text), searched);
    }

    void cleanFileName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("punctuation") << "a.b/c?"
                                     << "abc";
        QTest::newRow("line break") << "to be.\r\nor not"
                                    << "to be";
        QTest::newRow("line feed only") << "one\ntwo"
                                        << "one";
        QTest::newRow("all forbidden") << "\\/:*?\"><|."
                                       << "";
        QTest::newRow("unicode kept") << "Straße: дом"
                                      << "Straße дом";
        QTest::newRow("empty") << ""
                               << "";
    }
    void cleanFileName()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        const QString argument = text;
        QCOMPARE(Paths::cleanFileName(argument), cleaned);
        QCOMPARE(argument, text); // taken by value: the caller's text stays
    }

    void codingAndCharset()
    {
        const int charsets[] = {0, 177, 178, 161, 162, 186, 238, 204, 222};
        for (int coding = 0; coding < 9; ++coding) {
            QCOMPARE(CodePage::charsetOfCoding(coding), charsets[coding]);
            QCOMPARE(CodePage::codingOfCharset(charsets[coding]), coding);
        }
        QCOMPARE(CodePage::codingOfCharset(3), 0);
        QCOMPARE(CodePage::charsetOfCoding(9), 0);
        QCOMPARE(CodePage::charsetOfCoding(-1), 0);
        QCOMPARE(CodePage::codingOfCharset(128), 0);
    }

    void fileExists()
    {
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("empty.wav"));
        QFile f(empty);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(RegularFile::isReadable(empty));
        QVERIFY(!RegularFile::isReadable(dir.filePath(QStringLiteral("missing.wav"))));
        QVERIFY(!RegularFile::isReadable(dir.path()));
        QVERIFY(!RegularFile::isReadable(QString()));
        QFile::setPermissions(empty, QFileDevice::WriteOwner);
        if (!QFileInfo(empty).isReadable())
            QVERIFY(!RegularFile::isReadable(empty));
    }

    void companionFiles()
    {
        const QString db = QStringLiteral("/home/u/Words/Dict.vdb");
        QCOMPARE(Paths::appearanceFile(db), QStringLiteral("/home/u/Words/Dict.ini"));
        QCOMPARE(Paths::wordSound(db, QStringLiteral("  house ")),
                 QStringLiteral("/home/u/Words/Dict.snd/house.wav"));
        QCOMPARE(Paths::wordSound(db, QStringLiteral("a.b/c?")),
                 QStringLiteral("/home/u/Words/Dict.snd/abc.wav"));
        QCOMPARE(Paths::fileStem(db), QStringLiteral("Dict.vdb"));
        const QString data = Paths::dataFolder();
        QCOMPARE(Paths::helpPage(0, 1), data + QStringLiteral("/Help/rverbarium1.htm"));
        QCOMPARE(Paths::helpPage(1000, 3), data + QStringLiteral("/Help/verbarium3.htm"));
        QCOMPARE(Paths::helpPage(2000, 2), data + QStringLiteral("/Help/verbarium2.htm"));
        QCOMPARE(Paths::effectSound(QStringLiteral("popup.wav")),
                 data + QStringLiteral("/popup.wav"));
    }
};

QTEST_GUILESS_MAIN(TestPathsAndCodes)
#include "tst_pathsandcodes.moc"
