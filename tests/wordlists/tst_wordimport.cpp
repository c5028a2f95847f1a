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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <unistd.h>

using VocabularyRules::General;
using VocabularyRules::Learned;

namespace {

// Calls `check` once the import writes words.
class WhileWriting : public ImportProgress
{
public:
    explicit WhileWriting(std::function<void()> check) : m_check(std::move(check)) {}
    bool advance(Phase phase, qint64, qint64) override
    {
        if (phase != Phase::Writing)
            return true;
        if (const auto check = std::exchange(m_check, nullptr))
            check();
        return true;
    }

private:
    std::function<void()> m_check;
};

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
        // Reason numbers: 0 empty, 1 too long, 2 duplicate, 3 holds a NUL.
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
        const QString nul(QChar(0));
        QTest::newRow("a NUL in any text")
            << QStringList{"a" + nul + "b=x", "c=d" + nul, "e=f=" + nul + "g", "h=i=j"}
            << QStringList{"h=i"} << QStringList{"3:1:General", "3:2:General", "3:3:General"};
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

    void aListWithoutWordsCreatesNothing_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << ".csv" << QByteArray();
        QTest::newRow("blank lines") << ".csv" << QByteArray("\n \r\n\t\n\n");
        QTest::newRow("no separator") << ".csv" << QByteArray("house\ntree\n");
        QTest::newRow("header only") << ".tsv" << QByteArray("original\ttranslation\n");
        QTest::newRow("only originals") << ".tsv" << QByteArray("a\t \nb\t\n");
        QTest::newRow("kvtml without entries")
            << ".kvtml" << QByteArray("<?xml version=\"1.0\"?><kvtml version=\"2.0\"/>");
    }
    void aListWithoutWordsCreatesNothing()
    {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, bytes);
        const QString list = writeFile(suffix, bytes);
        const QString vdb = nextPath();
        try {
            WordImport::intoNewDictionary(list, vdb);
            QFAIL("a list without words was imported");
        } catch (const WordListError& e) {
            QCOMPARE(e.reason(), WordListError::NoWords);
        }
        QDir dir(m_dir.path());
        QCOMPARE(dir.entryList({QFileInfo(vdb).fileName() + "*"}, QDir::Files | QDir::Hidden),
                 QStringList{});
        // The corrected list is then taken.
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(suffix == ".kvtml" ? QByteArray() : QByteArray("a\tb\n"));
        file.close();
        if (suffix != ".kvtml")
            QCOMPARE(WordImport::intoNewDictionary(list, vdb).imported, 1);
        // An existing dictionary is left alone as well.
        DictionaryBuilder other(nextPath());
        other.database().close();
        QVERIFY_THROWS_EXCEPTION(
            WordListError, WordImport::intoDictionary(writeFile(".csv", "\n\n"), other.path()));
    }

    void aNewDictionaryTakesItsNameOnlyWhenComplete()
    {
        const QString list = writeFile(".csv", "a,b\nc,d\n");
        const QString vdb = nextPath();
        bool checked = false;
        WhileWriting progress([&] {
            QVERIFY(!QFileInfo::exists(vdb));
            checked = true;
        });
        QCOMPARE(WordImport::intoNewDictionary(list, vdb, QString(), &progress).imported, 2);
        QVERIFY(checked);
        auto db = Database::open(vdb);
        QCOMPARE(DictionaryBuilder::pairs(*db, General), (QStringList{"a=b", "c=d"}));
        db->close();
        QDir dir(m_dir.path());
        QCOMPARE(dir.entryList({QFileInfo(vdb).fileName() + "*"}, QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(vdb).fileName()});
    }

    void whatAKilledImportLeftIsTakenOver()
    {
        const QString list = writeFile(".csv", "a,b\n");
        const QString vdb = nextPath();
        // A killed import's file, journal and lock (whose holder is gone).
        const QString building = vdb + ".importing";
        for (const QString& leftover :
             QStringList{building, building + "-journal", building + ".lock"}) {
            QFile file(leftover);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(leftover.endsWith(".lock") ? "999999999\nverbarium\nnowhere\n" : "");
        }
        QCOMPARE(WordImport::intoNewDictionary(list, vdb).imported, 1);
        QDir dir(m_dir.path());
        QCOMPARE(dir.entryList({QFileInfo(vdb).fileName() + "*"}, QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(vdb).fileName()});
    }

    void replacingTakesTheOldFilesPlaceInOneStep()
    {
        const QString list = writeFile(".csv", "new,word\n");
        const QString vdb = nextPath();
        DictionaryBuilder(vdb).word(General, "old", "word");
        WhileWriting progress([&] {
            auto old = Database::open(vdb);
            QCOMPARE(DictionaryBuilder::pairs(*old, General), QStringList{"old=word"});
        });
        WordImport::intoNewDictionary(list, vdb, QString(), &progress,
                                      WordImport::Existing::Replace);
        auto db = Database::open(vdb);
        QCOMPARE(DictionaryBuilder::pairs(*db, General), QStringList{"new=word"});
    }

    void theListIsNeverItsOwnDictionary()
    {
        // Named as the list, or through a link to it.
        const QString list = writeFile(".csv", "a,b\n");
        const QString link = nextPath(".vdb");
        QVERIFY(QFile::link(list, link));
        for (const QString& dictionary : {list, link}) {
            try {
                WordImport::intoDictionary(list, dictionary);
                QFAIL("the list was opened as its own dictionary");
            } catch (const WordListError& e) {
                QCOMPARE(e.reason(), WordListError::SameFile);
            }
        }
        QFile file(list);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("a,b\n"));
    }

    void anExportNeverReplacesItsDictionary()
    {
        // A dictionary under a word list's name, a symbolic and a hard link.
        const QString csvNamed = nextPath(".csv");
        DictionaryBuilder named(csvNamed);
        named.word(General, "keep", "me");
        const QString vdb = nextPath();
        DictionaryBuilder linked(vdb);
        linked.word(General, "keep", "me");
        const QString symbolic = nextPath(".kvtml");
        QVERIFY(QFile::link(vdb, symbolic));
        const QString hard = nextPath(".tsv");
        QCOMPARE(::link(QFile::encodeName(vdb).constData(), QFile::encodeName(hard).constData()),
                 0);
        const struct
        {
            DictionaryBuilder* builder;
            QString output;
        } cases[] = {{&named, csvNamed}, {&linked, symbolic}, {&linked, hard}};
        for (const auto& c : cases) {
            try {
                WordExport::write(c.builder->database(), General, c.output);
                QFAIL(qPrintable("the dictionary was exported over itself: " + c.output));
            } catch (const WordListError& e) {
                QCOMPARE(e.reason(), WordListError::SameFile);
            }
        }
        for (const QString& path : {csvNamed, vdb}) {
            auto db = Database::open(path);
            QCOMPARE(DictionaryBuilder::pairs(*db, General), QStringList{"keep=me"});
        }
    }

    void aFailedExportLeavesTheOldFile()
    {
        DictionaryBuilder builder(nextPath());
        builder.numberedWords(General, 3000);
        const QString file = writeFile(".csv", "old,file\n");
        CancelAt cancel(ImportProgress::Phase::Reading);
        QVERIFY_THROWS_EXCEPTION(WordListError,
                                 WordExport::write(builder.database(), General, file, &cancel));
        QFile read(file);
        QVERIFY(read.open(QIODevice::ReadOnly));
        QCOMPARE(read.readAll(), QByteArray("old,file\n"));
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
                                   "sep=x=y",
                                   u"line\u2028sep=para\u2029sep=\u2028p"_qs,
                                   u"\uFEFFmark=in\uFEFFside=\uFEFF"_qs,
                                   u"nel\u0085x=del\u007Fy=\u00A0nb"_qs,
                                   u"\U0001F600 smile=\U00010348=z"_qs,
                                   u"ctl\u0001x=c\u001Fd=\u0008p"_qs};
        for (const QString& w : words)
            DictionaryBuilder::addWord(builder.database(), "English", w.section('=', 0, 0),
                                       w.section('=', 1, 1), w.section('=', 2, 2));
        QStringList before = DictionaryBuilder::pairs(builder.database(), "English");
        QStringList pronounce =
            DictionaryBuilder::column(builder.database(), "English", "pronounce");
        const QString file = nextPath(suffix);
        const WordExport::ExportReport exported =
            WordExport::write(builder.database(), "english", file);
        QCOMPARE(exported.words, words.size());
        QCOMPARE(exported.spacesAtEnds, 0);
        // XML cannot hold these control characters: KVTML leaves them out, and says so.
        if (suffix == ".kvtml") {
            QCOMPARE(exported.controlsLeftOut, QStringList{u"ctl\u0001x"_qs});
            before.replaceInStrings(QRegularExpression(u"[\u0001\u001F]"_qs), QString());
            pronounce.replaceInStrings(u"\u0008"_qs, QString());
        } else {
            QCOMPARE(exported.controlsLeftOut, QStringList{});
        }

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
