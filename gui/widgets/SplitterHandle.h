#pragma once

#include <QWidget>

// A splitter of the word area: reports a left-button drag as the pointer's
// offset from where it was pressed, in twips plus 15, the form the layout's
// splitter moves take (15 = no movement).
class SplitterHandle : public QWidget
{
    Q_OBJECT
public:
    SplitterHandle(Qt::Orientation orientation, QWidget* parent);
    void setTwipsPerPixel(int tpp) { m_tpp = tpp; }

Q_SIGNALS:
    void dragged(int offsetTwips);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::Orientation m_orientation;
    int m_tpp = 15;
    bool m_dragging = false;
    int m_grab = 0;
};
