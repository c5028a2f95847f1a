// verbarium-bench: times the dictionary engine on a 100 000-word vocabulary
// and the same work done with the SQLite C API alone. Prints one line per
// measurement: "name value unit". Not a test: nothing here passes or fails.
#include "bench/BenchSupport.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "store/Statements.h"
#include "store/TableDef.h"
#include "store/UnicodeNoCase.h"
#include "store/VocabularyRules.h"
#include "wordlists/WordExport.h"
#include "wordlists/WordImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Words = 100000;
constexpr int ManyWords = 1000000;

struct Word
{
    QString original;
    QString translation;
    QString pronounce;
};

QString randomText(QRandomGenerator& random, int minimum, int maximum, char16_t first, int letters)
{
    const int length = random.bounded(minimum, maximum + 1);
    QString text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = QChar(char16_t(first + random.bounded(letters)));
    return text;
}

std::vector<Word> makeWords(QRandomGenerator& random, int count = Words)
{
    std::vector<Word> words;
    QSet<QString> seen;
    while (int(words.size()) < count) {
        QString original = randomText(random, 3, 15, u'a', 26);
        if (seen.contains(original))
            continue;
        seen.insert(original);
        words.push_back(
            {original, randomText(random, 1, 60, u'а', 32), randomText(random, 0, 20, u'a', 26)});
    }
    return words;
}

// The best of a few runs: the figure least disturbed by the machine.
double bestOf(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, milliseconds(work));
    return best;
}

// The raw baseline: a plain connection with our functions registered, so
// that it can write the sort keys the same way.
struct Raw
{
    explicit Raw(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        UnicodeNoCase::registerWith(db);
    }
    ~Raw() { sqlite3_close_v2(db); }
    void exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "raw: %s\n", error);
            sqlite3_free(error);
        }
    }
    sqlite3* db = nullptr;
};

// Open, load the keyset, count, go to the last word.
void openVocabulary(const QString& path)
{
    auto db = Database::open(path);
    auto rs = db->openRecordset(VocabularyRules::General);
    const int count = rs->recordCount();
    rs->moveLast();
    if (count != Words || rs->value(QStringLiteral("original")).isNull())
        std::fprintf(stderr, "open_100k: wrong keyset\n");
}

// The first open in a new process, as a program start has it: `cache` is
// the cache folder that process finds.
double openInNewProcess(const QString& path, const QString& cache)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-first"), path});
    child.waitForFinished(-1);
    bool ok = false;
    const double ms = QString::fromUtf8(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok)
        std::fprintf(stderr, "open_100k_first: the child process failed\n");
    return ms;
}

// The peak resident memory of this process so far (VmHWM), in MiB.
double peakMib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// The peak memory of a new process that imports `list` into a new
// dictionary: nothing else of the benchmark weighs on it.
double importPeakInNewProcess(const QString& list, const QString& dictionary)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--import-peak"), list, dictionary});
    child.waitForFinished(-1);
    bool ok = false;
    const double mib = QString::fromUtf8(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok)
        std::fprintf(stderr, "import peak: the child process failed\n");
    return mib;
}

