// KVTML read into words: lessons, nesting, pronunciations, both versions,
// the files KDE's education programs ship, and hostile XML.
#include "tests/support/ScratchFolder.h"
#include "tests/wordlists/SectionLines.h"
#include "wordlists/KvtmlReader.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<WordSection> readXml(const QByteArray& xml)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return KvtmlReader().readDevice(buffer);
}

QByteArray entry(int id, const char* original, const char* translation,
                 const char* pronounce = nullptr)
{
    QByteArray e = "<entry id=\"" + QByteArray::number(id) + "\"><translation id=\"0\"><text>" +
                   original + "</text>";
    if (pronounce)
        e += QByteArray("<pronunciation>") + pronounce + "</pronunciation>";
    e += "</translation>";
    if (translation)
        e += QByteArray("<translation id=\"1\"><text>") + translation + "</text></translation>";
    return e + "</entry>";
}

QByteArray kvtml2(const QByteArray& entries, const QByteArray& lessons = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">"
           "<identifiers/><entries>" +
           entries + "</entries>" +
           (lessons.isEmpty() ? QByteArray() : "<lessons>" + lessons + "</lessons>") +
           "<wordtypes><container><name>Noun</name><entry id=\"0\"/></container></wordtypes>"
           "</kvtml>";
}

} // namespace

