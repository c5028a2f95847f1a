#include "store/PageCheck.h"

#include "store/CheckedKeys.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/PageCheckGate.h"
#include "store/StoreLog.h"

#include <QFile>
#include <QMetaObject>
#include <QTimer>

#include <sqlite3.h>

namespace {

// How many findings the check collects before it ends.
constexpr int MostFindings = 5;

struct Stopping
{
    const PageCheckGate* gate;
    const std::atomic<bool>* stop;
};

int stopWhenAsked(void* stopping)
{
    const auto* s = static_cast<const Stopping*>(stopping);
    return s->gate->askedToGiveWay() || s->stop->load() ? 1 : 0;
}

} // namespace

void PageCheckGate::enter(sqlite3* reader)
{
    const std::lock_guard lock(m_mutex);
    m_readers.append(reader);
}

void PageCheckGate::leave(sqlite3* reader)
{
    const std::lock_guard lock(m_mutex);
    m_readers.removeOne(reader);
}

void PageCheckGate::giveWay()
{
    m_giveWay.store(true);
    // Between the checker's opcodes too: SQLite tests this inside its check.
    const std::lock_guard lock(m_mutex);
    for (sqlite3* reader : std::as_const(m_readers))
        sqlite3_interrupt(reader);
}

const QString PageCheck::CheckedName = QStringLiteral("sqlite_pages");

PageCheck::PageCheck(Database& database, QObject* parent)
    : QObject(parent), m_path(database.connection().path()),
      m_gate(database.connection().pageCheckGate()), m_stop(std::make_shared<std::atomic<bool>>())
{
}

PageCheck::~PageCheck()
{
    m_stop->store(true);
    if (m_thread.joinable())
        m_gate->giveWay();
    join();
}

void PageCheck::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool PageCheck::start()
{
    if (m_running || CheckedKeys::trusted(m_path, CheckedName))
        return false;
    m_running = true;
    m_confirming = false;
    launch();
    return true;
}

void PageCheck::launch()
{
    join();
    if (m_stop->load())
        return;
    // No check holds a lock now: the header is read safely.
    m_counterAtStart = CheckedKeys::fileCounter(m_path);
    m_gate->clearGiveWay();
    m_gate->checkStarts();
    m_thread = std::thread([this, path = m_path, gate = m_gate, stop = m_stop] {
        const Result result = check(path, *gate, *stop);
        gate->checkEnds();
        // Dropped when this object is gone before the event runs.
        QMetaObject::invokeMethod(
            this, [this, result] { finish(result); }, Qt::QueuedConnection);
    });
}

PageCheck::Result PageCheck::check(const QString& path, PageCheckGate& gate,
                                   const std::atomic<bool>& stop)
{
    Result result;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        result.findings.append(QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot open"));
        sqlite3_close_v2(db);
        return result;
    }
    gate.enter(db);
    Stopping stopping{&gate, &stop};
    sqlite3_progress_handler(db, 1000, &stopWhenAsked, &stopping);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(
        db, QByteArray("PRAGMA quick_check(" + QByteArray::number(MostFindings) + ")").constData(),
        -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            result.findings.append(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    }
    switch (rc & 0xFF) {
    case SQLITE_DONE:
        result.outcome = result.findings == QStringList{QStringLiteral("ok")} ? Outcome::Sound
                                                                              : Outcome::Damaged;
        break;
    case SQLITE_INTERRUPT:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        result.outcome = Outcome::GaveWay;
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        result.outcome = Outcome::Damaged;
        result.findings.append(QString::fromUtf8(sqlite3_errmsg(db)));
        break;
    default:
        result.outcome = Outcome::Failed;
        result.findings.append(QString::fromUtf8(sqlite3_errmsg(db)));
        break;
    }
    sqlite3_finalize(statement);
    gate.leave(db);
    sqlite3_close_v2(db);
    return result;
}

void PageCheck::finish(const Result& result)
{
    join();
    if (m_stop->load())
        return;
    switch (result.outcome) {
    case Outcome::GaveWay:
        // Again from the start a while later: the program's writes come first.
        QTimer::singleShot(m_retryDelayMs, this, [this] { launch(); });
        return;
    case Outcome::Damaged:
        // A file another program wrote while we read could look damaged
        // once: a finding counts when a second reading confirms it.
        if (!m_confirming) {
            m_confirming = true;
            launch();
            return;
        }
        m_running = false;
        qCWarning(storeLog) << "damaged pages in" << m_path << result.findings;
        emit damaged(result.findings);
        return;
    case Outcome::Sound:
        m_running = false;
        // Remembered only for the state that was read.
        if (m_counterAtStart && CheckedKeys::fileCounter(m_path) == m_counterAtStart)
            CheckedKeys::trust(m_path, CheckedName);
        emit sound();
        return;
    case Outcome::Failed:
        m_running = false;
        qCWarning(storeLog) << "the pages of" << m_path << "were not checked:" << result.findings;
        return;
    }
}
