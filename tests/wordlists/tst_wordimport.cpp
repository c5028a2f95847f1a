// Word lists written into dictionaries through the store's rules, and
// vocabularies written out and read back: what arrives, what is skipped and
// why, and that a failed or cancelled import leaves nothing behind.
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/VocabularyRules.h"
#include "tests/support/DictionaryBuilder.h"
#include "tests/support/ScratchFolder.h"
#include "wordlists/WordExport.h"
#include "wordlists/WordImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using VocabularyRules::General;
using VocabularyRules::Learned;

namespace {

class CancelAt : public ImportProgress
{
public:
    explicit CancelAt(Phase phase) : m_phase(phase) {}
    bool advance(Phase phase, qint64, qint64) override { return phase != m_phase; }

private:
    Phase m_phase;
};

QList<WordSection> section(const QString& name, const QStringList& pairs)
{
    WordSection s{name, {}};
    qint64 place = 0;
    for (const QString& p : pairs)
        s.words.append({p.section(QLatin1Char('='), 0, 0), p.section(QLatin1Char('='), 1, 1),
                        p.section(QLatin1Char('='), 2, 2), ++place});
    return {s};
}

QStringList reasons(const ImportReport& report)
{
    QStringList out;
    for (const SkippedWord& s : report.skipped)
        out.append(QStringLiteral("%1:%2:%3").arg(int(s.reason)).arg(s.place).arg(s.vocabulary));
    return out;
}

} // namespace

