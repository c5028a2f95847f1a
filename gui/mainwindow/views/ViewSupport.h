#pragma once

#include <QAbstractButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>

// Gives a new widget its objectName, the control's stable name that tests,
// the accessibility tree and the READMEs use.
template <typename W> W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Every caption of a button goes through here, so that a screen reader never
// announces a caption the button no longer shows. `name` replaces the
// caption as the announced name where the caption alone is ambiguous within
// the window; it keeps the caption's words.
inline void setCaption(QAbstractButton* button, const QString& caption,
                       const QString& name = QString())
{
    button->setText(caption);
    button->setAccessibleName(name.isEmpty() ? caption : name);
}

// A rectangle in twips as pixels, at `tpp` twips per pixel.
inline QRect twipsToPixels(const QRect& twips, int tpp)
{
    return QRect(twips.x() / tpp, twips.y() / tpp, twips.width() / tpp, twips.height() / tpp);
}

// Twips per pixel of the screen a widget is on (15 at 96 DPI): the layout
// is kept in twips.
inline int twipsPerPixel(const QWidget* widget)
{
    const int dpi = widget->logicalDpiY();
    return dpi > 0 ? std::max(1, 1440 / dpi) : 15;
}

// A control's own enabled state, whatever its frame's (the editing panel is
// disabled in the test view).
inline bool ownEnabled(const QWidget* widget)
{
    return widget->isEnabledTo(widget->parentWidget());
}
