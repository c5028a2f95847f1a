#pragma once

#include <QList>

#include <atomic>
#include <mutex>

struct sqlite3;

// Between a dictionary's connection and the page checks reading its file
// beside it: a check holds a read lock that keeps the connection from
// writing, so the connection that meets it makes every check stop at once.
class PageCheckGate
{
public:
    // A check's connection, from its open to its close.
    void enter(sqlite3* reader);
    void leave(sqlite3* reader);
    // Whether a check runs; the connection then waits for it to stop.
    bool checking() const { return m_checking.load() > 0; }
    void checkStarts() { m_checking.fetch_add(1); }
    void checkEnds() { m_checking.fetch_sub(1); }
    // Called by the connection that must write: running checks stop.
    void giveWay();
    bool askedToGiveWay() const { return m_giveWay.load(); }
    void clearGiveWay() { m_giveWay.store(false); }

private:
    std::mutex m_mutex;
    QList<sqlite3*> m_readers;
    std::atomic<int> m_checking{0};
    std::atomic<bool> m_giveWay{false};
};
