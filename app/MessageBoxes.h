#pragma once

#include <QString>

// Every message box of the program goes through this interface, so that the
// logic layers stay free of widgets and tests can answer boxes in advance.
class MessageBoxes
{
public:
    enum class Icon { None, Information, Question, Warning, Critical };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~MessageBoxes() = default;
    // An empty title means the default title, the application title.
    virtual Answer show(const QString& text, Icon icon, Buttons buttons = Buttons::Ok,
                        const QString& title = QString()) = 0;
};
