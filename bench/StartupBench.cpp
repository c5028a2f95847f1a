// startup-bench: how long the built program takes, from its start until it
// is ready to quiz (its event loop runs, the tray menu answers), on a
// 1 000 000-word dictionary: the first start on a dictionary never opened
// before (no cache of checked sort keys, no word marked for the test yet),
// a later start on the same one, and the first start on one whose words are
// all marked (count mode then clears all marks but ten). The program runs offscreen and says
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

// Milliseconds from the start of the program in `home` to its ready line;
// the program is then ended as the system ends it.
double timeToReady(const QString& home)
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
    double ms = -1;
    while (program.waitForReadyRead(60000) || program.state() == QProcess::Running) {
        said += program.readAllStandardError();
        if (said.contains("ready to quiz")) {
            ms = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
        if (timer.elapsed() > 60000)
            break;
    }
    program.terminate();
    if (!program.waitForFinished(30000))
        program.kill();
    if (ms < 0)
        std::fprintf(stderr, "the program never said it was ready:\n%s\n", said.constData());
    return ms;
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

    QList<double> first;
    QList<double> later;
    QList<double> marked;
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
    print("ready_first_start_1000000_ms", median(first), "ms");
    print("ready_later_start_1000000_ms", median(later), "ms");
    print("ready_first_start_1000000_all_marked_ms", median(marked), "ms");
    return 0;
}
