// startup-bench: how long the built program takes, from its start until it
// is ready to quiz (its event loop runs, the tray menu answers), on a
// 1 000 000-word dictionary: the first start on a dictionary never opened
// before (no cache of checked sort keys, no word marked for the test yet),
// a later start on the same one, and the first start on one whose words are
// all marked (count mode then keeps ten, drawn at once, and clears the other
// marks in steps once it answers). The program runs offscreen and says
// when it is ready on a debug line. Prints "name value unit" lines (the
// median of the runs). Not a test: nothing here passes or fails.
#include "bench/BenchDictionary.h"
#include "bench/BenchSupport.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "store/VocabularyRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>

namespace {

constexpr int Words = 1000000;
constexpr int Runs = 5;

struct Start
{
    double ms = -1;    // from the start of the process to its ready line
    double cpuMs = -1; // the processor time the process had used by then
};

// The load average over the last minute, as the system counts it.
double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readLine().split(' ').value(0).toDouble();
}

// The start of the program in `home` up to its ready line; the program is
// then ended as the system ends it.
Start timeToReady(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("verbarium.start.debug=true"));
    QProcess program;
    program.setProcessEnvironment(env);
    // The ready line comes on standard error: wait for that channel.
    program.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(VERBARIUM_BINARY), QStringList());
    QByteArray said;
    Start start;
    while (program.waitForReadyRead(60000) || program.state() == QProcess::Running) {
        said += program.readAllStandardError();
        if (said.contains("ready to quiz")) {
            start.ms = double(timer.nsecsElapsed()) / 1e6;
            // The rest of the line may come with the next read.
            while (!said.sliced(said.indexOf("ready to quiz")).contains('\n') &&
                   program.waitForReadyRead(5000))
                said += program.readAllStandardError();
            const QByteArray line = said.sliced(said.indexOf("ready to quiz"));
            const qsizetype at = line.indexOf("cpu_ms=");
            if (at >= 0)
                start.cpuMs = line.sliced(at + 7).split('\n').value(0).trimmed().toDouble();
            break;
        }
        if (timer.elapsed() > 60000)
            break;
    }
    program.terminate();
    if (!program.waitForFinished(30000))
        program.kill();
    if (start.ms < 0)
        std::fprintf(stderr, "the program never said it was ready:\n%s\n", said.constData());
    return start;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // This process's own cache of checked keys stays apart from the runs'.
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("bench-cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    const QString master = dir.filePath(QStringLiteral("master.vdb"));
    createVocabulary(master, Words);

    const QString allMarked = dir.filePath(QStringLiteral("marked.vdb"));
    QFile::copy(master, allMarked);
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(allMarked).constData(), &db);
        sqlite3_exec(db, "UPDATE General SET test = 1", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    QList<Start> first;
    QList<Start> later;
    QList<Start> marked;
    const double loadBefore = loadAverage();
    for (int run = 0; run < 2 * Runs; ++run) {
        const bool markedRun = run >= Runs;
        const QString home = dir.filePath(QStringLiteral("run%1").arg(run));
        for (const char* folder : {"config/Verbarium", "data", "cache", "runtime"})
            QDir().mkpath(home + QLatin1Char('/') + QLatin1String(folder));
        QFile::setPermissions(home + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString dictionary = home + QStringLiteral("/data/Big.vdb");
        QFile::copy(markedRun ? allMarked : master, dictionary);
        QFile settings(home + QStringLiteral("/config/Verbarium/Verbarium.conf"));
        if (!settings.open(QIODevice::WriteOnly))
            return 1;
        settings.write("[Settings]\nDatabaseName=" + dictionary.toUtf8() + "\nTableName=General\n");
        settings.close();
        if (markedRun) {
            marked.append(timeToReady(home));
        } else {
            first.append(timeToReady(home));
            later.append(timeToReady(home));
        }
        QFile::remove(dictionary);
    }
    const auto clock = [](const QList<Start>& starts) {
        QList<double> values;
        for (const Start& s : starts)
            values.append(s.ms);
        return median(values);
    };
    const auto processor = [](const QList<Start>& starts) {
        QList<double> values;
        for (const Start& s : starts)
            values.append(s.cpuMs);
        return median(values);
    };
    print("ready_first_start_1000000_ms", clock(first), "ms");
    print("ready_later_start_1000000_ms", clock(later), "ms");
    print("ready_first_start_1000000_all_marked_ms", clock(marked), "ms");
    // The processor time of the same starts: on a shared, loaded machine the
    // clock's figures above say more about the other programs.
    print("ready_first_start_1000000_cpu_ms", processor(first), "ms");
    print("ready_later_start_1000000_cpu_ms", processor(later), "ms");
    print("ready_first_start_1000000_all_marked_cpu_ms", processor(marked), "ms");
    print("load_average_1min_before", loadBefore, "");
    print("load_average_1min_after", loadAverage(), "");
    return 0;
}
