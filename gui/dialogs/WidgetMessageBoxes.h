#pragma once

#include "gui/dialogs/MessageBoxes.h"

#include <QPointer>

class QWidget;

// Message boxes as QMessageBox, titled "Verbarium" unless told otherwise,
// owned by the main window when it is shown.
class WidgetMessageBoxes : public MessageBoxes
{
public:
    void setOwner(QWidget* owner) { m_owner = owner; }
    Answer show(const QString& text, Icon icon, Buttons buttons, const QString& title,
                std::optional<Answer> defaultAnswer) override;

private:
    QPointer<QWidget> m_owner;
};
