#include "gui/widgets/FieldToolStrip.h"

#include <QPainter>

void FieldToolStrip::paintEvent(QPaintEvent*)
{
    // A sunken outer edge: shadow on the left and top, light at the bottom.
    QPainter painter(this);
    const QRect r = rect();
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.drawLine(r.topLeft(), r.topRight());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.bottomLeft() + QPoint(1, 0), r.bottomRight());
}