class TestWordImport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};
    int m_files = 0;

    QString nextPath(const QString& suffix = QStringLiteral(".vdb"))
    {
        return m_dir.filePath(QStringLiteral("f%1%2").arg(++m_files).arg(suffix));
    }
    QString writeFile(const QString& suffix, const QByteArray& bytes)
    {
        const QString path = nextPath(suffix);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase() { ScratchFolder::use(m_dir); }

    void appliesTheStoreRules_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("skipped");
        const QString o101(101, QLatin1Char('o'));
        const QString t256(256, QLatin1Char('t'));
        const QString p101(101, QLatin1Char('p'));
        const QString o100(100, QLatin1Char('o'));
        // Reason numbers: 0 empty, 1 too long, 2 duplicate.
        QTest::newRow("plain") << QStringList{"house=Haus", "tree=Baum"}
                               << QStringList{"house=Haus", "tree=Baum"} << QStringList{};
        QTest::newRow("duplicate in another case")
            << QStringList{"House=Haus", "house=Haus2", "HOUSE=x"} << QStringList{"House=Haus"}
            << QStringList{"2:2:General", "2:3:General"};
        QTest::newRow("Cyrillic duplicate in another case")
            << QStringList{QString::fromUtf8("Дом=a"), QString::fromUtf8("дом=b")}
            << QStringList{QString::fromUtf8("Дом=a")} << QStringList{"2:2:General"};
        QTest::newRow("too long: original, translation, pronunciation")
            << QStringList{o101 + "=x", "a=" + t256, "b=y=" + p101, o100 + "=fits"}
            << QStringList{o100 + "=fits"}
            << QStringList{"1:1:General", "1:2:General", "1:3:General"};
        QTest::newRow("trimmed before the size check")
            << QStringList{"  " + o100 + "  =x"} << QStringList{o100 + "=x"} << QStringList{};
        QTest::newRow("empty original or translation")
            << QStringList{"=x", "y=", "  =  ", "z=w"} << QStringList{"z=w"}
            << QStringList{"0:1:General", "0:2:General", "0:3:General"};
    }
    void appliesTheStoreRules()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, skipped);
        DictionaryBuilder builder(nextPath());
        const ImportReport report =
            WordImport::write(builder.database(), section(QString(), words));
        QCOMPARE(DictionaryBuilder::pairs(builder.database(), General), stored);
        QCOMPARE(reasons(report), skipped);
        QCOMPARE(report.imported, stored.size());
        QCOMPARE(report.vocabularies, QStringList{General});
    }

    void pronunciationsArrive()
    {
        DictionaryBuilder builder(nextPath());
        WordImport::write(builder.database(), section("Verbs", {"go=gehen=ɡəʊ"}));
        QCOMPARE(DictionaryBuilder::column(builder.database(), "Verbs", "pronounce"),
                 QStringList{QString::fromUtf8("ɡəʊ")});
    }

    void marksArrive()
    {
        DictionaryBuilder builder(nextPath());
        QList<WordSection> sections = section(General, {"a=1", "b=2"});
        sections[0].words[1].marked = true;
        WordImport::write(builder.database(), sections);
        QCOMPARE(DictionaryBuilder::column(builder.database(), General, "test"),
                 (QStringList{"false", "true"}));
    }

    void vocabularyNames_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("name");
        QTest::newRow("kept") << "English (verbs) - 1"
                              << "English (verbs) - 1";
        QTest::newRow("forbidden characters") << "a.b!c[d]e`f"
                                              << "a b c d e f";
        QTest::newRow("spaces collapsed") << "  a \t\n b  "
                                          << "a b";
        QTest::newRow("empty") << "" << General;
        QTest::newRow("only forbidden") << "...!!" << General;
        QTest::newRow("cut at 64")
            << QString(70, QLatin1Char('n')) << QString(64, QLatin1Char('n'));
        QTest::newRow("system prefix") << "MSysObjects" << General;
        QTest::newRow("sqlite prefix") << "sqlite_master"
                                       << "_sqlite_master";
    }
    void vocabularyNames()
    {
        QFETCH(QString, listName);
        QFETCH(QString, name);
        const QString corrected = WordImport::vocabularyName(listName);
        QCOMPARE(corrected, name);
        QCOMPARE(VocabularyRules::checkName(corrected), VocabularyRules::NameProblem::None);
        // The engine takes every corrected name.
        DictionaryBuilder builder(nextPath());
        WordImport::write(builder.database(), section(listName, {"a=b"}));
        QVERIFY(VocabularyRules::vocabularyNames(builder.database()).contains(corrected));
    }

    void sectionsMeetExistingVocabulariesWithoutRegardToCase()
    {
        DictionaryBuilder builder(nextPath());
        builder.word(General, "house", "Haus");
        QList<WordSection> sections = section("general", {"HOUSE=x", "tree=Baum"});
        sections += section("Animals", {"cat=Katze"});
        const ImportReport report = WordImport::write(builder.database(), sections);
        QCOMPARE(report.vocabularies, (QStringList{General, "Animals"}));
        QCOMPARE(DictionaryBuilder::pairs(builder.database(), General),
                 (QStringList{"house=Haus", "tree=Baum"}));
        QCOMPARE(reasons(report), QStringList{"2:1:General"});
    }

    void oneVocabularyForAllWhenNamed()
    {
        DictionaryBuilder builder(nextPath());
        QList<WordSection> sections = section("A", {"a=1"});
        sections += section("B", {"b=2", "A=3"});
        const ImportReport report = WordImport::write(builder.database(), sections, "Mixed.1");
        QCOMPARE(report.vocabularies, QStringList{"Mixed 1"});
        QCOMPARE(DictionaryBuilder::pairs(builder.database(), "Mixed 1"),
                 (QStringList{"a=1", "b=2"}));
    }

    void aCancelledImportChangesNothing()
    {
        DictionaryBuilder builder(nextPath());
        builder.word(General, "keep", "me");
        QStringList many;
        for (int i = 0; i < 3000; ++i)
            many.append(QStringLiteral("w%1=t").arg(i));
        QList<WordSection> sections = section("First", {"a=b"});
        sections += section(General, many);
        CancelAt cancel(ImportProgress::Phase::Writing);
        try {
            WordImport::write(builder.database(), sections, QString(), &cancel);
            QFAIL("not cancelled");
        } catch (const WordListError& e) {
            QCOMPARE(e.reason(), WordListError::Cancelled);
        }
        QCOMPARE(VocabularyRules::vocabularyNames(builder.database()),
                 (QStringList{General, Learned}));
        QCOMPARE(DictionaryBuilder::pairs(builder.database(), General), QStringList{"keep=me"});
    }

    void newDictionaryFromAList()
    {
        const QString list = writeFile(".csv", "house,Haus\nHouse,x\n,y\n");
        const QString vdb = nextPath();
        const ImportReport report = WordImport::intoNewDictionary(list, vdb);
        QCOMPARE(report.imported, 1);
        QCOMPARE(report.skippedFor(SkippedWord::Duplicate), 1);
        QCOMPARE(report.skippedFor(SkippedWord::Empty), 1);
        QCOMPARE(report.dictionary, vdb);
        auto db = Database::open(vdb);
        QCOMPARE(VocabularyRules::vocabularyNames(*db), (QStringList{General, Learned}));
        QCOMPARE(DictionaryBuilder::pairs(*db, General), QStringList{"house=Haus"});
    }

    void newDictionaryRemovedOnFailureOrCancel()
    {
        QByteArray csv;
        // Long enough for the reader to report progress as well.
        for (int i = 0; i < 30000; ++i)
            csv += QByteArray("w") + QByteArray::number(i) + ",t\n";
        const QString list = writeFile(".csv", csv);
        const QString vdb = nextPath();
        for (const auto phase : {ImportProgress::Phase::Reading, ImportProgress::Phase::Writing}) {
            CancelAt cancel(phase);
            try {
                WordImport::intoNewDictionary(list, vdb, QString(), &cancel);
                QFAIL("not cancelled");
            } catch (const WordListError& e) {
                QCOMPARE(e.reason(), WordListError::Cancelled);
            }
            QVERIFY(!QFile::exists(vdb));
        }
        // A list that cannot be read creates nothing either.
        const QString binary = writeFile(".csv", QByteArray("\0\1\2\3", 4));
        QVERIFY_THROWS_EXCEPTION(WordListError, WordImport::intoNewDictionary(binary, vdb));
        QVERIFY(!QFile::exists(vdb));
        QDir dir(m_dir.path());
        QCOMPARE(dir.entryList({QFileInfo(vdb).fileName() + "*"}, QDir::Files | QDir::Hidden),
                 QStringList{});
    }

    void realKvtmlFileImports()
    {
        const QString list = QStringLiteral("/usr/share/apps/kvtml/pl/animals.kvtml");
        if (!QFileInfo::exists(list))
            QFAIL("kdeedu-kvtml-data is missing: run scripts/deps.sh --tests");
        const QString vdb = nextPath();
        const ImportReport report = WordImport::intoNewDictionary(list, vdb);
        QCOMPARE(report.imported + report.skipped.size(), 44);
        QVERIFY(report.imported > 40);
        auto db = Database::open(vdb);
        QVERIFY(
            DictionaryBuilder::pairs(*db, General).contains(QString::fromUtf8("kociak=młody kot")));
    }

    void neverOverwritesAnExistingDictionary()
    {
        const QString list = writeFile(".csv", "a,b\n");
        const QString vdb = nextPath();
        DictionaryBuilder(vdb).word(General, "old", "word");
        try {
            WordImport::intoNewDictionary(list, vdb);
            QFAIL("an existing dictionary was overwritten");
        } catch (const EngineError& e) {
            QCOMPARE(e.number(), int(EngineError::DatabaseExists));
        }
        auto db = Database::open(vdb);
        QCOMPARE(DictionaryBuilder::pairs(*db, General), QStringList{"old=word"});
    }

    void newDictionaryPathBesideOrInTheDataFolder()
    {
        QCOMPARE(WordImport::newDictionaryPath(m_dir.filePath("words.list.csv"), "/fallback"),
                 m_dir.filePath("words.list.vdb"));
        const QString locked = m_dir.filePath("locked");
        QDir().mkpath(locked);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(locked).isWritable())
            QSKIP("running as a user who writes everywhere");
        QCOMPARE(WordImport::newDictionaryPath(locked + "/a.kvtml", "/data"),
                 QStringLiteral("/data/a.vdb"));
    }

    void exportThenImportGivesTheSameWords_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("kvtml") << ".kvtml";
        QTest::newRow("csv") << ".csv";
        QTest::newRow("tsv") << ".tsv";
    }
    void exportThenImportGivesTheSameWords()
    {
        QFETCH(QString, suffix);
        DictionaryBuilder builder(nextPath());
        builder.vocabulary("English");
        const QStringList words = {"house=Haus=haʊs",
                                   "say \"hi\"=sag, \"hallo\"=",
                                   "tab\there=semi;colon=x",
                                   "two\r\nlines=zwei\nZeilen=",
                                   "original=translation=pronounce",
                                   "дом=house=dom",
                                   "a & <b>=&amp;=",
                                   "sep=x=y"};
        for (const QString& w : words)
            DictionaryBuilder::addWord(builder.database(), "English", w.section('=', 0, 0),
                                       w.section('=', 1, 1), w.section('=', 2, 2));
        const QStringList before = DictionaryBuilder::pairs(builder.database(), "English");
        const QStringList pronounce =
            DictionaryBuilder::column(builder.database(), "English", "pronounce");
        const QString file = nextPath(suffix);
        QCOMPARE(WordExport::write(builder.database(), "english", file), words.size());

        const QString vdb = nextPath();
        const ImportReport report = WordImport::intoNewDictionary(file, vdb);
        QCOMPARE(report.skipped.size(), 0);
        QCOMPARE(report.imported, words.size());
        auto db = Database::open(vdb);
        const QString into = suffix == ".kvtml" ? QStringLiteral("English") : General;
        QCOMPARE(DictionaryBuilder::pairs(*db, into), before);
        QCOMPARE(DictionaryBuilder::column(*db, into, "pronounce"), pronounce);
    }

    void exportRefusals()
    {
        DictionaryBuilder builder(nextPath());
        QVERIFY_THROWS_EXCEPTION(
            EngineError, WordExport::write(builder.database(), "Missing", nextPath(".csv")));
        QVERIFY_THROWS_EXCEPTION(WordListError,
                                 WordExport::write(builder.database(), General, nextPath(".xls")));
        QVERIFY_THROWS_EXCEPTION(WordListError, WordExport::write(builder.database(), General,
                                                                  m_dir.filePath("no/x.csv")));
    }
};

QTEST_GUILESS_MAIN(TestWordImport)
#include "tst_wordimport.moc"
