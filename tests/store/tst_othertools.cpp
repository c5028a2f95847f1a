// The dictionary as other SQLite tools see it: the sqlite3 shell and
// Python's module read it without anything of ours, a dump restores it,
// files of earlier builds are upgraded, and rows other tools broke are
// repaired or reported when the vocabulary opens, also in a process that
// trusts the check an earlier one made.
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/UnicodeNoCase.h"
#include "store/VocabularyRules.h"
#include "tests/store/StoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>

#include <sys/stat.h>

using namespace StoreTest;
using namespace Qt::StringLiterals;
using VocabularyRules::General;

namespace {

const QStringList Words = {u"house"_s,  u"Apple"_s, u"Äpfel"_s, u"zebra"_s,
                           u"Straße"_s, u"дом"_s,   u"Борщ"_s,  u"banana"_s};

QStringList foldSorted(QStringList words)
{
    std::sort(words.begin(), words.end(),
              [](const QString& a, const QString& b) { return UnicodeNoCase::compare(a, b) < 0; });
    return words;
}

// A connection as another tool has it: SQLite alone, or (`ours`) with our
// collation and functions, as earlier builds wrote their files.
class RawFile
{
public:
    explicit RawFile(const QString& path, bool ours = false)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (ours)
            UnicodeNoCase::registerWith(m_db);
    }
    ~RawFile() { sqlite3_close_v2(m_db); }
    // Empty when it worked, else SQLite's message.
    QString exec(const QString& sql)
    {
        char* message = nullptr;
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
        const QString text = rc == SQLITE_OK ? QString() : QString::fromUtf8(message);
        sqlite3_free(message);
        return text;
    }
    QStringList rows(const QString& sql)
    {
        QStringList result;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db))};
        while (sqlite3_step(s) == SQLITE_ROW)
            result.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
        sqlite3_finalize(s);
        return result;
    }
    // A collation named as ours that compares bytes, as a tool offering a
    // stand-in for a collation it lacks does.
    void standIn()
    {
        sqlite3_create_collation_v2(
            m_db, UnicodeNoCase::CollationName, SQLITE_UTF8, nullptr,
            [](void*, int na, const void* a, int nb, const void* b) {
                const int c = memcmp(a, b, size_t(std::min(na, nb)));
                return c != 0 ? c : na - nb;
            },
            nullptr);
    }

private:
    sqlite3* m_db = nullptr;
};

// The schema earlier builds wrote, with our collation on every text column.
void createOldFormat(RawFile& raw)
{
    QCOMPARE(
        raw.exec(QStringLiteral(
            "CREATE TABLE \"MSysInfo\" (\"Name\" TEXT PRIMARY KEY, \"Value\" TEXT);"
            "INSERT INTO \"MSysInfo\" VALUES ('Locale', ';LANGID=0x0409;CP=1252;COUNTRY=0');"
            "CREATE TABLE \"General\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, "
            "\"original\" TEXT(100) NOT NULL COLLATE UNICODE_NOCASE CHECK (\"original\" <> ''), "
            "\"translation\" TEXT(255) NOT NULL COLLATE UNICODE_NOCASE "
            "CHECK (\"translation\" <> ''), \"pronounce\" TEXT(100) COLLATE UNICODE_NOCASE, "
            "\"test\" BOOLEAN NOT NULL DEFAULT 0);"
            "CREATE UNIQUE INDEX \"General.original_idx.primary\" ON \"General\" (\"original\");"
            "CREATE TABLE \"Learned\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, "
            "\"original\" TEXT(100) NOT NULL COLLATE UNICODE_NOCASE CHECK (\"original\" <> ''), "
            "\"translation\" TEXT(255) NOT NULL COLLATE UNICODE_NOCASE "
            "CHECK (\"translation\" <> ''), \"pronounce\" TEXT(100) COLLATE UNICODE_NOCASE, "
            "\"test\" BOOLEAN NOT NULL DEFAULT 0);"
            "CREATE UNIQUE INDEX \"Learned.original_idx.primary\" ON \"Learned\" (\"original\");")),
        QString());
}

struct Tool
{
    int exitCode = -1;
    QString out;
    QString err;
};

