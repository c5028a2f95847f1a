// The answer history in the dictionary file: created at the first answer,
// invisible to the vocabulary rule, following its word through copies,
// moves, edits and deletions, rows of other tools skipped, a table of
// another layout left alone, a full disk, and a process killed while it
// records answers.
#include "store/AnswerHistory.h"
#include "store/Connection.h"
#include "store/Statements.h"
#include "store/WordEditing.h"
#include "store/WordTransfer.h"
#include "tests/store/StoreTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using namespace StoreTest;
using VocabularyRules::General;
using VocabularyRules::Learned;

namespace {

constexpr qint64 Now = 1750000000000; // ms UTC

qint64 idOf(Database& db, const QString& table, const QString& original)
{
    auto rs = db.openRecordset(table);
    rs->findOriginal(original);
    if (rs->noMatch())
        return -1;
    return rs->value(QStringLiteral("id")).toLongLong();
}

// Records `count` answers to the word, a minute apart, the memory counting them.
void answer(Database& db, const QString& table, const QString& original, int count,
            qint64 from = Now)
{
    AnswerHistory history(db);
    const qint64 id = idOf(db, table, original);
    for (int i = 0; i < count; ++i) {
        WordMemory memory = history.memory(table, id, AnswerSide::Original).value_or(WordMemory());
        ++memory.answers;
        memory.lastAt = from + i * 60000;
        QVERIFY(history.record(
            {table, id, AnswerSide::Original, AnswerResult::Right, memory.lastAt, 1500}, memory));
    }
}

// "vocabulary:original xN" for every word with answers, as the history reads.
QStringList answered(Database& db)
{
    QMap<QString, int> counts;
    AnswerHistory(db).readAnswers(
        QString(), Now + 86400000, true,
        [&](const Answer& a, const QString& original) { ++counts[a.vocabulary + ":" + original]; });
    QStringList list;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        list.append(QStringLiteral("%1 x%2").arg(it.key()).arg(it.value()));
    return list;
}

// "vocabulary:original answers" of the memory kept beside the history.
QStringList remembered(Database& db)
{
    QStringList list;
    for (const QString& table : VocabularyRules::vocabularyNames(db)) {
        for (const AnswerHistory::Entry& e : AnswerHistory(db).memories(table)) {
            auto rs = db.openRecordset(table);
            rs->findId(e.wordId);
            list.append(QStringLiteral("%1:%2 %3")
                            .arg(table, rs->noMatch() ? QStringLiteral("?")
                                                      : rs->value("original").toString())
                            .arg(e.memory.answers));
        }
    }
    list.sort();
    return list;
}

qint64 scalar(Database& db, const QString& sql)
{
    SqlStatement s = db.connection().prepare(sql);
    return s.step() ? s.int64(0) : -1;
}

QString startChild(QProcess& child, const QStringList& arguments)
{
    return StoreTest::startChild(child, QStringLiteral(STORE_CHILD), arguments);
}

} // namespace

