#pragma once

#include <QFontDatabase>
#include <QList>
#include <QString>

class QWidget;

// The installed face a field shows for its stored face `stored` in
// `script`: the stored face when it is installed and covers the script,
// else the face fontconfig puts in its place, else the desktop's default
// face, else the first face of the script, whichever covers it first.
QString shownFace(const QString& stored, QFontDatabase::WritingSystem script);

// Gives each widget a font that shows the script of the character set,
// keeping its size and style. A face that is not installed stays the first
// family, so that its name is kept, with the face shown in its place after
// it; an installed face without the script is replaced by the face shown.
// False, and no font changed, when no installed font covers the script.
bool applyFieldCharset(int charset, const QList<QWidget*>& widgets);
