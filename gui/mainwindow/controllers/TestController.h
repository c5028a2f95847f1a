#pragma once

#include "testing/AnswerRule.h"
#include "testing/LearningMemory.h"
#include "testing/PopupCycle.h"
#include "testing/PopupView.h"
#include "testing/TestSet.h"
#include "testing/WordChoice.h"

#include <QObject>

#include <utility>

struct WindowParts;

// The popup test as the window shows it: the test set and the word choice,
// Check and Next on `cmdCheck` (the answer judged, a sound, the answer
// shown), marking words with `chkTest` (mouse, space, Insert), and the
// window's side of the popup cycle. While the learning memory is on, each
// judged answer is recorded with the time from the question to Check.
class TestController : public QObject, public PopupView
{
    Q_OBJECT
public:
    // Counts and builds the test set before the window has views; the
    // popup cycle shows itself in `tray`.
    TestController(WindowParts& parts, PopupTray& tray);
    // Check, the mark box and the keys of the views just built.
    void attachViews();

    PopupCycle& cycle() { return m_cycle; }
    TestSet& testSet() { return m_testSet; }

    // Counting starts with the program; an empty vocabulary stops it again.
    void start();
    // The popup at once: "Show", a tray click, "Next".
    void popUpNow();
    // After leaving the editing view: a test word at once; the shown word
    // stays when it is tested.
    void showWordAfterEditing();
    // True when the rebuilt set is empty: testing has been switched off.
    bool rebuildTestSet();
    void afterWordSaved(qint32 id);
    void afterWordDeleted(qint32 id);
    void closeTestSet();
    // Answers judged since the window was shown; after AfterWordsCount the
    // focus goes to Hide.
    void resetCheckedWords() { m_checked.reset(); }
    // The window went back to the tray: the answers recorded meanwhile are
    // copied into the dictionary file.
    void settleAnswers();
    // A wrong or empty answer keeps its selection when the field is entered.
    // Taken by the entry into a field, which keeps the selection once.
    bool takeKeptSelection() { return std::exchange(m_keepSelection, false); }
    void allowSelectAll() { m_keepSelection = false; }
    // The next word as the test chooses it, then the side asked; the side
    // alone for the word shown (the slide show's kept words).
    void chooseWord();
    void chooseSide();
    // Check: the typed answer judged and the answer shown.
    void checkTypedAnswer();
    // Next: the next word at once.
    void nextWord();

    // PopupView
    bool isWindowVisible() const override;
    bool showTestWord(bool newWord) override;
    void playPopupSound() override;
    void focusAnswer() override;

Q_SIGNALS:
    // A test word popped up (or came with Next): `questionField` is the side
    // shown (0 original, 1 translation).
    void wordPoppedUp(int questionField);
    // Check showed the answer of the word asked with `questionField`.
    void answerRevealed(int questionField);
    // A learned word left the vocabulary for the target one: it was at
    // `position` with `id`.
    void learnedWordMoved(int position, qint32 id);
    // A judged answer was recorded in the dictionary.
    void answerRecorded();
    // The word fields to show: the asked side alone, or both with the
    // answer (their twins show the other side).
    void sidesRequested(bool original, bool translation);
    // A popup found the vocabulary empty: the message instead of a word,
    // nothing to move.
    void noWordToAsk();

private:
    // The marks a rebuild left to clear, a step at a time.
    void clearMarksInSteps();
    void check();
    // The current record's original or translation as stored.
    QString storedWord(bool original) const;
    // A word right LearnedAfter times in a row moves to the target
    // vocabulary (MoveLearned) when the next word is asked, by the rule of
    // the move-to-target button; one that cannot move stays (logged).
    void moveLearnedWord();
    // Whether judged answers are recorded: the history or an option that
    // works from it is on.
    bool recordsAnswers() const;
    void recordAnswer(AnswerSide side, AnswerCheck::Verdict verdict);
    // Seconds on a steady clock, for the time an answer took.
    double steadySeconds() const;
    // Runs a step of Check or Next; an engine failure is shown.
    template <typename Step> void reportingFailure(Step step);
    void toggleMark();
    void markChanged();
    void storeMark();
    // Count mode by memory: the words most at risk marked for the rebuild;
    // false when they are the set already (or cannot be read).
    bool fillSetByMemory();
    // Answered, not waiting to come back, and recalled above the retention.
    bool isRemembered(qint64 wordId, qint64 now);
    // WhichWords and WordsCount as the test set left them.
    void takeCounting(const TestSet::Counting& counting);

    WindowParts& m_parts;
    PopupTray& m_tray;
    TestSet m_testSet;
    WordChoice m_choice;
    PopupCycle m_cycle;
    // The mark before the user changed it.
    bool m_markedBefore = false;
    CheckedWords m_checked;
    bool m_keepSelection = false;
    bool m_clearingMarks = false;
    AnswerRecorder m_recorder;
    // When the word being answered was asked (steadySeconds()).
    double m_askedAt = 0;
    // The word found learned at the last Check, moved at the next question.
    qint64 m_learnedId = -1;
};
