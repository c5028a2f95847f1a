#include "tests/fakes/FakeMessageBoxes.h"

MessageBoxes::Answer FakeMessageBoxes::show(const QString& text, Icon icon, Buttons buttons,
                                            const QString& title,
                                            std::optional<Answer> defaultAnswer)
{
    shown.append({text, icon, buttons, title, defaultAnswer});
    if (!answers.isEmpty())
        return answers.dequeue();
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    }
    return Answer::Ok;
}
