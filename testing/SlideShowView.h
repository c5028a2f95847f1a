#pragma once

#include <QString>

// What the slide show asks of the window. The window implements it with
// the word fields and the word choice; the slide show decides when.
class SlideShowView
{
public:
    virtual ~SlideShowView() = default;

    // Both sides of the shown word are visible (the answer is shown).
    virtual bool isAnswerShown() const = 0;
    // The text of the side shown with the question: the original when it is
    // visible, else the translation.
    virtual QString questionText() const = 0;
    // The other side's text, hidden until the answer is shown.
    virtual QString answerText() const = 0;
    // Empties the visible typing box and shows both sides.
    virtual void revealAnswer() = 0;
    // Moves to the next word as the test chooses it and asks one side;
    // returns the id of the word shown.
    virtual qint32 showNextWord() = 0;
    // Shows the word `id` again and asks one side; returns the id of the word
    // shown, another one when `id` is no longer in the vocabulary.
    virtual qint32 showWordAgain(qint32 id) = 0;
    // A word the slide show had spoken is still being said; the show then
    // waits for SlideShow::speechEnded() before its next step.
    virtual bool isSpeaking() const { return false; }
};
