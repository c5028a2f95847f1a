// The memory model against values worked out from the published FSRS-5
// formulas and default parameters; the "by memory" order (lowest recall
// first, new words when nothing is due, a wrong word back after a few
// others, the filled set); the memory rebuilt from the history; the
// statistics of a vocabulary, from the summaries kept beside the history
// or from the history itself, alike after every kind of change.
#include "store/AnswerHistory.h"
#include "store/AnswerSummary.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "store/Statements.h"
#include "store/VocabularyRules.h"
#include "store/WordEditing.h"
#include "store/WordTransfer.h"
#include "testing/LearningMemory.h"
#include "testing/MemoryModel.h"
#include "testing/VocabularyStatistics.h"
#include "tests/support/DictionaryBuilder.h"
#include "tests/support/ScratchFolder.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using VocabularyRules::General;
using VocabularyRules::Learned;

namespace {

constexpr qint64 Day = 86400000;
constexpr qint64 Hour = 3600000;
// Monday 2 June 2025, 12:00 UTC.
constexpr qint64 Now = 1748865600000;

using G = MemoryModel::Grade;

// Every figure of the statistics, one per line, for comparing two readings.
QString describe(const VocabularyStatistics& s)
{
    QStringList lines;
    lines << QStringLiteral("words %1 answered %2 today %3 week %4")
                 .arg(s.words())
                 .arg(s.answeredWords())
                 .arg(s.answeredToday())
                 .arg(s.answeredThisWeek());
    lines << QStringLiteral("answers %1 right %2 learned %3")
                 .arg(s.answers())
                 .arg(s.rightAnswers())
                 .arg(s.learnedWords());
    for (const VocabularyStatistics::Day& d : s.days())
        lines << QStringLiteral("%1 right %2 wrong %3 learned %4")
                     .arg(d.day.toString(Qt::ISODate))
                     .arg(d.right)
                     .arg(d.wrong)
                     .arg(d.learned);
    QStringList due;
    for (qint64 n : s.dueByDay())
        due << QString::number(n);
    lines << QStringLiteral("due ") + due.join(QLatin1Char(' '));
    for (const VocabularyStatistics::HardWord& w : s.hardest())
        lines << QStringLiteral("hard %1 %2 lapses %3 answers %4")
                     .arg(w.wordId)
                     .arg(w.original)
                     .arg(w.lapses)
                     .arg(w.answers);
    const SkippedAnswers& k = s.skipped();
    lines << QStringLiteral("skipped word %1 vocabulary %2 future %3 garbage %4 repeated %5")
                 .arg(k.missingWord)
                 .arg(k.unknownVocabulary)
                 .arg(k.future)
                 .arg(k.garbage)
                 .arg(k.duplicate);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestLearningMemory : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};
    int m_files = 0;

    // General with `count` words w000000... (ids 1...).
    std::unique_ptr<Database> vocabulary(int count)
    {
        DictionaryBuilder builder(m_dir.filePath(QStringLiteral("m%1.vdb").arg(++m_files)));
        builder.numberedWords(General, count);
        return builder.take();
    }

    static qint64 scalar(Database& db, const char* sql)
    {
        SqlStatement s = db.connection().prepare(QString::fromLatin1(sql));
        return s.step() ? s.int64(0) : -1;
    }

    static void answer(AnswerRecorder& recorder, Database& db, qint64 id, AnswerResult result,
                       qint64 at, AnswerSide side = AnswerSide::Original)
    {
        QVERIFY(recorder.record(db, {General, id, side, result, at, 2000}));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ScratchFolder::use(m_dir);
    }

