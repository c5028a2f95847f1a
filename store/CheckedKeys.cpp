#include "store/CheckedKeys.h"

#include "core/Paths.h"
#include "core/RegularFile.h"
#include "store/StoreLog.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMultiHash>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>

#include <optional>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// What tells one state of a dictionary file from another.
struct FileState
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;
    qint64 changed = 0;
    quint32 counter = 0;
    bool operator==(const FileState&) const = default;
};

struct Entry
{
    // The header's counter expected after our own commits.
    quint32 counter = 0;
    bool allTables = false;
    QSet<QString> tables;
    // The file as it was left at close; unknown while it is being written.
    std::optional<FileState> closedAs;
};

struct Stored
{
    QString path;
    FileState state;
    bool allTables = false;
    QStringList tables;
};

constexpr quint32 CacheMagic = 0x564b4331; // "VKC1"
constexpr int CacheVersion = QDataStream::Qt_6_0;
// Enough for the dictionaries one user switches between.
constexpr int CacheEntries = 32;
// Far above what CacheEntries entries take; a larger file is not ours.
constexpr qint64 CacheMaxBytes = 4 * 1024 * 1024;

QHash<QString, Entry>& files()
{
    static QHash<QString, Entry> entries;
    return entries;
}

qint64 nanoseconds(const timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::optional<struct stat> statOf(const QString& path)
{
    struct stat s = {};
    if (::stat(QFile::encodeName(path).constData(), &s) != 0)
        return std::nullopt;
    return s;
}

// The connections of this process, by the file they have open.
QMultiHash<QString, sqlite3*>& attached()
{
    static QMultiHash<QString, sqlite3*> connections;
    return connections;
}

// The file's first bytes through SQLite's own descriptor of it: closing a
// descriptor of our own would drop every POSIX lock this process holds on
// the file, a page check's read lock among them.
QByteArray headerThroughSqlite(sqlite3* db, int size)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return {};
    QByteArray header(size, '\0');
    if (file->pMethods->xRead(file, header.data(), size, 0) != SQLITE_OK)
        return {};
    return header;
}

// The header's file change counter; nothing when unreadable or in WAL mode.
std::optional<quint32> changeCounter(const QString& path)
{
    QByteArray header;
    if (sqlite3* db = attached().value(path)) {
        header = headerThroughSqlite(db, 28);
    } else {
        // No connection of ours has the file open, so none holds a lock on it.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        header = file.read(28);
    }
    if (header.size() < 28 || header[18] == 2 || header[19] == 2)
        return std::nullopt;
    return qFromBigEndian<quint32>(header.constData() + 24);
}

std::optional<FileState> currentState(const QString& path)
{
    const std::optional<struct stat> before = statOf(path);
    const std::optional<quint32> counter = changeCounter(path);
    const std::optional<struct stat> after = statOf(path);
    if (!before || !counter || !after)
        return std::nullopt;
    FileState state{quint64(before->st_dev),      quint64(before->st_ino),
                    qint64(before->st_size),      nanoseconds(before->st_mtim),
                    nanoseconds(before->st_ctim), *counter};
    const FileState again{quint64(after->st_dev),      quint64(after->st_ino),
                          qint64(after->st_size),      nanoseconds(after->st_mtim),
                          nanoseconds(after->st_ctim), *counter};
    // Written while we looked: no state to trust.
    if (state != again)
        return std::nullopt;
    return state;
}

// Says once per process why the cache was not used.
void reportCache(const QString& message)
{
    static bool reported = false;
    if (!reported)
        qCInfo(storeLog).noquote() << message;
    reported = true;
}

QList<Stored> readCache()
{
    const QString path = Paths::checkedKeysCache();
    const RegularFile::Contents contents = RegularFile::read(path, CacheMaxBytes);
    if (!contents.bytes) {
        if (!contents.missing)
            reportCache(QStringLiteral("ignored the cache of checked sort keys %1: %2")
                            .arg(path, contents.refusal));
        return {};
    }
    QDataStream in(*contents.bytes);
    in.setVersion(CacheVersion);
    quint32 magic = 0;
    quint32 count = 0;
    in >> magic >> count;
    QList<Stored> stored;
    if (magic == CacheMagic && count <= CacheEntries) {
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            Stored s;
            in >> s.path >> s.state.device >> s.state.inode >> s.state.size >> s.state.modified >>
                s.state.changed >> s.state.counter >> s.allTables >> s.tables;
            stored.append(s);
        }
        if (in.status() == QDataStream::Ok && in.atEnd())
            return stored;
    }
    reportCache(QStringLiteral("ignored the unreadable cache of checked sort keys %1").arg(path));
    return {};
}

