#pragma once

#include "gui/dialogs/MessageBoxes.h"

#include <QList>
#include <QQueue>

// Records every box and answers from a queue set up by the test; with the
// queue empty it answers the first button (Ok, or Yes).
class FakeMessageBoxes : public MessageBoxes
{
public:
    struct Shown
    {
        QString text;
        Icon icon;
        Buttons buttons;
        QString title;
        std::optional<Answer> defaultAnswer;
    };

    Answer show(const QString& text, Icon icon, Buttons buttons, const QString& title,
                std::optional<Answer> defaultAnswer) override;

    void setNextAnswer(Answer answer) { answers.enqueue(answer); }

    QList<Shown> shown;
    QQueue<Answer> answers;
};
