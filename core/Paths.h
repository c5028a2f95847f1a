#pragma once

#include <QString>

// Where the program's files live.
namespace Paths {

// The read-only data folder: <prefix>/share/verbarium beside the installed
// executable, or the staged copy in the build tree. Never written.
QString dataFolder();

// $XDG_DATA_HOME/Verbarium/Dict.vdb
QString defaultDatabaseName();
// $XDG_CACHE_HOME/Verbarium/checked-keys: which dictionaries had their sort
// keys checked, at which file state. Losing it costs one check, nothing more.
QString checkedKeysCache();
// The dictionary shipped with the program, copied on the very first start.
QString starterDictionary();
// "correct.wav", "bad.wav", "popup.wav" in the data folder.
QString effectSound(const QString& fileName);
// The help page N in the interface language (Russian pages carry an "r").
QString helpPage(qint32 languageBase, int page);

// Companion files named after the dictionary path: its last three characters
// (the extension) are replaced.
QString appearanceFile(const QString& databaseName);
QString soundFolder(const QString& databaseName);
// The sound of a word: the trimmed original, cleaned for a file name.
QString wordSound(const QString& databaseName, const QString& original);

// The caption stem: the file name after the last "/".
QString fileStem(const QString& databaseName);

// The first line of `text` without the characters a file name cannot hold
// (a word's sound file is named so).
QString cleanFileName(QString text);

} // namespace Paths
