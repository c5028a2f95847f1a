#pragma once

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ScratchFolder {

// Scratch folders on tmpfs where there is one: the engine syncs every commit
// to disk, which a killed process does not need and tests should not wait for.
inline QString pathTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString root = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return root + QStringLiteral("/verbarium-store-XXXXXX");
}

// Points the runtime, data and cache folders at `dir`, so locks, stores and
// caches of a test never meet the user's.
inline void use(const QTemporaryDir& dir)
{
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (dir.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("TMPDIR", dir.path().toUtf8());
}

} // namespace ScratchFolder
