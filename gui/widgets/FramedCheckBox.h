#pragma once

#include <QCheckBox>

// A check box without a caption that frames itself while it has the focus:
// styles draw the focus frame around a caption, which this box lacks, so
// the user would not see where the focus is.
class FramedCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};
