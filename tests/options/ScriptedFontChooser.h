#pragma once

#include "options/FontChooser.h"

#include <QList>
#include <QQueue>

// Answers the font and colour dialogs from queues set up by the test (an
// empty queue or a none answer: cancelled) and records what each dialog
// was opened with.
class ScriptedFontChooser : public FontChooser
{
public:
    std::optional<ChosenFont> chooseFont(QWidget*, const ChosenFont& initial) override
    {
        fontsOffered.append(initial);
        return fonts.isEmpty() ? std::nullopt : fonts.dequeue();
    }
    std::optional<QColor> chooseColor(QWidget*, const QColor& initial) override
    {
        coloursOffered.append(initial);
        return colours.isEmpty() ? std::nullopt : colours.dequeue();
    }

    QQueue<std::optional<ChosenFont>> fonts;
    QQueue<std::optional<QColor>> colours;
    QList<ChosenFont> fontsOffered;
    QList<QColor> coloursOffered;
};
