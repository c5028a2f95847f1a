#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads the small files the program keeps for itself (appearance files,
// caches). A named pipe, a device or an oversized file put in their place
// must neither block the program nor fill its memory.
namespace RegularFile {

struct Contents
{
    // The file's bytes; nothing when the file was refused or unreadable.
    std::optional<QByteArray> bytes;
    // Whether the path names nothing at all (not an error to report).
    bool missing = false;
    // Why it was refused, for the log.
    QString refusal;
};

// The bytes of `path` when it is a regular file of at most `maxBytes`. The
// file is opened without waiting and judged by what was opened, so a pipe
// swapped in after a look at the name is refused too.
Contents read(const QString& path, qint64 maxBytes);

// Whether `path` names no existing thing or a regular file: the only things
// the program may replace with a file it writes.
bool replaceable(const QString& path);

// True for an existing, readable file; an empty file exists.
bool isReadable(const QString& path);

} // namespace RegularFile
