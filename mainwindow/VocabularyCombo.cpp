#include "mainwindow/VocabularyCombo.h"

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
