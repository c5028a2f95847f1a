#pragma once

#include <QString>

// The judgement of one typed answer (the Check button).
struct AnswerCheck
{
    enum class Verdict
    {
        Right,
        Wrong,
        Empty
    };

    // typedAnswer: the typed text without its leading and trailing spaces.
    QString typedAnswer;
    // matchPosition: 1-based position of typedAnswer in the trimmed correct
    // text, 0 when it does not occur or nothing was typed.
    int matchPosition = 0;

    Verdict verdict() const
    {
        if (typedAnswer.isEmpty())
            return Verdict::Empty;
        return matchPosition > 0 ? Verdict::Right : Verdict::Wrong;
    }
    // The part of the revealed field to select: the match after a right
    // answer, nothing (length 0) otherwise; the field then keeps this caret
    // when the check enters it.
    int selectionStart() const { return matchPosition > 0 ? matchPosition - 1 : 0; }
    int selectionLength() const { return matchPosition > 0 ? int(typedAnswer.size()) : 0; }
};

// The text a word field shows for a stored word: what an answer is judged
// against and where the check selects the match. CR LF, CR, U+2028 and
// U+2029 become LF and a no-break space a space, as a plain text field
// turns them; NUL becomes its symbol U+2400, so that the text goes on.
QString shownText(const QString& stored);

// Trims spaces (only U+0020) at both ends, as the answer rule compares.
QString trimSpaces(const QString& text);

// Right when the trimmed typed text occurs in the trimmed correct text,
// letter case exact: for "to go, to walk" the answers "go" and "to walk" are
// right, "Go" is wrong. An empty answer is neither right nor wrong.
AnswerCheck checkAnswer(const QString& typed, const QString& correct);

// checked: answers judged in one showing of the window. With
// SetFocus on, the AfterWordsCount-th and every later check moves the focus
// to the Hide button.
class CheckedWords
{
public:
    // Counts one check; true when the focus goes to the Hide button.
    bool count(qint16 setFocus, qint16 afterWordsCount);
    // On "Hide" and on every return to the test view.
    void reset() { m_count = 0; }
    qint16 checked() const { return m_count; }

private:
    qint16 m_count = 0;
};
