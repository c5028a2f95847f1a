#pragma once

#include <QString>

#include <optional>

// Every message box of the program goes through this interface, so that the
// logic layers stay free of widgets and tests can answer boxes in advance.
class MessageBoxes
{
public:
    enum class Icon
    {
        None,
        Information,
        Question,
        Warning,
        Critical
    };
    enum class Buttons
    {
        Ok,
        OkCancel,
        YesNo,
        YesNoCancel
    };
    enum class Answer
    {
        Ok,
        Cancel,
        Yes,
        No
    };

    virtual ~MessageBoxes() = default;
    // An empty title means the default title, the application title. Without
    // a default answer the first button is the default.
    virtual Answer show(const QString& text, Icon icon, Buttons buttons = Buttons::Ok,
                        const QString& title = QString(),
                        std::optional<Answer> defaultAnswer = std::nullopt) = 0;
};