class TestKvtml : public QObject
{
    Q_OBJECT

private slots:
    void readsLessons_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("no lessons")
            << kvtml2(entry(0, "house", "Haus", "haUs") + entry(1, "tree", "Baum"))
            << QStringList{"[]", "house|Haus|haUs", "tree|Baum|"};
        QTest::newRow("lessons, nested, entries outside, word types ignored")
            << kvtml2(entry(0, "a", "1") + entry(1, "b", "2") + entry(2, "c", "3") +
                          entry(3, "d", "4"),
                      "<container><name>Verbs</name><entry id=\"1\"/>"
                      "<container><name>Irregular</name><entry id=\"2\"/></container>"
                      "<entry id=\"0\"/></container>"
                      "<container><name>Empty</name></container>")
            << QStringList{"[]",   "d|4|",   "[Verbs]", "b|2|", "a|1|", "[Verbs - Irregular]",
                           "c|3|", "[Empty]"};
        QTest::newRow("an entry in two lessons, an unknown entry id")
            << kvtml2(entry(0, "a", "1"), "<container><name>X</name><entry id=\"0\"/>"
                                          "<entry id=\"9\"/></container>"
                                          "<container><name>Y</name><entry id=\"0\"/></container>")
            << QStringList{"[X]", "a|1|", "[Y]", "a|1|"};
        QTest::newRow("one side only, text with markup and entities")
            << kvtml2(entry(0, "only", nullptr) + entry(1, "a &amp; <b>b</b>", "&lt;c&gt;"))
            << QStringList{"[]", "only||", "a & b|<c>|"};
        QTest::newRow("version 1")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE kvtml SYSTEM \"kvoctrain.dtd\">"
                          "<kvtml encoding=\"UTF-8\"><lesson><desc no=\"1\">Food</desc></lesson>"
                          "<e m=\"1\"><o p=\"ap\">apple</o><t>Apfel</t></e>"
                          "<e><o>leketid</o><t></t></e></kvtml>")
            << QStringList{"[]", "leketid||", "[Food]", "apple|Apfel|ap"};
        QTest::newRow("entities an external DTD would declare give nothing")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE kvtml SYSTEM \"kvtml2.dtd\">"
                          "<kvtml version=\"2.0\"><entries>" +
                          entry(0, "a&nbsp;b", "&eacute;c") + "</entries></kvtml>")
            << QStringList{"[]", "ab|c|"};
    }
    void readsLessons()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, words);
        QCOMPARE(sectionLines(readXml(xml)), words);
    }

    // Files that declare UTF-8 but hold a Windows code page are read in it.
    void readsMislabelledCodePages()
    {
        QTemporaryDir dir(ScratchFolder::pathTemplate());
        const QString path = dir.filePath(QStringLiteral("ru.kvtml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "дом", "собака" in code page 1251.
        file.write(kvtml2(entry(0, "house", "\xE4\xEE\xEC") +
                          entry(1, "dog", "\xF1\xEE\xE1\xE0\xEA\xE0")));
        file.close();
        QCOMPARE(
            sectionLines(KvtmlReader().read(path, nullptr)),
            (QStringList{"[]", QString::fromUtf8("house|дом|"), QString::fromUtf8("dog|собака|")}));
    }

    // Reading reports the bytes read of the file's size and stops when told.
    void reportsProgressAndCancels()
    {
        QTemporaryDir dir(ScratchFolder::pathTemplate());
        const QString path = dir.filePath(QStringLiteral("long.kvtml"));
        QByteArray entries;
        for (int i = 0; i < 5000; ++i)
            entries += entry(i, "word", "Wort");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kvtml2(entries));
        file.close();

        class Recorder : public ImportProgress
        {
        public:
            bool advance(Phase phase, qint64 done, qint64 total) override
            {
                readingOnly = readingOnly && phase == Phase::Reading;
                calls.append({done, total});
                return calls.size() < cancelAt;
            }
            QList<std::pair<qint64, qint64>> calls;
            qsizetype cancelAt = 0;
            bool readingOnly = true;
        };
        Recorder all;
        all.cancelAt = 1000;
        QCOMPARE(KvtmlReader().read(path, &all).value(0).words.size(), 5000);
        QVERIFY(all.readingOnly);
        QVERIFY(all.calls.size() > 1);
        qint64 before = 0;
        for (const auto& [done, total] : all.calls) {
            QCOMPARE(total, file.size());
            QVERIFY(done > before && done <= total);
            before = done;
        }

        Recorder cancel;
        cancel.cancelAt = 2;
        try {
            KvtmlReader().read(path, &cancel);
            QFAIL("not cancelled");
        } catch (const WordListError& e) {
            QCOMPARE(e.reason(), WordListError::Cancelled);
        }
        QCOMPARE(cancel.calls.size(), 2);
    }

    void deeplyNestedLessonsStayLinear()
    {
        // 5 000 lessons, each inside the one before: names stop growing long
        // before the vocabulary names they become, and reading tells its
        // progress (and may be cancelled) though no entry comes for long.
        const int depth = 5000;
        QByteArray lessons;
        for (int i = 0; i < depth; ++i)
            lessons += "<container><name>Lesson " + QByteArray::number(i) + "</name>";
        lessons += "<entry id=\"0\"/>" + QByteArray("</container>").repeated(depth);
        QTemporaryDir dir(ScratchFolder::pathTemplate());
        const QString path = dir.filePath(QStringLiteral("nested.kvtml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kvtml2(entry(0, "deep", "tief"), lessons));
        file.close();

        class Counter : public ImportProgress
        {
        public:
            bool advance(Phase, qint64, qint64) override { return ++calls < 3; }
            int calls = 0;
        };
        Counter counter;
        QVERIFY_THROWS_EXCEPTION(WordListError, KvtmlReader().read(path, &counter));
        QCOMPARE(counter.calls, 3);

        const QList<WordSection> sections = KvtmlReader().read(path, nullptr);
        QCOMPARE(sections.size(), depth);
        qsizetype longest = 0;
        for (const WordSection& s : sections)
            longest = qMax(longest, s.name.size());
        QVERIFY2(longest <= 256, qPrintable(QString::number(longest)));
        QVERIFY(sections[1].name.startsWith(QStringLiteral("Lesson 0 - Lesson 1")));
        QCOMPARE(sections.back().words.size(), 1);
    }

    void externalEntitiesAreNeverResolved()
    {
        QTemporaryDir dir(ScratchFolder::pathTemplate());
        const QString secret = dir.filePath(QStringLiteral("secret.txt"));
        QFile file(secret);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("TOPSECRET");
        file.close();
        const QByteArray xml =
            "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY leak SYSTEM \"file://" +
            QFile::encodeName(secret) + "\">]><kvtml version=\"2.0\"><entries>" +
            entry(0, "a&leak;", "b&leak;") + "</entries></kvtml>";
        QList<WordSection> sections;
        try {
            sections = readXml(xml);
        } catch (const WordListError& e) {
            QCOMPARE(e.reason(), WordListError::NotAWordList);
            QVERIFY(!e.detail().contains("TOPSECRET"));
            return;
        }
        const QString all = sectionLines(sections).join(QLatin1Char(' '));
        QVERIFY2(!all.contains(QLatin1String("TOPSECRET")), qPrintable(all));
        QCOMPARE(sectionLines(sections), (QStringList{"[]", "a|b|"}));
    }

    void hostileXml_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("truncated") << kvtml2(entry(0, "a", "b") + entry(1, "c", "d")).left(120);
        QTest::newRow("another root") << QByteArray("<html><body>x</body></html>");
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("entity expansion bomb")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY a \"aaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                          "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                          "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                          "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
                          "<kvtml version=\"2.0\"><entries><entry id=\"0\"><translation "
                          "id=\"0\"><text>&f;</text></translation></entry></entries></kvtml>");
    }
    void hostileXml()
    {
        QFETCH(QByteArray, xml);
        try {
            readXml(xml);
            QFAIL("hostile XML was read as words");
        } catch (const WordListError& e) {
            QCOMPARE(e.reason(), WordListError::NotAWordList);
            QVERIFY(!e.detail().isEmpty());
        }
    }

    // The files of Debian's kdeedu-kvtml-data (scripts/deps.sh --tests).
    void realFiles()
    {
        const QString root = QStringLiteral("/usr/share/apps/kvtml");
        if (!QFileInfo::exists(root + QStringLiteral("/pl/animals.kvtml")))
            QFAIL("kdeedu-kvtml-data is missing: run scripts/deps.sh --tests");
        const QList<WordSection> polish =
            KvtmlReader().read(root + QStringLiteral("/pl/animals.kvtml"), nullptr);
        QCOMPARE(polish.size(), 1);
        QCOMPARE(polish[0].words.size(), 44);
        QCOMPARE(polish[0].words[0].original, QStringLiteral("kociak"));
        QCOMPARE(polish[0].words[0].translation, QString::fromUtf8("młody kot"));
        const QList<WordSection> swedish =
            KvtmlReader().read(root + QStringLiteral("/sv/animals.kvtml"), nullptr);
        QStringList originals;
        for (const ListedWord& w : swedish[0].words)
            originals.append(w.original);
        QVERIFY(originals.contains(QString::fromUtf8("björn")));
        // Every shipped file reads, sv/animals.kvtml too, which declares
        // UTF-8 but holds Windows-1252.
        int files = 0;
        QStringList refused;
        for (QDirIterator it(root, {QStringLiteral("*.kvtml")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            qint64 words = 0;
            try {
                for (const WordSection& s : KvtmlReader().read(path, nullptr))
                    words += s.words.size();
            } catch (const WordListError& e) {
                QCOMPARE(e.reason(), WordListError::NotAWordList);
                refused.append(path.mid(root.size() + 1) + QLatin1Char(' ') + e.detail());
                continue;
            }
            QVERIFY2(words > 0, qPrintable(path));
            ++files;
        }
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
        QVERIFY(files > 100);
    }
};

QTEST_GUILESS_MAIN(TestKvtml)
#include "tst_kvtml.moc"
