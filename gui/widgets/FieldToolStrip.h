#pragma once

#include <QWidget>

// The tools strip at the left of a word field: a sunken one-pixel edge on
// its left, top and bottom sides; the right side touches the field and
// stays plain.
class FieldToolStrip : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
