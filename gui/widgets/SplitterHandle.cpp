#include "gui/widgets/SplitterHandle.h"

#include <QMouseEvent>

SplitterHandle::SplitterHandle(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation)
{
    setCursor(orientation == Qt::Horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void SplitterHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    const QPoint p = event->position().toPoint();
    m_grab = m_orientation == Qt::Horizontal ? p.y() : p.x();
}

void SplitterHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint p = event->position().toPoint();
    const int along = m_orientation == Qt::Horizontal ? p.y() : p.x();
    // The handle moves with the drag, so the offset is taken from the grab
    // point each time.
    if (along != m_grab)
        Q_EMIT dragged((along - m_grab) * m_tpp + 15);
}

void SplitterHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}