// A KVTML file of `count` lessons, each inside the one before and holding
// one word of its own.
QByteArray nestedLessons(int count)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n<entries>\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "<entry id=\"" + n + "\"><translation id=\"0\"><text>word" + n +
               "</text></translation><translation id=\"1\"><text>Wort" + n +
               "</text></translation></entry>\n";
    }
    xml += "</entries>\n<lessons>\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "<container><name>Lesson " + n + "</name><entry id=\"" + n + "\"/>\n";
    }
    for (int i = 0; i < count; ++i)
        xml += "</container>";
    xml += "\n</lessons>\n</kvtml>\n";
    return xml;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArrayView(argv[1]) == "--open-first") {
        const QString path = QString::fromLocal8Bit(argv[2]);
        std::printf("%.3f\n", milliseconds([&] { openVocabulary(path); }));
        return 0;
    }
    if (argc == 4 && QByteArrayView(argv[1]) == "--import-peak") {
        WordImport::intoNewDictionary(QString::fromLocal8Bit(argv[2]),
                                      QString::fromLocal8Bit(argv[3]));
        std::printf("%.1f\n", peakMib());
        return 0;
    }
    QTemporaryDir dir;
    // The cache of checked sort keys stays with the benchmark's files.
    const QString cache = dir.filePath(QStringLiteral("cache"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    const QString path = dir.filePath(QStringLiteral("bench.vdb"));
    const QString rawPath = dir.filePath(QStringLiteral("raw.vdb"));
    QRandomGenerator random(12345);
    const std::vector<Word> words = makeWords(random);
    using namespace VocabularyRules;

    // create_100k: a new dictionary and 100 000 words added through a record set.
    print("create_100k", milliseconds([&] {
              auto db = Database::create(path);
              createTable(*db, General);
              createTable(*db, Learned);
              auto rs = db->openRecordset(General, Database::Dynaset, Database::AppendOnly);
              db->beginTrans();
              for (const Word& w : words) {
                  rs->addNew();
                  rs->setValue(QStringLiteral("original"), w.original);
                  rs->setValue(QStringLiteral("translation"), w.translation);
                  rs->setValue(QStringLiteral("pronounce"), w.pronounce);
                  rs->update();
              }
              db->commitTrans();
          }),
          "ms");
    // The raw insert: a new dictionary and the words added with the SQLite C
    // API alone, sort keys included.
    const auto rawInsert = [&] {
        QFile::remove(rawPath);
        {
            auto db = Database::create(rawPath);
            createTable(*db, General);
            createTable(*db, Learned);
        }
        Raw raw(rawPath);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw.db,
                           "INSERT INTO General (original, translation, pronounce, original_key) "
                           "VALUES (?1, ?2, ?3, casefold(?1))",
                           -1, &s, nullptr);
        raw.exec("BEGIN");
        for (const Word& w : words) {
            const QByteArray o = w.original.toUtf8();
            const QByteArray t = w.translation.toUtf8();
            const QByteArray p = w.pronounce.toUtf8();
            sqlite3_bind_text(s, 1, o.constData(), int(o.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 3, p.constData(), int(p.size()), SQLITE_TRANSIENT);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        raw.exec("COMMIT");
        sqlite3_finalize(s);
    };
    const double rawCreate = milliseconds(rawInsert);
    print("raw_create_100k", rawCreate, "ms");

    // import_csv_100k, import_kvtml_100k: the same words exported, then read
    // into a new dictionary (reading, checks and writing), beside the raw
    // insert of them (raw_insert_100k); each the best of three runs.
    {
        const double rawBest = bestOf(3, rawInsert);
        print("raw_insert_100k", rawBest, "ms");
        auto db = Database::open(path);
        for (const char* format : {"csv", "kvtml"}) {
            const QString list = dir.filePath(QStringLiteral("words.") + QLatin1String(format));
            WordExport::write(*db, General, list);
            const QString imported = dir.filePath(QStringLiteral("imported.vdb"));
            const double ms = bestOf(3, [&] {
                QFile::remove(imported);
                const ImportReport report = WordImport::intoNewDictionary(list, imported);
                if (report.imported != Words)
                    std::fprintf(stderr, "import_%s_100k: %lld words\n", format,
                                 static_cast<long long>(report.imported));
            });
            QFile::remove(imported);
            const QByteArray name = QByteArray("import_") + format + "_100k";
            print(name.constData(), ms, "ms");
            print(QByteArray(name + "_ratio").constData(), ms / rawBest, "x");
        }
    }

    // import_kvtml_nested_20000_ms: 20 000 lessons nested one in another,
    // a word in each, read and written into a new dictionary.
    {
        const QString list = dir.filePath(QStringLiteral("nested.kvtml"));
        QFile file(list);
        if (!file.open(QIODevice::WriteOnly) || file.write(nestedLessons(20000)) < 0)
            std::fprintf(stderr, "nested.kvtml: cannot write\n");
        file.close();
        const QString imported = dir.filePath(QStringLiteral("nested.vdb"));
        const double ms = milliseconds([&] {
            const ImportReport report = WordImport::intoNewDictionary(list, imported);
            if (report.imported != 20000)
                std::fprintf(stderr, "import_kvtml_nested_20000: %lld words\n",
                             static_cast<long long>(report.imported));
        });
        print("import_kvtml_nested_20000_ms", ms, "ms");
        QFile::remove(imported);
    }

    // import_csv_1000000_peak_mib: the peak memory of a process importing a
    // list of 1 000 000 words, beside the size of the dictionary it makes.
    {
        const QString list = dir.filePath(QStringLiteral("million.csv"));
        {
            QFile file(list);
            if (!file.open(QIODevice::WriteOnly))
                std::fprintf(stderr, "million.csv: cannot write\n");
            QRandomGenerator letters(4242);
            QByteArray block;
            for (int i = 0; i < ManyWords; ++i) {
                block += "w" + QByteArray::number(i) +
                         randomText(letters, 2, 10, u'a', 26).toUtf8() + "," +
                         randomText(letters, 1, 30, u'а', 32).toUtf8() + "\n";
                if (block.size() > (1 << 20)) {
                    file.write(block);
                    block.clear();
                }
            }
            file.write(block);
        }
        const QString imported = dir.filePath(QStringLiteral("million.vdb"));
        print("import_csv_1000000_peak_mib", importPeakInNewProcess(list, imported), "MiB");
        print("import_csv_1000000_dictionary_mib",
              double(QFileInfo(imported).size()) / (1024 * 1024), "MiB");
        QFile::remove(imported);
        QFile::remove(list);
    }

    // open_100k: open, load the keyset, count, go to the last word. The
    // first open in a new process trusts the keys an earlier process of ours
    // checked or wrote (open_100k_first); without that (another tool wrote,
    // no cache) it checks every sort key (open_100k_full_check).
    const auto openOnce = [&] { openVocabulary(path); };
    print("open_100k_first", openInNewProcess(path, cache), "ms");
    print("open_100k_full_check", openInNewProcess(path, dir.filePath(QStringLiteral("no-cache"))),
          "ms");
    const double open = bestOf(5, openOnce);
    const double rawScan = bestOf(5, [&] {
        Raw raw(path);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw.db, "SELECT rowid FROM General ORDER BY original_key", -1, &s,
                           nullptr);
        std::vector<qint64> keys;
        while (sqlite3_step(s) == SQLITE_ROW)
            keys.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        sqlite3_prepare_v2(raw.db, "SELECT original FROM General WHERE rowid = ?1", -1, &s,
                           nullptr);
        sqlite3_bind_int64(s, 1, keys.back());
        sqlite3_step(s);
        sqlite3_finalize(s);
    });
    print("open_100k", open, "ms");
    print("raw_ordered_scan_100k", rawScan, "ms");
    print("open_100k_ratio", open / rawScan, "x");

    {
        auto db = Database::open(path);
        auto rs = db->openRecordset(General);

        // find_prefix: the search box's type-ahead, longest beginning first.
        QRandomGenerator typing(99);
        const int finds = 1000;
        const double total = milliseconds([&] {
            for (int i = 0; i < finds; ++i) {
                QString typed = randomText(typing, 1, 4, u'a', 26);
                bool found = false;
                for (qsizetype n = typed.size(); n > 0 && !found; --n) {
                    rs->findBeginning(typed.left(n));
                    found = !rs->noMatch();
                }
                if (!found)
                    rs->moveFirst();
            }
        });
        print("find_prefix", total / finds, "ms");

        // fill_test_set_100k: the test-set store for all words, then for
        // 95 words chosen at random and marked, as the count mode does.
        print("fill_test_set_100k_all", milliseconds([&] {
                  auto store = Database::createTemporary();
                  Statements::selectIdsInto(*db, General, Statements::IdFilter::All, *store,
                                            QStringLiteral("TestWords"));
                  Statements::selectIdsInto(*store, QStringLiteral("TestWords"),
                                            Statements::IdFilter::All, *store,
                                            QStringLiteral("Words"));
                  auto testWords = store->openRecordset(QStringLiteral("TestWords"));
                  testWords->moveLast();
                  auto pool = store->openRecordset(QStringLiteral("Words"));
                  pool->moveLast();
              }),
              "ms");
        QRandomGenerator chance(7);
        print("fill_test_set_100k_count95", milliseconds([&] {
                  auto store = Database::createTemporary();
                  Statements::selectIdsInto(*db, General, Statements::IdFilter::Marked, *store,
                                            QStringLiteral("TestWords"));
                  Statements::selectIdsInto(*db, General, Statements::IdFilter::Unmarked, *store,
                                            QStringLiteral("RestWords"));
                  auto test = store->openRecordset(QStringLiteral("TestWords"));
                  auto rest = store->openRecordset(QStringLiteral("RestWords"));
                  for (int i = 0; i < 95; ++i) {
                      rest->setAbsolutePosition(chance.bounded(rest->recordCount()));
                      const int id = rest->value(QStringLiteral("id")).toInt();
                      test->addNew();
                      test->setValue(QStringLiteral("id"), id);
                      test->update();
                      rest->deleteRecord();
                      rs->findId(id);
                      rs->edit();
                      rs->setValue(QStringLiteral("test"), true);
                      rs->update();
                  }
                  Statements::selectIdsInto(*store, QStringLiteral("TestWords"),
                                            Statements::IdFilter::All, *store,
                                            QStringLiteral("Words"));
              }),
              "ms");
    }

    // move_all_100k: every word into an empty vocabulary, in one transaction.
    double moveAll = 0;
    {
        auto db = Database::open(path);
        createTable(*db, QStringLiteral("Target"));
        moveAll =
            milliseconds([&] { Statements::moveAll(*db, General, QStringLiteral("Target")); });
        print("move_all_100k", moveAll, "ms");
    }
    {
        {
            auto db = Database::open(rawPath);
            createTable(*db, QStringLiteral("Target"));
        }
        Raw raw(rawPath);
        const double insertSelect = milliseconds([&] {
            raw.exec("BEGIN");
            raw.exec(
                "INSERT OR IGNORE INTO Target (original, translation, pronounce, original_key) "
                "SELECT original, translation, pronounce, original_key FROM General "
                "ORDER BY original_key");
        });
        const double rawMove =
            insertSelect + milliseconds([&] {
                raw.exec("DELETE FROM General WHERE rowid IN (SELECT s.rowid "
                         "FROM General AS s JOIN Target AS d ON s.original_key = "
                         "d.original_key WHERE s.translation = "
                         "d.translation COLLATE BINARY)");
                raw.exec("COMMIT");
            });
        print("raw_insert_select_100k", insertSelect, "ms");
        print("raw_move_all_100k", rawMove, "ms");
        print("move_all_100k_ratio", moveAll / rawMove, "x");
        auto db = Database::open(path);

        // copy_all_dup_100k: into a vocabulary that holds every original.
        createTable(*db, QStringLiteral("Dup"));
        Statements::copyAll(*db, QStringLiteral("Target"), QStringLiteral("Dup"));
        print("copy_all_dup_100k", milliseconds([&] {
                  Statements::copyAll(*db, QStringLiteral("Target"), QStringLiteral("Dup"));
              }),
              "ms");

        // delete_vocabulary_100k: a vocabulary of 100 000 words dropped.
        print("delete_vocabulary_100k",
              milliseconds([&] { db->deleteTableDef(QStringLiteral("Dup")); }), "ms");
    }

    // open_1m, find_prefix_1m, count_1m: a vocabulary of 1 000 000 words.
    {
        const QString many = dir.filePath(QStringLiteral("many.vdb"));
        {
            const std::vector<Word> manyWords = makeWords(random, ManyWords);
            auto db = Database::create(many);
            createTable(*db, General);
            auto rs = db->openRecordset(General, Database::Dynaset, Database::AppendOnly);
            db->beginTrans();
            for (const Word& w : manyWords) {
                rs->addNew();
                rs->setValue(QStringLiteral("original"), w.original);
                rs->setValue(QStringLiteral("translation"), w.translation);
                rs->update();
            }
            db->commitTrans();
        }
        print("open_1m",
              bestOf(3,
                     [&] {
                         auto db = Database::open(many);
                         auto rs = db->openRecordset(General);
                         rs->moveLast();
                         if (rs->recordCount() != ManyWords)
                             std::fprintf(stderr, "open_1m: wrong keyset\n");
                     }),
              "ms");
        print("raw_ordered_scan_1m",
              bestOf(3,
                     [&] {
                         Raw raw(many);
                         sqlite3_stmt* s = nullptr;
                         sqlite3_prepare_v2(raw.db,
                                            "SELECT rowid FROM General ORDER BY original_key", -1,
                                            &s, nullptr);
                         std::vector<qint64> keys;
                         while (sqlite3_step(s) == SQLITE_ROW)
                             keys.push_back(sqlite3_column_int64(s, 0));
                         sqlite3_finalize(s);
                     }),
              "ms");
        auto db = Database::open(many);
        auto rs = db->openRecordset(General);
        QRandomGenerator typing(98);
        const int finds = 1000;
        const double total = milliseconds([&] {
            for (int i = 0; i < finds; ++i) {
                const QString typed = randomText(typing, 1, 4, u'a', 26);
                rs->findBeginning(typed);
            }
        });
        print("find_prefix_1m", total / finds, "ms");
        // count_1m: the keyset reloaded and counted, as a refresh does.
        print("count_1m",
              bestOf(3,
                     [&] {
                         rs->requery();
                         if (rs->recordCount() != ManyWords)
                             std::fprintf(stderr, "count_1m: wrong count\n");
                     }),
              "ms");
    }
    return 0;
}
