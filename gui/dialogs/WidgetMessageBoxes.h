#pragma once

#include "gui/dialogs/MessageBoxes.h"

#include <QPointer>

class QWidget;
class Texts;

// Message boxes as QMessageBox, titled "Verbarium" unless told otherwise,
// owned by the main window when it is shown, with their buttons captioned
// in the interface language (Qt's own captions follow the system's).
class WidgetMessageBoxes : public MessageBoxes
{
public:
    explicit WidgetMessageBoxes(const Texts& texts) : m_texts(texts) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    Answer show(const QString& text, Icon icon, Buttons buttons, const QString& title,
                std::optional<Answer> defaultAnswer) override;

private:
    const Texts& m_texts;
    QPointer<QWidget> m_owner;
};