    // R(t, S) = (1 + 19/81 · t/S)^-0.5 and its inverse.
    void forgettingCurve_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("recall");
        QTest::newRow("t = S") << 1.0 << 1.0 << 0.9;
        QTest::newRow("t = 0") << 0.0 << 5.0 << 1.0;
        QTest::newRow("10 days, S 3.173") << 10.0 << 3.173 << 0.7582588166545682;
        QTest::newRow("t = 10 S") << 100.0 << 10.0 << 0.5467110653077083;
    }

    void forgettingCurve()
    {
        QFETCH(double, days);
        QFETCH(double, stability);
        QFETCH(double, recall);
        QVERIFY(std::abs(MemoryModel::retrievability(days, stability) - recall) < 1e-6);
        if (recall < 1.0)
            QVERIFY(std::abs(MemoryModel::interval(recall, stability) - days) < 1e-6);
    }

    // Intervals for a desired retention: S / F · (r^(1/C) - 1).
    void intervals()
    {
        QVERIFY(std::abs(MemoryModel::interval(0.9, 10) - 10) < 1e-9);
        QVERIFY(std::abs(MemoryModel::interval(0.8, 10) - 23.980263157894737) < 1e-9);
        QVERIFY(std::abs(MemoryModel::interval(0.95, 10) - 4.60562764251349) < 1e-9);
    }

    // Answer sequences: stability and difficulty after the last answer.
    void model_data()
    {
        QTest::addColumn<QList<int>>("grades");   // 1 Again, 3 Good
        QTest::addColumn<QList<double>>("hours"); // each answer's time
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        // S0(G) = w[G-1]; D0(G) = w4 - e^(w5 (G-1)) + 1.
        QTest::newRow("first Good")
            << QList<int>{3} << QList<double>{0} << 3.173 << 5.282434422319005;
        QTest::newRow("first Again") << QList<int>{1} << QList<double>{0} << 0.40255 << 7.1949;
        // Recall after 3 days: R = 0.904698; S' = S (e^w8 (11 - D) S^-w9 (e^(w10 (1-R)) - 1) + 1).
        QTest::newRow("Good, Good after 3 days")
            << QList<int>{3, 3} << QList<double>{0, 72} << 10.73892584613159 << 5.272967931287446;
        // Lapse after 10 days: R = 0.758259; S' = w11 D^-w12 ((S+1)^w13 - 1) e^(w14 (1-R)).
        QTest::newRow("Good, Again after 10 days")
            << QList<int>{3, 1} << QList<double>{0, 240} << 1.4717624124106872 << 6.796932579932991;
        // The same day: S' = S e^(w17 (G - 3 + w18)).
        QTest::newRow("Again, Good an hour later")
            << QList<int>{1, 3} << QList<double>{0, 1} << 0.5666983024925972 << 7.176636167311107;
        QTest::newRow("Good, Again an hour later")
            << QList<int>{3, 1} << QList<double>{0, 1} << 1.589763507266002 << 6.796932579932991;
        QTest::newRow("Good, Good 3 days, Good 10 days later")
            << QList<int>{3, 3, 3} << QList<double>{0, 72, 312} << 32.6152222948248
            << 5.263544986114632;
    }

    void model()
    {
        QFETCH(QList<int>, grades);
        QFETCH(QList<double>, hours);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        const MemoryModel model;
        std::optional<WordMemory> memory;
        int lapses = 0;
        for (int i = 0; i < grades.size(); ++i) {
            const AnswerResult result = grades[i] == 1 ? AnswerResult::Wrong : AnswerResult::Right;
            lapses += grades[i] == 1;
            memory = model.next(memory, result, Now + qint64(hours[i] * Hour));
        }
        QVERIFY2(std::abs(memory->stability - stability) < 1e-9,
                 qPrintable(QString::number(memory->stability, 'g', 17)));
        QVERIFY2(std::abs(memory->difficulty - difficulty) < 1e-9,
                 qPrintable(QString::number(memory->difficulty, 'g', 17)));
        QCOMPARE(memory->answers, grades.size());
        QCOMPARE(memory->lapses, lapses);
        int streak = 0;
        for (int grade : grades)
            streak = grade == 1 ? 0 : streak + 1;
        QCOMPARE(memory->streak, streak);
        // Due when recall reaches 90 %: the stability after the last answer.
        QCOMPARE(memory->dueAt, memory->lastAt + qint64(std::llround(memory->stability * Day)));
    }

    // Empty answers are lapses as wrong ones are.
    void emptyIsALapse()
    {
        const MemoryModel model;
        const WordMemory wrong = model.next(std::nullopt, AnswerResult::Wrong, Now);
        const WordMemory empty = model.next(std::nullopt, AnswerResult::Empty, Now);
        QCOMPARE(empty.stability, wrong.stability);
        QCOMPARE(empty.lapses, 1);
    }

    // The next word is the one with the lowest recall; none due: a new word.
    void lowestRecallFirst()
    {
        auto db = vocabulary(5);
        AnswerRecorder recorder;
        // Word 1 answered right 2 days ago (S 3.17: recall 0.93), word 2 wrong
        // 3 days ago (S 0.40: recall 0.62), word 3 right an hour ago.
        answer(recorder, *db, 1, AnswerResult::Right, Now - 2 * Day);
        answer(recorder, *db, 2, AnswerResult::Wrong, Now - 3 * Day);
        answer(recorder, *db, 3, AnswerResult::Right, Now - Hour);
        MemoryOrder order;
        QCOMPARE(order.pick(*db, General, std::nullopt, Now), 2);
        QCOMPARE(order.pick(*db, General, QList<qint64>{1, 2, 3}, Now), 1); // not 2 twice in a row
        // Nothing due among 1 and 3: the new word 4 comes first.
        QCOMPARE(order.pick(*db, General, QList<qint64>{1, 3, 4}, Now), 4);
        // A higher retention makes word 1 (recall 0.95) due.
        order.setDesiredRetention(0.97);
        QCOMPARE(order.pick(*db, General, QList<qint64>{1, 3, 4}, Now), 1);
    }

    // A word answered wrong comes back after three other words.
    void wrongWordComesBack()
    {
        auto db = vocabulary(8);
        AnswerRecorder recorder;
        MemoryOrder order;
        QList<qint64> asked;
        qint64 at = Now;
        for (int popup = 0; popup < 8; ++popup) {
            const std::optional<qint64> id = order.pick(*db, General, std::nullopt, at);
            QVERIFY(id);
            asked.append(*id);
            const AnswerResult result = popup == 0 ? AnswerResult::Wrong : AnswerResult::Right;
            answer(recorder, *db, *id, result, at);
            order.answered(*id, result);
            at += 5 * 60000;
        }
        // Word 1 wrong first; then new words 2, 3, 4; then word 1 again.
        QCOMPARE(asked.mid(0, 5), (QList<qint64>{1, 2, 3, 4, 1}));
    }

    // A set filled by memory: due words by lowest recall, then new words
    // (at most ten), then the words due soonest.
    void fillSet()
    {
        auto db = vocabulary(40);
        AnswerRecorder recorder;
        for (qint64 id = 1; id <= 20; ++id) // answered right id days ago
            answer(recorder, *db, id, AnswerResult::Right, Now - id * Day);
        MemoryOrder order;
        // Due (recall below 90 %, S 3.17): words 4 to 20, 20 lowest.
        QList<qint64> expected;
        for (qint64 id = 20; id >= 4; --id)
            expected.append(id);
        for (qint64 id = 21; id <= 30; ++id)
            expected.append(id);
        expected.append({3, 2, 1});
        for (qint64 id = 31; id <= 35; ++id)
            expected.append(id);
        QCOMPARE(order.fillSet(*db, General, 35, Now), expected);
        QCOMPARE(order.fillSet(*db, General, 5, Now), (QList<qint64>{20, 19, 18, 17, 16}));

        // Marked as the count mode keeps them.
        auto rs = db->openRecordset(General);
        const auto marked = [&] {
            QList<qint64> ids;
            for (qint64 id = 1; id <= 40; ++id) {
                rs->findId(id);
                if (rs->value("test").toBool())
                    ids.append(id);
            }
            return ids;
        };
        MemoryOrder::markSet(*db, *rs, {2, 5, 40});
        QCOMPARE(marked(), (QList<qint64>{2, 5, 40}));
        MemoryOrder::markSet(*db, *rs, {5, 7});
        QCOMPARE(marked(), (QList<qint64>{5, 7}));
    }

    // The memory kept equals the memory computed anew from the history.
    void rebuildFromHistory()
    {
        auto db = vocabulary(3);
        AnswerRecorder recorder;
        const QList<std::pair<qint64, AnswerResult>> answers = {
            {1, AnswerResult::Right}, {2, AnswerResult::Wrong}, {1, AnswerResult::Empty},
            {3, AnswerResult::Right}, {1, AnswerResult::Right}, {2, AnswerResult::Right}};
        qint64 at = Now - 30 * Day;
        for (const auto& [id, result] : answers) {
            answer(recorder, *db, id, result, at);
            answer(recorder, *db, id, result, at + Hour, AnswerSide::Translation);
            at += 4 * Day;
        }
        AnswerHistory history(*db);
        const QList<AnswerHistory::Entry> kept = history.memories(General);
        QCOMPARE(kept.size(), 6);
        QCOMPARE(int(AnswerRecorder::rebuild(*db, General, Now)), 6);
        const QList<AnswerHistory::Entry> rebuilt = history.memories(General);
        for (int i = 0; i < kept.size(); ++i) {
            QCOMPARE(rebuilt[i].wordId, kept[i].wordId);
            QCOMPARE(rebuilt[i].memory.answers, kept[i].memory.answers);
            QCOMPARE(rebuilt[i].memory.dueAt, kept[i].memory.dueAt);
            QVERIFY(std::abs(rebuilt[i].memory.stability - kept[i].memory.stability) < 1e-12);
        }
    }

    void statistics()
    {
        auto db = vocabulary(6);
        AnswerRecorder recorder;
        // Word 1: three right today (learned); word 2: wrong yesterday and
        // today; word 3: right 40 days ago; word 4: wrong Sunday.
        answer(recorder, *db, 1, AnswerResult::Right, Now - 3 * Hour);
        answer(recorder, *db, 1, AnswerResult::Right, Now - 2 * Hour);
        answer(recorder, *db, 1, AnswerResult::Right, Now - Hour);
        answer(recorder, *db, 2, AnswerResult::Wrong, Now - Day);
        answer(recorder, *db, 2, AnswerResult::Empty, Now - Hour);
        answer(recorder, *db, 3, AnswerResult::Right, Now - 40 * Day);
        answer(recorder, *db, 4, AnswerResult::Wrong, Now - Day - Hour, AnswerSide::Translation);
        const VocabularyStatistics s = VocabularyStatistics::compute(*db, General, Now, 0, 0.9);
        QCOMPARE(s.words(), 6);
        QCOMPARE(s.answeredWords(), 4);
        QCOMPARE(s.answeredToday(), 2);
        QCOMPARE(s.answeredThisWeek(), 2); // Monday: Sunday was last week
        QCOMPARE(s.answers(), 7);
        QCOMPARE(s.rightAnswers(), 4);
        QCOMPARE(s.learnedWords(), 1);
        QCOMPARE(s.days().size(), VocabularyStatistics::HistoryDays);
        QCOMPARE(s.days().last().day, QDate(2025, 6, 2));
        QCOMPARE(s.days().last().right, 3);
        QCOMPARE(s.days().last().wrong, 1);
        QCOMPARE(s.days().last().learned, 1);
        QCOMPARE(s.days()[28].wrong, 2);
        QCOMPARE(s.days()[28].learned, 0);
        // Due today: word 2 (lapses), word 3 (40 days), word 4; word 1 later.
        QCOMPARE(s.dueToday(), 3);
        qint64 due = 0;
        for (qint64 n : s.dueByDay())
            due += n;
        QCOMPARE(due, 4);
        QCOMPARE(s.hardest().size(), 2);
        QCOMPARE(s.hardest()[0].original, QStringLiteral("w000001"));
        QCOMPARE(s.hardest()[0].lapses, 2);
        QCOMPARE(s.hardest()[1].original, QStringLiteral("w000003"));
    }

    void summariesAgreeWithTheWalk_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change :
             {"answers", "delete", "edit", "copy", "move", "copyAll", "moveAll", "moveAllStatement",
              "dropLearned", "toolRows", "toolUpdate", "toolDelete", "toolReplaceById",
              "toolWordGone", "noSummaries", "summaryTriggerGone", "foreignSummary", "future"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    // The statistics read from the summaries (as left by the change, then
    // settled) are those of the walk of every answer, for several streaks
    // that make a word learned and several local offsets.
    void summariesAgreeWithTheWalk()
    {
        QFETCH(QString, change);
        auto db = vocabulary(12);
        // Learned holds General's word 2 with another translation and word 9
        // with the same (a move of all words joins their answers).
        DictionaryBuilder::addWord(*db, Learned, QStringLiteral("w000001"),
                                   QStringLiteral("other"));
        DictionaryBuilder::addWord(*db, Learned, QStringLiteral("w000008"), QStringLiteral("t8"));
        DictionaryBuilder::addWord(*db, Learned, QStringLiteral("w000042"), QStringLiteral("t42"));
        AnswerRecorder recorder;
        for (qint64 id = 1; id <= 3; ++id) {
            for (int i = 0; i < 4; ++i)
                QVERIFY(recorder.record(*db, {Learned, id, AnswerSide::Original,
                                              i == 1 ? AnswerResult::Wrong : AnswerResult::Right,
                                              Now - (20 - id - 3 * i) * Day, 1000}));
        }
        QRandomGenerator random(22);
        // 300 answers over 45 days to words 1 to 10, runs of right answers
        // on both sides, some at the same moment (a repeated row).
        qint64 at = Now - 45 * Day;
        for (int i = 0; i < 300; ++i) {
            const qint64 id = 1 + random.bounded(10);
            const AnswerResult result = random.bounded(4) == 0   ? AnswerResult::Wrong
                                        : random.bounded(9) == 0 ? AnswerResult::Empty
                                                                 : AnswerResult::Right;
            const AnswerSide side =
                random.bounded(3) == 0 ? AnswerSide::Translation : AnswerSide::Original;
            answer(recorder, *db, id, result, at, side);
            if (random.bounded(25) == 0)
                answer(recorder, *db, id, AnswerResult::Wrong, at, side);
            at += random.bounded(int(2 * Hour), int(4 * Hour));
        }
        answer(recorder, *db, 1, AnswerResult::Right, Now - 5 * Hour, AnswerSide::Translation);
        QCOMPARE(AnswerSummary::state(db->connection()), AnswerSummary::State::Current);

        Connection& c = db->connection();
        const auto insert = [&](const QString& values) {
            c.exec(QStringLiteral("INSERT INTO answer_history (vocabulary, word_id, side, result, "
                                  "answered_at, duration_ms) VALUES (") +
                   values + QLatin1Char(')'));
        };
        {
            auto rs = db->openRecordset(General);
            rs->findOriginal(QStringLiteral("w000003"));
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
                QCOMPARE(transfer.copyAll(Learned, General).outcome(), TransferResult::Done);
            } else if (change == "moveAll") {
                rs.reset();
                QVERIFY(transfer.moveAll(General, Learned).outcome() != TransferResult::Refused);
            } else if (change == "moveAllStatement") {
                rs.reset();
                // False: Learned keeps w000001 of another translation.
                QVERIFY(!Statements::moveAll(*db, Learned, General));
            } else if (change == "dropLearned") {
                rs.reset();
                db->deleteTableDef(Learned);
            }
        }
        if (change == "copyAll" || change == "moveAll" || change == "moveAllStatement") {
            // The words moved or copied into General keep answering there.
            answer(recorder, *db, 2, AnswerResult::Right, Now - 2 * Hour);
        } else if (change == "toolRows") {
            insert("'General', 999, 'original', 'right', 1, 1");
            insert(QStringLiteral("'General', 4, 'original', 'maybe', %1, 1").arg(Now - Day));
            insert(QStringLiteral("'General', 4, 'sideways', 'right', %1, 1").arg(Now - Day));
            insert(QStringLiteral("'General', 'x1', 'original', 'right', %1, 1").arg(Now - Day));
            insert(QStringLiteral("'General', 4, 'original', 'right', -5, 1"));
            insert(QStringLiteral("'General', 5, 'original', 'right', %1, 1.5").arg(Now - Day));
            insert(QStringLiteral("'General', 6, 'translation', 'right', %1, 1").arg(Now - Hour));
            insert(QStringLiteral("'General', 6, 'translation', 'empty', %1, 1").arg(Now - Hour));
            insert(QStringLiteral("'general', 6, 'original', 'right', %1, 1").arg(Now - Hour));
            insert(
                QStringLiteral("X'47656E6572616C', 6, 'original', 'right', %1, 1").arg(Now - Hour));
        } else if (change == "toolUpdate") {
            c.exec("UPDATE answer_history SET result = 'right' WHERE word_id = 7 AND result <> "
                   "'right'");
            c.exec("UPDATE answer_history SET word_id = 11 WHERE word_id = 8");
            c.exec("UPDATE answer_history SET answered_at = answered_at - 3 * 86400000 WHERE "
                   "word_id = 4 AND side = 'original'");
        } else if (change == "toolDelete") {
            c.exec("DELETE FROM answer_history WHERE word_id = 5 AND result = 'right'");
            c.exec("DELETE FROM answer_history WHERE id % 7 = 0");
        } else if (change == "toolReplaceById") {
            c.exec(QStringLiteral("INSERT OR REPLACE INTO answer_history (id, vocabulary, word_id, "
                                  "side, result, answered_at, duration_ms) SELECT id, vocabulary, "
                                  "12, side, 'right', answered_at, 1 FROM answer_history WHERE "
                                  "word_id = 6"));
            c.exec("UPDATE OR REPLACE answer_history SET id = id + 1 WHERE word_id = 7");
        } else if (change == "toolWordGone") {
            // An older version deleted words without their answers.
            c.exec("DELETE FROM \"General\" WHERE rowid IN (4, 9)");
        } else if (change == "noSummaries") {
            // A file from before the summaries, or one another tool cleaned.
            QStringList drops;
            {
                SqlStatement triggers = c.prepare(QStringLiteral(
                    "SELECT name FROM sqlite_schema WHERE type = 'trigger' AND name LIKE "
                    "'answer_summary_%'"));
                while (triggers.step())
                    drops << QStringLiteral("DROP TRIGGER ") + triggers.text(0);
            }
            QVERIFY(drops.size() >= 5);
            drops << QStringLiteral("DROP TABLE answer_word_summary")
                  << QStringLiteral("DROP TABLE answer_quarter_counts")
                  << QStringLiteral("DROP TABLE answer_vocabulary_counts")
                  << QStringLiteral("DROP TABLE answer_dirty_words");
            for (const QString& sql : drops)
                c.exec(sql);
            QCOMPARE(AnswerSummary::state(c), AnswerSummary::State::Missing);
            answer(recorder, *db, 2, AnswerResult::Wrong, Now - Hour);
            QCOMPARE(AnswerSummary::state(c), AnswerSummary::State::Missing);
        } else if (change == "summaryTriggerGone") {
            c.exec("DROP TRIGGER answer_summary_delete");
            c.exec("DELETE FROM answer_history WHERE word_id = 2");
        } else if (change == "foreignSummary") {
            // A table of another tool under one of the summaries' names.
            c.exec("DROP TRIGGER answer_summary_insert");
            c.exec("DROP TABLE answer_word_summary");
            c.exec("CREATE TABLE answer_word_summary (note TEXT)");
            answer(recorder, *db, 2, AnswerResult::Wrong, Now - Hour);
            QCOMPARE(AnswerSummary::state(c), AnswerSummary::State::Foreign);
        } else if (change == "future") {
            insert(QStringLiteral("'General', 4, 'original', 'right', %1, 1").arg(Now + Day));
        }
        const bool kept =
            change != "noSummaries" && change != "summaryTriggerGone" && change != "foreignSummary";
        if (kept)
            QCOMPARE(AnswerSummary::state(c), AnswerSummary::State::Current);
        if (change == "dropLearned") {
            // Its summaries went with it, the triggers stayed.
            QCOMPARE(scalar(*db, "SELECT (SELECT count(*) FROM answer_word_summary WHERE "
                                 "vocabulary = 'Learned') + (SELECT count(*) FROM "
                                 "answer_quarter_counts WHERE vocabulary = 'Learned')"),
                     0);
        }

        // The walk, with the summaries out of the way for a moment.
        const auto walked = [&](int streak, int offset) {
            Transaction hide(c);
            c.exec("DROP TRIGGER IF EXISTS answer_summary_renumber");
            return describe(VocabularyStatistics::compute(*db, General, Now, offset, 0.9, streak));
        };
        const QList<int> offsets = {0, 3600, -12600, 20700, 45900, 1234};
        QStringList expected;
        for (int streak = 1; streak <= 6; ++streak) {
            for (int offset : offsets)
                expected << walked(streak, offset);
        }
        QVERIFY(expected[0].contains(QStringLiteral("answers ")));
        const auto read = [&] {
            QStringList got;
            for (int streak = 1; streak <= 6; ++streak) {
                for (int offset : offsets)
                    got << describe(
                        VocabularyStatistics::compute(*db, General, Now, offset, 0.9, streak));
            }
            return got;
        };
        // As the change left them (marked words computed from their rows),
        // then settled into the file.
        const QStringList unsettled = read();
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(unsettled[i], expected[i]);
        AnswerSummary::settle(c);
        if (change == "foreignSummary") {
            QCOMPARE(AnswerSummary::state(c), AnswerSummary::State::Foreign);
            QCOMPARE(scalar(*db, "SELECT count(*) FROM answer_word_summary"), 0);
            return;
        }
        QCOMPARE(AnswerSummary::state(c), AnswerSummary::State::Current);
        QCOMPARE(scalar(*db, "SELECT count(*) FROM answer_dirty_words"), 0);
        const QStringList settled = read();
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(settled[i], expected[i]);
        // Built anew from the history, the same.
        AnswerSummary::build(c);
        const QStringList built = read();
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(built[i], expected[i]);
    }
};

QTEST_GUILESS_MAIN(TestLearningMemory)
#include "tst_learningmemory.moc"
