#pragma once

#include <QComboBox>

// A combo box that reports its list dropping down and closing up, which the
// vocabulary lists need to undo a choice abandoned with Escape or a click
// elsewhere, and its gaining and losing the focus. The wheel moves the list
// only while it has the focus: a scroll over the window never switches
// vocabularies. A screen reader announces it by its accessible name, its
// entry being its value.
class VocabularyCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit VocabularyCombo(QWidget* parent = nullptr);

    // Adds a name to the list, sorted without regard to letter case; the
    // typed text of an editable list stays.
    void addSorted(const QString& name);

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    void droppedDown();
    void closedUp();
    void gotFocus();
    void lostFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
