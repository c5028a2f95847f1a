#pragma once

#include <QList>

class QComboBox;
class QWidget;

// The shared procedures that work on widgets.

// With the extended interface the Down and Up keys open a combo box's list
// instead of stepping to the next or previous item.
void setComboExtendedUi(QComboBox* combo, bool flag);
bool comboExtendedUi(const QComboBox* combo);

// Gives each widget a font that covers the script of the character set,
// keeping its size and style; a font that covers it already stays. False,
// and no font changed, when no installed font covers the script.
bool applyFieldCharset(int charset, const QList<QWidget*>& widgets);
