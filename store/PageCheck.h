#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class Database;
struct PageCheckGate;

// Whether every page of a dictionary file reads as SQLite wrote it (its
// quick_check), checked on a read-only connection of its own in a worker
// thread, so that a large dictionary costs the program no waiting. The check
// gives way to the program's own writes: a write that meets its read lock
// stops it at once (the connection's busy handler asks, the check's progress
// handler answers), and it runs again from the start once writes were quiet
// for a while. A file found sound is remembered with the checked sort keys
// (CheckedKeys), so it is read again only after another program wrote it.
class PageCheck : public QObject
{
    Q_OBJECT

public:
    // The name under which CheckedKeys remembers a file's pages as checked
    // (SQLite keeps names beginning with "sqlite_" for itself: no table has it).
    static const QString CheckedName;

    explicit PageCheck(Database& database, QObject* parent = nullptr);
    // Stops the check and waits for its thread.
    ~PageCheck() override;

    // Starts the check unless the file was found sound at its present state;
    // whether a check runs.
    bool start();
    bool isRunning() const { return m_running; }
    // How long writes must be quiet before a check that gave way runs again.
    void setRetryDelay(int ms) { m_retryDelayMs = ms; }

signals:
    // SQLite's first findings (or its error) on the file's damaged pages.
    void damaged(const QStringList& findings);
    void sound();

private:
    enum class Outcome
    {
        Sound,
        Damaged,
        GaveWay,
        Failed
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QStringList findings;
    };
    static Result check(const QString& path, PageCheckGate& gate, const std::atomic<bool>& stop);
    void launch();
    void finish(const Result& result);
    void join();

    QString m_path;
    std::shared_ptr<PageCheckGate> m_gate;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::thread m_thread;
    std::optional<quint32> m_counterAtStart;
    bool m_running = false;
    bool m_confirming = false;
    int m_retryDelayMs = 5000;
};