class TestAnswerHistory : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{scratchTemplate()};
    int m_files = 0;

    // General: house, tree, cat (house answered 3 times, tree twice); Learned: empty.
    std::unique_ptr<Database> dictionary()
    {
        auto db = newDictionary(m_dir.filePath(QStringLiteral("h%1.vdb").arg(++m_files)));
        addWord(*db, General, "house", "Haus");
        addWord(*db, General, "tree", "Baum");
        addWord(*db, General, "cat", "Katze");
        answer(*db, General, "house", 3);
        answer(*db, General, "tree", 2);
        return db;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useFolder(m_dir);
    }

    // A file without the tables opens as before and gets them at the first
    // answer; the vocabulary rule never takes them for vocabularies.
    void createdAtTheFirstAnswer()
    {
        const QString path = m_dir.filePath("first.vdb");
        {
            auto db = newDictionary(path);
            addWord(*db, General, "house", "Haus");
            QCOMPARE(AnswerHistory(*db).layout(), AnswerHistory::Layout::Missing);
            QVERIFY(!AnswerHistory(*db).memory(General, 1, AnswerSide::Original));
            answer(*db, General, "house", 1);
            QCOMPARE(AnswerHistory(*db).layout(), AnswerHistory::Layout::Ours);
        }
        auto db = Database::open(path);
        QCOMPARE(VocabularyRules::vocabularyNames(*db), (QStringList{General, Learned}));
        QCOMPARE(answered(*db), QStringList{"General:house x1"});
        // What any SQLite tool sees.
        QCOMPARE(scalar(*db, "SELECT count(*) FROM answer_history WHERE side = 'original' AND "
                             "result = 'right' AND duration_ms = 1500"),
                 1);
    }

    void followsItsWord_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QStringList>("memory");

        QTest::newRow("delete") << "delete" << QStringList{"General:tree x2"}
                                << QStringList{"General:tree 2"};
        QTest::newRow("edit") << "edit" << QStringList{"General:home x3", "General:tree x2"}
                              << QStringList{"General:home 3", "General:tree 2"};
        QTest::newRow("copy") << "copy"
                              << QStringList{"General:house x3", "General:tree x2",
                                             "Learned:house x3"}
                              << QStringList{"General:house 3", "General:tree 2",
                                             "Learned:house 3"};
        QTest::newRow("move") << "move" << QStringList{"General:tree x2", "Learned:house x3"}
                              << QStringList{"General:tree 2", "Learned:house 3"};
        // Learned already holds tree with another translation: tree stays.
        QTest::newRow("copy all") << "copyAll"
                                  << QStringList{"General:house x3", "General:tree x2",
                                                 "Learned:house x3", "Learned:tree x1"}
                                  << QStringList{"General:house 3", "General:tree 2",
                                                 "Learned:house 3", "Learned:tree 1"};
        QTest::newRow("move all") << "moveAll"
                                  << QStringList{"General:tree x2", "Learned:house x3",
                                                 "Learned:tree x1"}
                                  << QStringList{"General:tree 2", "Learned:house 3",
                                                 "Learned:tree 1"};
        QTest::newRow("vocabulary deleted")
            << "dropGeneral" << QStringList{"Learned:tree x1"} << QStringList{"Learned:tree 1"};
    }

    void followsItsWord()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, history);
        QFETCH(QStringList, memory);
        auto db = dictionary();
        if (change == "copyAll" || change == "moveAll" || change == "dropGeneral") {
            addWord(*db, Learned, "tree", "Strauch");
            answer(*db, Learned, "tree", 1);
        }
        auto rs = db->openRecordset(General);
        rs->findOriginal(QStringLiteral("house"));
        WordTransfer transfer(*db);
        if (change == "delete") {
            rs->deleteRecord();
        } else if (change == "edit") {
            rs->edit();
            QCOMPARE(WordEditing::save(*rs, "home", "Heim").outcome(), SaveResult::Saved);
        } else if (change == "copy") {
            QCOMPARE(transfer.copyWord(*rs, Learned).outcome(), TransferResult::Done);
        } else if (change == "move") {
            QCOMPARE(transfer.moveWord(*rs, Learned).outcome(), TransferResult::Done);
        } else if (change == "copyAll") {
            rs.reset();
            QCOMPARE(transfer.copyAll(General, Learned).outcome(), TransferResult::Done);
        } else if (change == "moveAll") {
            rs.reset();
            QCOMPARE(transfer.moveAll(General, Learned).outcome(), TransferResult::Duplicate);
        } else if (change == "dropGeneral") {
            rs.reset();
            db->deleteTableDef(General);
        }
        rs.reset();
        QCOMPARE(answered(*db), history);
        QCOMPARE(remembered(*db), memory);
    }

    // Right answers in a row over both sides, the latest first.
    void rightInARow()
    {
        auto db = dictionary(); // house: three right answers
        AnswerHistory history(*db);
        const qint64 house = idOf(*db, General, "house");
        QCOMPARE(history.rightInARow(General, house, 5), 3);
        QCOMPARE(history.rightInARow(General, house, 2), 2);
        QVERIFY(history.record(
            {General, house, AnswerSide::Translation, AnswerResult::Empty, Now + 3600000, 1},
            WordMemory()));
        QCOMPARE(history.rightInARow(General, house, 5), 0);
        QVERIFY(history.record(
            {General, house, AnswerSide::Translation, AnswerResult::Right, Now + 7200000, 1},
            WordMemory()));
        QCOMPARE(history.rightInARow(General, house, 5), 1);
        QCOMPARE(history.rightInARow(General, idOf(*db, General, "cat"), 5), 0);
    }

    // A move of all words onto a word the destination already holds with the
    // same translation: the histories join, the later memory stays.
    void moveAllJoinsHistories()
    {
        auto db = dictionary();
        addWord(*db, Learned, "house", "Haus");
        answer(*db, Learned, "house", 1, Now - 86400000);
        QVERIFY(Statements::moveAll(*db, General, Learned)); // every word goes
        QCOMPARE(answered(*db), (QStringList{"Learned:house x4", "Learned:tree x2"}));
        QCOMPARE(remembered(*db), (QStringList{"Learned:house 3", "Learned:tree 2"}));
    }

    // Rows other tools wrote are skipped, counted, and never stop the reading.
    void rowsOfOtherToolsSkipped()
    {
        auto db = dictionary();
        const qint64 house = idOf(*db, General, "house");
        Connection& c = db->connection();
        const auto insert = [&](const QString& values) {
            c.exec("INSERT INTO answer_history (vocabulary, word_id, side, result, answered_at, "
                   "duration_ms) VALUES (" +
                   values + ")");
        };
        insert("'General', 999, 'original', 'right', 1, 1"); // no such word
        insert("'Nowhere', 1, 'original', 'right', 1, 1");   // no such vocabulary
        insert(QStringLiteral("'General', %1, 'original', 'right', %2, 1")
                   .arg(house)
                   .arg(Now + 7 * 86400000LL)); // future
        insert(QStringLiteral("'General', %1, 'original', 'maybe', 5, 1")
                   .arg(house)); // garbage result
        insert(
            QStringLiteral("'General', %1, 'sideways', 'right', 5, 1").arg(house)); // garbage side
        insert("'General', 'x1', 'original', 'right', 5, 1");                       // text id
        insert(
            QStringLiteral("'General', %1, 'original', 'right', -5, 1").arg(house)); // before 1970
        insert(QStringLiteral("'General', %1, 'original', 'right', %2, 1")
                   .arg(house)
                   .arg(Now));                         // repeated
        insert("X'41', 1, 'original', 'right', 1, 1"); // a blob

        int visited = 0;
        const SkippedAnswers skipped = AnswerHistory(*db).readAnswers(
            QString(), Now + 86400000, false, [&](const Answer&, const QString&) { ++visited; });
        QCOMPARE(visited, 5);
        QCOMPARE(skipped.missingWord, 1);
        QCOMPARE(skipped.unknownVocabulary, 1);
        QCOMPARE(skipped.future, 1);
        QCOMPARE(skipped.garbage, 5);
        QCOMPARE(skipped.duplicate, 1);
        // The vocabulary alone: its own rows only.
        visited = 0;
        AnswerHistory(*db).readAnswers(General, Now + 86400000, false,
                                       [&](const Answer&, const QString&) { ++visited; });
        QCOMPARE(visited, 5);
    }

    // Tables of these names with another layout are left alone: nothing is
    // recorded, nothing created over them, words still move.
    // Answers are committed to a write-ahead log without waiting for the
    // disk; any other change brings the log into the file, so a copy of the
    // file alone holds everything, and at close the file is one file with a
    // rollback journal again, as other programs and older builds expect.
    void theFileAtRestIsOneFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("rest.vdb"));
        const auto journalBytes = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.read(20).mid(18, 2) : QByteArray();
        };
        {
            auto db = newDictionary(path);
            addWord(*db, General, "house", "Haus");
            QCOMPARE(journalBytes(), QByteArray("\x01\x01", 2));
            answer(*db, General, "house", 2);
            QVERIFY(QFile::exists(path + QStringLiteral("-wal")));
            addWord(*db, General, "tree", "Baum");
            const QString copy = m_dir.filePath(QStringLiteral("rest-copy.vdb"));
            QVERIFY(QFile::copy(path, copy));
            auto copied = Database::open(copy);
            QCOMPARE(answered(*copied), QStringList{"General:house x2"});
            QCOMPARE(idOf(*copied, General, "tree"), 2);
        }
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
        QCOMPARE(journalBytes(), QByteArray("\x01\x01", 2));
        auto db = Database::open(path);
        QCOMPARE(answered(*db), QStringList{"General:house x2"});
    }

    // Two connections of this process on one file: the one that turned the
    // log on closes first, the last one to close turns it back.
    void theLastConnectionTurnsTheLogBack()
    {
        const QString path = m_dir.filePath(QStringLiteral("two.vdb"));
        const auto journalBytes = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.read(20).mid(18, 2) : QByteArray();
        };
        auto first = newDictionary(path);
        addWord(*first, General, "house", "Haus");
        answer(*first, General, "house", 1);
        QCOMPARE(journalBytes(), QByteArray("\x02\x02", 2));
        auto second = Database::open(path);
        first.reset();
        QCOMPARE(journalBytes(), QByteArray("\x02\x02", 2));
        QCOMPARE(answered(*second), QStringList{"General:house x1"});
        second.reset();
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QCOMPARE(journalBytes(), QByteArray("\x01\x01", 2));
        QCOMPARE(answered(*Database::open(path)), QStringList{"General:house x1"});
    }

    void foreignLayoutLeftAlone()
    {
        auto db = newDictionary(m_dir.filePath("foreign.vdb"));
        addWord(*db, General, "house", "Haus");
        db->connection().exec("CREATE TABLE answer_history (who TEXT, score REAL)");
        db->connection().exec("INSERT INTO answer_history VALUES ('me', 1.5)");
        AnswerHistory history(*db);
        QCOMPARE(history.layout(), AnswerHistory::Layout::Foreign);
        QVERIFY(!history.record({General, 1, AnswerSide::Original, AnswerResult::Right, Now, 1},
                                WordMemory()));
        QVERIFY(!db->hasTable(AnswerHistory::MemoryTable));
        auto rs = db->openRecordset(General);
        QCOMPARE(WordTransfer(*db).moveWord(*rs, Learned).outcome(), TransferResult::Done);
        QCOMPARE(scalar(*db, "SELECT count(*) FROM answer_history WHERE who = 'me'"), 1);
        QCOMPARE(column(*db, Learned), QStringList{"house"});
    }

    // A full disk: the answer is refused whole, everything before it stays.
    void fullDisk()
    {
        auto db = dictionary();
        Connection& c = db->connection();
        const qint64 pages = scalar(*db, "PRAGMA page_count");
        c.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        AnswerHistory history(*db);
        const qint64 house = idOf(*db, General, "house");
        bool refused = false;
        for (int i = 0; i < 2000 && !refused; ++i) {
            try {
                history.record(
                    {General, house, AnswerSide::Translation, AnswerResult::Wrong, Now + i, 1},
                    WordMemory{1, 5, Now + i, Now + i, i + 1, i + 1, 0});
            } catch (const EngineError& e) {
                QCOMPARE(e.number(), int(EngineError::DiskFull));
                refused = true;
            }
        }
        QVERIFY(refused);
        const qint64 rows = scalar(*db, "SELECT count(*) FROM answer_history WHERE side = "
                                        "'translation'");
        QCOMPARE(history.memory(General, house, AnswerSide::Translation)->answers, int(rows));
        QCOMPARE(column(*db, General), (QStringList{"cat", "house", "tree"}));
        QVERIFY(answered(*db).contains("General:house x" + QString::number(3 + rows)));
    }

    // Each answer and the mark it changes commit together: wherever the
    // process dies, the memory counts every recorded answer once and the
    // mark matches it.
    void killedWhileRecording()
    {
        const QString path = m_dir.filePath("killed.vdb");
        {
            auto db = newDictionary(path);
            addWord(*db, General, "house", "Haus");
        }
        QRandomGenerator random(20261213);
        int insideTransaction = 0;
        for (int round = 0; round < 25; ++round) {
            QProcess child;
            QCOMPARE(startChild(child, {"answer", path, General}), QStringLiteral("ready"));
            QThread::msleep(random.bounded(5, 60));
            QVERIFY2(child.state() == QProcess::Running, child.readAll().constData());
            child.kill();
            child.waitForFinished();
            if (QFile::exists(path + "-journal") && QFile(path + "-journal").size() > 0)
                ++insideTransaction;
            auto db = Database::open(path);
            const qint64 rows = scalar(*db, "SELECT count(*) FROM answer_history");
            const qint64 distinct =
                scalar(*db, "SELECT count(DISTINCT answered_at) FROM answer_history");
            QCOMPARE(distinct, rows);
            const std::optional<WordMemory> memory =
                AnswerHistory(*db).memory(General, 1, AnswerSide::Original);
            QCOMPARE(memory ? memory->answers : 0, int(rows));
            QCOMPARE(scalar(*db, "SELECT test FROM General WHERE id = 1") != 0, rows % 2 == 1);
        }
        qInfo("kills inside a transaction: %d of 25", insideTransaction);
        QVERIFY2(insideTransaction > 0, "no kill landed inside a transaction");
    }
};

QTEST_GUILESS_MAIN(TestAnswerHistory)
#include "tst_answerhistory.moc"
