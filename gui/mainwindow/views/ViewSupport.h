#pragma once

#include <QRect>
#include <QString>

// Gives a new widget its objectName, the control's stable name that tests,
// the accessibility tree and the READMEs use.
template <typename W> W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A rectangle in twips as pixels, at `tpp` twips per pixel.
inline QRect twipsToPixels(const QRect& twips, int tpp)
{
    return QRect(twips.x() / tpp, twips.y() / tpp, twips.width() / tpp, twips.height() / tpp);
}