Tool run(const QString& program, const QStringList& arguments, const QString& input = QString())
{
    QProcess p;
    if (!input.isNull())
        p.setStandardInputFile(input);
    p.start(program, arguments);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The vocabulary opened by a new process: the words it counts, and whether
// it trusted the keys without checking every row.
struct NewProcess
{
    QString out;
    bool trusted = false;
    QString err;
};

NewProcess openInNewProcess(const QString& path, const QString& cacheFolder = QString())
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_LOGGING_RULES"_s, u"verbarium.store*.debug=true"_s);
    if (!cacheFolder.isEmpty())
        environment.insert(u"XDG_CACHE_HOME"_s, cacheFolder);
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(STORE_CHILD), {u"open"_s, path, General});
    if (!child.waitForFinished(20000)) {
        child.kill();
        child.waitForFinished();
    }
    const QString err = QString::fromUtf8(child.readAllStandardError());
    return {QString::fromUtf8(child.readAllStandardOutput()).trimmed(),
            err.contains(u"trusted: nobody else wrote the file"_s), err};
}

quint32 changeCounter(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(28);
    return header.size() < 28 ? 0 : qFromBigEndian<quint32>(header.constData() + 24);
}

} // namespace

class TestOtherTools : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir{StoreTest::scratchTemplate()};
    int m_files = 0;

    QString dictionaryWithWords()
    {
        const QString path = m_dir.filePath(QStringLiteral("d%1.vdb").arg(++m_files));
        auto db = newDictionary(path);
        for (int i = 0; i < Words.size(); ++i)
            addWord(*db, General, Words[i], QStringLiteral("t%1").arg(i), QString(), i % 2 == 0);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useFolder(m_dir);
    }

    void shellAndPythonReadAndRestoreTheDictionary()
    {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (shell.isEmpty() || python.isEmpty())
            QSKIP("needs the sqlite3 shell and python3 (scripts/deps.sh --tests)");
        const QString path = dictionaryWithWords();
        const QStringList ordered = foldSorted(Words);

        const Tool count = run(shell, {"-batch", path, "SELECT count(*) FROM General;",
                                       "SELECT original FROM General ORDER BY original_key;",
                                       "SELECT original FROM General WHERE original_key >= 'b' AND "
                                       "original_key < 'c' ORDER BY original_key;",
                                       "SELECT count(*) FROM General WHERE test;"});
        QVERIFY2(count.exitCode == 0, qPrintable(count.err));
        const QStringList shellExpected = QStringList{"8"} + ordered + QStringList{"banana", "4"};
        QCOMPARE(count.out.split('\n', Qt::SkipEmptyParts), shellExpected);

        const Tool py =
            run(python,
                {"-c",
                 "import sqlite3, sys\n"
                 "c = sqlite3.connect(sys.argv[1])\n"
                 "print(c.execute('SELECT count(*) FROM General').fetchone()[0])\n"
                 "for (o,) in c.execute('SELECT original FROM General ORDER BY original_key'):\n"
                 "    print(o)\n"
                 "print(c.execute(\"SELECT translation FROM General WHERE original_key = ?\",\n"
                 "                ('STRASSE'.lower(),)).fetchall())\n"
                 "print(c.execute(\"SELECT translation FROM General WHERE original_key = ?\",\n"
                 "                ('straße',)).fetchone()[0])\n",
                 path});
        QVERIFY2(py.exitCode == 0, qPrintable(py.err));
        const QStringList pythonExpected = QStringList{"8"} + ordered + QStringList{"[]", "t4"};
        QCOMPARE(py.out.split('\n', Qt::SkipEmptyParts), pythonExpected);

        // .dump and the dump read back into a new file give the same dictionary.
        const QString dump = m_dir.filePath("dump.sql");
        const Tool dumped = run(shell, {"-batch", path, ".output " + dump, ".dump"});
        QVERIFY2(dumped.exitCode == 0, qPrintable(dumped.err));
        const QString restored = m_dir.filePath("restored.vdb");
        const Tool read = run(shell, {"-batch", "-bail", restored}, dump);
        QVERIFY2(read.exitCode == 0 && read.err.isEmpty(), qPrintable(read.err));
        QCOMPARE(run(shell, {"-batch", restored, "PRAGMA integrity_check;"}).out.trimmed(),
                 QStringLiteral("ok"));
        auto db = Database::open(restored);
        QCOMPARE(column(*db, General), ordered);
        auto rs = db->openRecordset(General);
        rs->findBeginning(QStringLiteral("STRA"));
        QVERIFY(!rs->noMatch());
        QCOMPARE(rs->value("original").toString(), QStringLiteral("Straße"));
        QVERIFY_ENGINE_ERROR(EngineError::Duplicate, addWord(*db, General, "HOUSE", "x"));

        // A word the shell adds is taken in when the vocabulary opens again.
        db.reset();
        rs.reset();
        const Tool added = run(shell, {"-batch", path,
                                       "INSERT INTO General (original, translation) "
                                       "VALUES ('Cherry', 'Kirsche');"});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        db = Database::open(path);
        QCOMPARE(column(*db, General), foldSorted(Words + QStringList{"Cherry"}));
    }

    void earlierFormatIsUpgradedOnOpening()
    {
        const QString path = m_dir.filePath("old.vdb");
        {
            RawFile raw(path, true);
            createOldFormat(raw);
            QCOMPARE(raw.exec(QStringLiteral(
                         "INSERT INTO General (id, original, translation, pronounce, test) VALUES "
                         "(1, 'house', 'Haus', 'haus', 1), (2, 'Äpfel', 'apples', NULL, 0), "
                         "(5, 'дом', 'house', '', 1), (6, 'Apple', 'Apfel', NULL, 0);"
                         "DELETE FROM General WHERE id = 6;"
                         "INSERT INTO Learned (original, translation) VALUES ('zebra', 'Zebra');")),
                     QString());
        }
        auto db = Database::open(path);
        {
            RawFile plain(path);
            QVERIFY(plain
                        .rows("SELECT sql FROM sqlite_schema WHERE sql LIKE "
                              "'%UNICODE_NOCASE%'")
                        .isEmpty());
            QCOMPARE(plain.rows("SELECT count(*) FROM General"), QStringList{"3"});
            QCOMPARE(plain.rows("PRAGMA integrity_check"), QStringList{"ok"});
        }
        QCOMPARE(column(*db, General), (QStringList{"house", "Äpfel", "дом"}));
        QCOMPARE(column(*db, General, "id"), (QStringList{"1", "2", "5"}));
        QCOMPARE(column(*db, General, "test"), (QStringList{"true", "false", "true"}));
        QCOMPARE(column(*db, General, "pronounce"), (QStringList{"haus", "", ""}));
        QCOMPARE(column(*db, VocabularyRules::Learned), QStringList{"zebra"});
        QVERIFY_ENGINE_ERROR(EngineError::Duplicate, addWord(*db, General, "HOUSE", "x"));
        // The counter of ids goes on after the highest ever given.
        addWord(*db, General, "apple", "Apfel");
        auto rs = db->openRecordset(General);
        rs->findBeginning(QStringLiteral("APP"));
        QVERIFY(!rs->noMatch());
        QCOMPARE(rs->value("id").toInt(), 7);
    }

    // A tool that offered a byte-order stand-in for our collation left the
    // old index in its own order, or let two words differing in case in.
    void earlierFormatSpoiltByAStandIn()
    {
        const QString spoilt = m_dir.filePath("standin-order.vdb");
        {
            RawFile raw(spoilt);
            raw.standIn();
            createOldFormat(raw);
            QCOMPARE(raw.exec("INSERT INTO General (original, translation) VALUES "
                              "('apple', 'a'), ('Banana', 'b'), ('cherry', 'c')"),
                     QString());
        }
        {
            auto db = Database::open(spoilt);
            QCOMPARE(column(*db, General), (QStringList{"apple", "Banana", "cherry"}));
        }
        RawFile check(spoilt);
        QCOMPARE(check.rows("PRAGMA integrity_check"), QStringList{"ok"});

        const QString twice = m_dir.filePath("standin-duplicate.vdb");
        {
            RawFile raw(twice);
            raw.standIn();
            createOldFormat(raw);
            QCOMPARE(raw.exec("INSERT INTO General (original, translation) VALUES "
                              "('house', 'Haus'), ('House', 'Haus, groß')"),
                     QString());
        }
        try {
            Database::open(twice);
            QFAIL("opened a dictionary with two words differing only in case");
        } catch (const EngineError& e) {
            QCOMPARE(e.number(), int(EngineError::Duplicate));
            QVERIFY2(e.description().contains("'house'") && e.description().contains("'House'"),
                     qPrintable(e.description()));
        }
        // Nothing was changed: both words are still there, in the old form.
        RawFile after(twice, true);
        QCOMPARE(after.rows("SELECT count(*) FROM General"), QStringList{"2"});
        QCOMPARE(after.rows("SELECT count(*) FROM sqlite_schema WHERE sql LIKE "
                            "'%UNICODE_NOCASE%'"),
                 QStringList{"2"});
    }

    void rowsAnotherToolBrokeAreRepaired_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("missing key")
            << "INSERT INTO General (original, translation) VALUES ('Mango', 'm')"
            << Words + QStringList{"Mango"};
        QTest::newRow("stale key") << "UPDATE General SET original = 'Quince' WHERE id = 1"
                                   << QStringList{"Quince"} + Words.mid(1);
        QTest::newRow("key in another case")
            << "UPDATE General SET original_key = 'ZEBRA' WHERE original = 'zebra'" << Words;
        QTest::newRow("index with a stand-in order")
            << "DROP INDEX \"General.original_idx.primary\"; CREATE UNIQUE INDEX "
               "\"General.original_idx.primary\" ON General (original_key COLLATE NOCASE)"
            << Words;
    }

    void rowsAnotherToolBrokeAreRepaired()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, words);
        const QString path = dictionaryWithWords();
        {
            RawFile tool(path);
            QCOMPARE(tool.exec(sql), QString());
        }
        auto db = Database::open(path);
        QCOMPARE(column(*db, General), foldSorted(words));
        auto rs = db->openRecordset(General);
        for (const QString& word : words) {
            rs->findBeginning(word.left(2).toUpper());
            QVERIFY2(!rs->noMatch(), qPrintable(word));
        }
        QVERIFY_ENGINE_ERROR(EngineError::Duplicate, addWord(*db, General, "ZEBRA", "x"));
        db.reset();
        rs.reset();
        RawFile ours(path, true);
        QCOMPARE(ours.rows("SELECT count(*) FROM General WHERE keystale(original, original_key)"),
                 QStringList{"0"});
        QCOMPARE(ours.rows("SELECT coll FROM pragma_index_xinfo('General.original_idx.primary') "
                           "WHERE key"),
                 QStringList{"BINARY"});
        QCOMPARE(ours.rows("PRAGMA integrity_check"), QStringList{"ok"});
    }

    // A new process skips the check of every row only while nothing but this
    // program wrote the file since the last check; any other write, a file
    // in WAL mode or an earlier copy put back in place means the full check.
    void checkRememberedAcrossProcesses_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("trustedAfterRepair");
        QTest::newRow("stale key from a tool") << "tool" << true;
        QTest::newRow("stale key from a tool in WAL mode") << "wal" << false;
        QTest::newRow("earlier copy with a stale key put back") << "copy" << true;
    }

    void checkRememberedAcrossProcesses()
    {
        QFETCH(QString, change);
        QFETCH(bool, trustedAfterRepair);
        const QString staleKey = u"UPDATE General SET original = 'Quince' WHERE id = 1"_s;
        const QString path = dictionaryWithWords();
        const QString count = QStringLiteral("count %1").arg(Words.size());
        // Made and written by us only: the next process trusts the keys.
        NewProcess first = openInNewProcess(path);
        QCOMPARE(first.out, count);
        QVERIFY(first.trusted);

        if (change == u"tool") {
            RawFile tool(path);
            QCOMPARE(tool.exec(staleKey), QString());
        } else if (change == u"wal") {
            RawFile tool(path);
            QCOMPARE(tool.rows(u"PRAGMA journal_mode = WAL"_s), QStringList{u"wal"_s});
            QCOMPARE(tool.exec(staleKey), QString());
        } else {
            // A copy another tool changed, while we wrote the dictionary as
            // often; then the copy is written back over the same file.
            const QString copy = path + u".copy"_s;
            QVERIFY(QFile::copy(path, copy));
            {
                RawFile tool(copy);
                QCOMPARE(tool.exec(staleKey), QString());
            }
            {
                auto db = Database::open(path);
                auto rs = db->openRecordset(General);
                rs->moveFirst();
                rs->edit();
                rs->setValue(u"translation"_s, u"changed"_s);
                rs->update();
            }
            QCOMPARE(changeCounter(copy), changeCounter(path));
            QFile source(copy);
            QVERIFY(source.open(QIODevice::ReadOnly));
            QFile target(path);
            QVERIFY(target.open(QIODevice::ReadWrite));
            QCOMPARE(target.write(source.readAll()), source.size());
            QVERIFY(target.resize(source.size()));
        }

        const NewProcess afterChange = openInNewProcess(path);
        QCOMPARE(afterChange.out, count);
        QVERIFY(!afterChange.trusted);
        {
            RawFile ours(path, true);
            QCOMPARE(
                ours.rows("SELECT count(*) FROM General WHERE keystale(original, original_key)"),
                QStringList{"0"});
            QCOMPARE(ours.rows("SELECT count(*) FROM General WHERE original_key = 'quince'"),
                     QStringList{"1"});
        }
        const NewProcess afterRepair = openInNewProcess(path);
        QCOMPARE(afterRepair.out, count);
        QCOMPARE(afterRepair.trusted, trustedAfterRepair);
    }

    // A named pipe in place of the cache neither blocks the process (which
    // checks every key) nor is replaced by a file; why it was passed over is
    // said once.
    void aPipeAsTheCacheIsPassedOver()
    {
        const QString path = dictionaryWithWords();
        const QString cache = m_dir.filePath(u"pipe-cache"_s);
        QVERIFY(QDir().mkpath(cache + u"/Verbarium"_s));
        const QString pipe = cache + u"/Verbarium/checked-keys"_s;
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const NewProcess opened = openInNewProcess(path, cache);
        QCOMPARE(opened.out, QStringLiteral("count %1").arg(Words.size()));
        QVERIFY(!opened.trusted);
        QCOMPARE(opened.err.count(u"checked sort keys"_s), 1);
        QVERIFY2(opened.err.contains(u"not a regular file"_s), qPrintable(opened.err));
        QVERIFY(!QFileInfo(pipe).isFile());
        QVERIFY(QFileInfo::exists(pipe));
    }

    // Our connection stays open while another tool writes: the next record
    // set on it checks again.
    void rowsBrokenWhileOpenAreRepaired()
    {
        const QString path = dictionaryWithWords();
        auto db = Database::open(path);
        db->openRecordset(General).reset();
        {
            RawFile tool(path);
            QCOMPARE(tool.exec("UPDATE General SET original = 'Quince' WHERE id = 1"), QString());
        }
        auto rs = db->openRecordset(General);
        rs->findBeginning(u"QU"_s);
        QVERIFY(!rs->noMatch());
        QCOMPARE(rs->value(u"original"_s).toString(), u"Quince"_s);
    }

    void rowsAnotherToolBrokeAreReported()
    {
        const QString path = dictionaryWithWords();
        {
            RawFile tool(path);
            QCOMPARE(tool.exec("INSERT INTO General (original, translation) VALUES ('HOUSE', 'x')"),
                     QString());
        }
        {
            auto db = Database::open(path);
            try {
                db->openRecordset(General);
                QFAIL("opened a vocabulary with two words differing only in case");
            } catch (const EngineError& e) {
                QCOMPARE(e.number(), int(EngineError::Duplicate));
                QVERIFY2(e.description().contains("'HOUSE'") && e.description().contains("'house'"),
                         qPrintable(e.description()));
            }
        }
        // Where nothing can be written, the broken rows are reported too.
        {
            RawFile tool(path);
            QCOMPARE(tool.exec("DELETE FROM General WHERE original = 'HOUSE'; UPDATE General SET "
                               "original_key = NULL WHERE original = 'zebra'"),
                     QString());
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
        {
            auto db = Database::open(path);
            QVERIFY(db->isReadOnly());
            QVERIFY_ENGINE_ERROR(EngineError::ReadOnly, db->openRecordset(General));
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        auto db = Database::open(path);
        QCOMPARE(column(*db, General), foldSorted(Words));
    }
};

QTEST_GUILESS_MAIN(TestOtherTools)
#include "tst_othertools.moc"
