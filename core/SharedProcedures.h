#pragma once

#include <QChar>
#include <QString>

class Autostart;
class DocumentOpener;
class SoundPlayer;

// Small procedures shared by the windows (no widgets here).

// True for an existing, readable file; an empty file exists.
bool FileExists(const QString& path);
// Plays a wave file asynchronously when sound effects are on.
void PlaySoundFile(SoundPlayer& player, quint8 soundEffects, const QString& path);
void OpenDocument(DocumentOpener& opener, const QString& target);
// 1-based position of the last `ch` in `text`; 0 when there is none.
int FindLastChar(const QString& text, QChar ch);
// Ends the path with a separator unless it already ends in "/" or "\".
void AddBackslash(QString& path);
// The folder whose entries start at log-on, ending in a separator.
QString GetShellFolder(const Autostart& autostart);

// Coding menu index <-> font character set code.
int CodingToCharset(int coding, bool winNT = true);
int CharsetToCoding(int charset);

// Makes typed text safe inside a Like pattern: cut at the first "]" and the
// first double quote, then bracket "[", "*", "?" and "#".
QString EscapeLikePattern(const QString& text);
// Keeps the first line and removes the characters a file name cannot hold.
// Changes the argument and returns it.
QString CleanFileName(QString& text);