void writeCache(const QList<Stored>& stored)
{
    const QString path = Paths::checkedKeysCache();
    // A pipe or device in the cache's place stays as the user left it.
    if (!RegularFile::replaceable(path)) {
        reportCache(QStringLiteral("left the cache of checked sort keys %1 unwritten: not a "
                                   "regular file")
                        .arg(path));
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        QDataStream out(&file);
        out.setVersion(CacheVersion);
        out << CacheMagic << quint32(stored.size());
        for (const Stored& s : stored)
            out << s.path << s.state.device << s.state.inode << s.state.size << s.state.modified
                << s.state.changed << s.state.counter << s.allTables << s.tables;
        if (out.status() == QDataStream::Ok && file.commit())
            return;
    }
    // The next process then checks the keys once more.
    qCInfo(storeLog) << "could not write the cache of checked sort keys" << path
                     << file.errorString();
}

// Puts `entry` first (or only drops the file's entry) and keeps the newest.
void store(const QString& path, const std::optional<Stored>& entry)
{
    QList<Stored> stored = readCache();
    const qsizetype before = stored.size();
    stored.removeIf([&](const Stored& s) { return s.path == path; });
    if (!entry && stored.size() == before)
        return;
    if (entry)
        stored.prepend(*entry);
    if (stored.size() > CacheEntries)
        stored.resize(CacheEntries);
    writeCache(stored);
}

} // namespace

namespace CheckedKeys {

void restore(const QString& path)
{
    auto it = files().find(path);
    if (it != files().end()) {
        if (it->closedAs && currentState(path) != it->closedAs)
            files().erase(it);
        return;
    }
    const QList<Stored> stored = readCache();
    for (const Stored& s : stored) {
        if (s.path != path)
            continue;
        const std::optional<FileState> state = currentState(path);
        if (state && *state == s.state)
            files().insert(path, Entry{s.state.counter, s.allTables,
                                       QSet<QString>(s.tables.cbegin(), s.tables.cend()), state});
        return;
    }
}

bool trusted(const QString& path, const QString& table)
{
    const auto it = files().constFind(path);
    if (it == files().cend() || !(it->allTables || it->tables.contains(table)))
        return false;
    const std::optional<quint32> counter = changeCounter(path);
    return counter && *counter == it->counter;
}

void trust(const QString& path, const QString& table)
{
    const std::optional<quint32> counter = changeCounter(path);
    if (!counter) {
        files().remove(path);
        return;
    }
    Entry& entry = files()[path];
    if (entry.counter != *counter) {
        entry = Entry();
        entry.counter = *counter;
    }
    entry.tables.insert(table);
    entry.closedAs.reset();
}

void trustAll(const QString& path)
{
    const std::optional<quint32> counter = changeCounter(path);
    if (!counter) {
        files().remove(path);
        return;
    }
    files().insert(path, Entry{*counter, true, {}, std::nullopt});
}

void countOwnCommit(const QString& path)
{
    auto it = files().find(path);
    if (it != files().end()) {
        ++it->counter;
        it->closedAs.reset();
    }
}

void remember(const QString& path)
{
    auto it = files().find(path);
    if (it == files().end())
        return;
    const std::optional<FileState> state = currentState(path);
    if (!state || state->counter != it->counter) {
        files().erase(it);
        store(path, std::nullopt);
        return;
    }
    if (it->closedAs == state)
        return;
    it->closedAs = state;
    QStringList tables(it->tables.cbegin(), it->tables.cend());
    tables.sort();
    store(path, Stored{path, *state, it->allTables, tables});
}

std::optional<quint32> fileCounter(const QString& path)
{
    return changeCounter(path);
}

void attach(const QString& path, sqlite3* db)
{
    attached().insert(path, db);
}

void detach(const QString& path, sqlite3* db)
{
    attached().remove(path, db);
}

} // namespace CheckedKeys
