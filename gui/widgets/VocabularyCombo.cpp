#include "gui/widgets/VocabularyCombo.h"

#include <QFocusEvent>
#include <QWheelEvent>

VocabularyCombo::VocabularyCombo(QWidget* parent) : QComboBox(parent)
{
    // The wheel does not give the focus.
    setFocusPolicy(Qt::StrongFocus);
}

void VocabularyCombo::showPopup()
{
    Q_EMIT droppedDown();
    QComboBox::showPopup();
}

void VocabularyCombo::hidePopup()
{
    QComboBox::hidePopup();
    Q_EMIT closedUp();
}

void VocabularyCombo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    Q_EMIT gotFocus();
}

void VocabularyCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The list taking the focus while it is open is no leaving.
    if (event->reason() != Qt::PopupFocusReason)
        Q_EMIT lostFocus();
}

void VocabularyCombo::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
