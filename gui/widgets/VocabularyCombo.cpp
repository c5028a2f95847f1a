#include "gui/widgets/VocabularyCombo.h"

#include <QFocusEvent>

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
