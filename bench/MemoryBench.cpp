// memory-bench: the learning memory on a vocabulary of 1 000 000 words with
// 1 000 000 answers logged (10 each for 100 000 words over 60 days): one
// answer recorded, the next word chosen by memory, a 95-word set filled by
// memory (beside the count mode's random fill on the same file), and the
// vocabulary's statistics. Prints "name value unit" lines. Not a test.
#include "bench/BenchSupport.h"
#include "core/StdRandomSource.h"
#include "store/AnswerHistory.h"
#include "store/AnswerSummary.h"
#include "store/Connection.h"
#include "store/DataControl.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "store/UnicodeNoCase.h"
#include "store/VocabularyRules.h"
#include "testing/LearningMemory.h"
#include "testing/TestSet.h"
#include "testing/VocabularyStatistics.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int Words = 1000000;
constexpr int AnsweredWords = 100000;
constexpr int AnswersPerWord = 10;
constexpr qint64 Day = 86400000;

// This thread's processor time of `work`, beside the wall time: on a
// loaded machine the wall time mostly measures the wait for a processor.
double cpuMilliseconds(const std::function<void()>& work)
{
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The words and the history written by SQL in one transaction each; the
// memory then rebuilt from the history as the program would.
void createDictionary(const QString& path, qint64 now)
{
    auto db = Database::create(path);
    VocabularyRules::createTable(*db, VocabularyRules::General);
    VocabularyRules::createTable(*db, VocabularyRules::Learned);
    Connection& c = db->connection();
    {
        Transaction transaction(c);
        c.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n "
                              "WHERE x < %1) INSERT INTO \"General\" (original, original_key, "
                              "translation, test) SELECT 'word' || x, %2('word' || x), "
                              "'translation ' || x, 0 FROM n")
                   .arg(Words - 1)
                   .arg(QLatin1String(UnicodeNoCase::FoldFunction)));
        transaction.commit();
    }
    // Creates the history tables.
    AnswerHistory(*db).replaceMemories(VocabularyRules::General, {});
    {
        Transaction transaction(c);
        // Word w (every tenth id) answered every 6 days, one in four wrong.
        c.exec(QStringLiteral(
                   "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                   "INSERT INTO answer_history (vocabulary, word_id, side, result, answered_at, "
                   "duration_ms) SELECT 'General', (x / %2) * 10 + 1, "
                   "CASE WHEN x % 2 = 0 THEN 'original' ELSE 'translation' END, "
                   "CASE WHEN (x * 7) % 4 = 0 THEN 'wrong' ELSE 'right' END, "
                   "%3 - (x % %2) * 6 * %4 - (x / %2) % 86400000, 2500 FROM n")
                   .arg(AnsweredWords * AnswersPerWord - 1)
                   .arg(AnswersPerWord)
                   .arg(now)
                   .arg(Day));
        transaction.commit();
    }
    AnswerRecorder::rebuild(*db, VocabularyRules::General, now);
    // The rows written by SQL marked their words: their summaries computed
    // as the statistics window does before it reads them.
    AnswerSummary::settle(c);
}

// Wall and processor time of one run of `work`.
struct Timing
{
    double wall;
    double cpu;
};

Timing timed(const std::function<void()>& work)
{
    Timing t{0, 0};
    t.cpu = cpuMilliseconds([&] { t.wall = milliseconds(work); });
    return t;
}

// Prints the median (or the best) of the runs, wall and processor time.
void report(const char* name, std::vector<Timing> runs, bool best)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const Timing& t : runs) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    const auto pick = [best](std::vector<double> v) {
        return best ? *std::min_element(v.begin(), v.end()) : median(std::move(v));
    };
    print(name, pick(wall), "ms");
    print((std::string(name).substr(0, std::string(name).size() - 3) + "_cpu_ms").c_str(),
          pick(cpu), "ms");
}

} // namespace

// memory-bench [DICTIONARY]: a dictionary file made by an earlier run is used
// again when named.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    qputenv("XDG_CACHE_HOME", dir.path().toUtf8());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QStringList args = app.arguments();
    const QString path = args.size() > 1 ? args[1] : dir.filePath(QStringLiteral("memory.vdb"));
    if (!QFileInfo::exists(path))
        createDictionary(path, now);

    DataControl data;
    data.setDatabaseName(path);
    data.setRecordSource(VocabularyRules::General);
    data.refresh();
    Database& db = *data.database();

    if (qEnvironmentVariableIsEmpty("MEMORY_BENCH_STATS_ONLY")) {
        AnswerRecorder recorder;
        std::vector<Timing> runs;
        for (int i = 0; i < 101; ++i) {
            const Answer answer{VocabularyRules::General,
                                qint64(i) * 10 + 1,
                                AnswerSide::Original,
                                AnswerResult::Right,
                                now + i,
                                1800};
            runs.push_back(timed([&] { recorder.record(db, answer); }));
        }
        report("answer_record_ms", runs, false);
    }
    if (qEnvironmentVariableIsEmpty("MEMORY_BENCH_STATS_ONLY")) {
        MemoryOrder order;
        std::vector<Timing> runs;
        for (int i = 0; i < 101; ++i) {
            runs.push_back(timed([&] {
                const std::optional<qint64> id =
                    order.pick(db, VocabularyRules::General, std::nullopt, now);
                if (id)
                    order.answered(*id, AnswerResult::Right);
            }));
        }
        report("memory_pick_1000000_ms", runs, false);
    }
    if (qEnvironmentVariableIsEmpty("MEMORY_BENCH_STATS_ONLY")) {
        SettingsRecord settings;
        settings.WhichWords = 2;
        settings.RandomOrder = 1;
        StdRandomSource random;
        TestSet set(random);
        MemoryOrder order;
        std::vector<Timing> count;
        std::vector<Timing> memory;
        for (int run = 0; run < 5; ++run) {
            settings.WordsCount = 0;
            set.rebuild(data, settings, Words);
            settings.WordsCount = 95;
            count.push_back(timed([&] { set.rebuild(data, settings, Words); }));
            settings.WordsCount = 0;
            set.rebuild(data, settings, Words);
            settings.WordsCount = 95;
            memory.push_back(timed([&] {
                MemoryOrder::markSet(db, *data.recordset(),
                                     order.fillSet(db, VocabularyRules::General, 95, now));
                set.rebuild(data, settings, Words);
            }));
        }
        report("count_rebuild_95_of_1000000_ms", count, true);
        report("memory_rebuild_95_of_1000000_ms", memory, true);
    }
    {
        std::vector<Timing> runs;
        qint64 answers = 0;
        for (int run = 0; run < 3; ++run) {
            // As the statistics window reads them: the summaries settled first.
            runs.push_back(timed([&] {
                AnswerSummary::settle(db.connection());
                answers = VocabularyStatistics::compute(db, VocabularyRules::General, now, 0, 0.9)
                              .answers();
            }));
        }
        report("stats_1000000_answers_ms", runs, true);
        print("stats_answers_counted", double(answers), "answers");
    }
    return 0;
}
