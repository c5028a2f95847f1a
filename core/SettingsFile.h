#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The text of the settings file: the INI dialect that QSettings::IniFormat
// reads and writes (UTF-8, "[Group]" headers, "key=value" lines, quotes,
// backslash escapes, ";" comments), so that files written by earlier builds
// through QSettings read the same, and files written here read the same
// through QSettings.
namespace SettingsFile {

// The text values of one group (keys without the group prefix). A value that
// QSettings would read as anything but one text (a comma list, "@Variant(...)",
// "@Rect(...)", "@Invalid()") is left out: no key of ours holds such a value.
QHash<QString, QString> readGroup(QByteArrayView file, const QString& group);

// `file` with each key of `values` set in `group`: an existing line of the
// key is replaced in place (later duplicates dropped), a new key is added at
// the end of the group, a missing group is appended. Every other byte (other
// groups, keys, comments) is kept as it was.
QByteArray withValues(QByteArrayView file, const QString& group,
                      const QList<QPair<QString, QString>>& values);

// A clean file holding only `group` with `values` in their order.
QByteArray groupOnly(const QString& group, const QList<QPair<QString, QString>>& values);

// One value as QSettings writes a text: quoted where its reader would
// otherwise trim or split it, escaped where a byte would end the line.
QByteArray escapedValue(const QString& value);

} // namespace SettingsFile
