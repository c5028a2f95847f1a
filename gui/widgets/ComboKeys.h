#pragma once

class QComboBox;

// With the extended interface the Down and Up keys open a combo box's list
// instead of stepping to the next or previous item.
void setComboExtendedUi(QComboBox* combo, bool flag);
bool comboExtendedUi(const QComboBox* combo);
