/*
 * Runs the test side of the main window: which word pops up and which side is asked, the check of
 * a typed answer, and each word's test mark. m_cycle, built with this controller and the tray,
 * times the popups. The PopupView methods below show the word, play the popup sound and move the
 * focus to the answer. m_testSet keeps which words are tested and returns counting changes, and
 * takeCounting writes those into the settings. m_choice picks the next word, by memory order or
 * otherwise, and its side. check grades an answer, shows both sides and, when answers are kept,
 * records it. A word found learned is moved to the target vocabulary at the next new popup.
 */
#include "gui/mainwindow/controllers/TestController.h"

#include "core/AppSettings.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "gui/GuiLog.h"
#include "gui/SoundEffects.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/models/CheckAction.h"
#include "gui/widgets/Guards.h"
#include "gui/widgets/VocabularyCombo.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/WordTransfer.h"
#include "testing/AnswerRule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <utility>

namespace {
// Sees every key of the window before the focused control does.
class KeyPreview : public QObject
{
public:
    // The filter is installed on the whole application, so every key passes here before its widget
    // sees it. The object is parented to the window and goes with it.
    KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler)
        : QObject(window), m_window(window), m_handler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Keys for widgets in other top-level windows, such as dialogs, pass untouched.
        if (!widget || widget->window() != m_window)
            return false;
        // A handler returning true swallows the key, and the focused control never receives it.
        return m_handler(static_cast<QKeyEvent*>(event));
    }

private:
    QWidget* m_window;
    std::function<bool(QKeyEvent*)> m_handler;
};

// The caret a check hid comes back when the user clicks into the field or
// leaves it.
class CaretReturns : public QObject
{
public:
    // Mouse presses land on the viewport while focus events come to the field itself, so both are
    // watched.
    explicit CaretReturns(QPlainTextEdit* field) : QObject(field), m_field(field)
    {
        field->installEventFilter(this);
        field->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonPress)
            m_field->setCursorWidth(1);
        // The filter never consumes an event; it only restores the caret's width.
        return false;
    }

private:
    QPlainTextEdit* m_field;
};

} // namespace

// 24 is the same fallback interval that start uses for an unset SecTimes.
TestController::TestController(WindowParts& parts, PopupTray& tray)
    : QObject(&parts.window), m_parts(parts), m_tray(tray), m_testSet(parts.services.random),
      m_choice(parts.services.random), m_cycle(parts.services.timer, *this, tray, 24)
{
}

void TestController::attachViews()
{
    WindowParts& parts = m_parts;
    // A click and the space bar toggle the box; both come here once the
    // value changed, so the value before is the opposite one.
    QCheckBox* mark = parts.words->markBox();
    // `clicked` arrives with the new state, so the state before is its opposite.
    connect(mark, &QCheckBox::clicked, this, [this](bool checked) {
        m_markedBefore = !checked;
        markChanged();
    });
    for (int i : {0, 1})
        new CaretReturns(parts.words->field(i));
    // Insert toggles the mark in both views; Shift+Insert pastes.
    new KeyPreview(&parts.window, [this](QKeyEvent* key) {
        // Only the release of a plain Insert toggles the mark. The press, any auto-repeat and
        // Shift+Insert all pass through, and so does every key while the box is disabled.
        if (key->type() != QEvent::KeyRelease || key->key() != Qt::Key_Insert ||
            key->isAutoRepeat() || key->modifiers() != Qt::NoModifier ||
            !m_parts.words->markBox()->isEnabled())
            return false;
        toggleMark();
        return true;
    });
}

void TestController::start()
{
    const qint32 secTimes = m_parts.services.settings.values().SecTimes;
    // A zero or negative SecTimes falls back to 24.
    m_cycle.setSecTimes(secTimes > 0 ? secTimes : 24);
    m_cycle.startCounting();
}

void TestController::popUpNow()
{
    m_cycle.popUpNow();
}

void TestController::showWordAfterEditing()
{
    // After editing, a new word is drawn only when WhichWords is nonzero and the edited word is
    // unticked; otherwise the same word comes back. The flag is then set to true again for the
    // popups that follow.
    m_cycle.setNewWordOnPopup(m_parts.services.settings.values().WhichWords != 0 &&
                              !m_parts.words->markBox()->isChecked());
    popUpNow();
    m_cycle.setNewWordOnPopup(true);
}

bool TestController::rebuildTestSet()
{
    Settings& settings = m_parts.services.settings;
    // The memory order's state is reset before each rebuild. In count mode (WhichWords 2) with
    // memory order on, the set is marked by memory first, and the rebuild keeps those marks.
    m_choice.memoryOrder().reset();
    if (settings.values().MemoryOrder != 0 && settings.values().WhichWords == 2)
        fillSetByMemory();
    const TestSet::Rebuilt rebuilt =
        m_testSet.rebuild(m_parts.data, settings.values(), m_parts.state.recordCount());
    clearMarksInSteps();
    takeCounting(rebuilt.counting);
    // When no word is left to test, popups stop.
    if (rebuilt.noTestWords)
        m_cycle.switchOff();
    return rebuilt.noTestWords;
}

void TestController::clearMarksInSteps()
{
    // Only one chain of steps runs at a time; the flag is set while a step is pending.
    if (!m_testSet.clearingMarks() || m_clearingMarks)
        return;
    // One step per turn of the event loop: the program answers in between.
    m_clearingMarks = true;
    QTimer::singleShot(0, this, [this] {
        m_clearingMarks = false;
        // A true result means marks remain, so another step is queued behind the events waiting
        // now.
        if (m_testSet.clearSomeMarks()) {
            clearMarksInSteps();
            return;
        }
        // The shown record is read again, with its tick as the file now has
        // it, only while nothing is typed into the window: reading it again
        // would replace what the fields hold.
        Recordset* vocabulary = m_parts.data.recordset();
        // The reread happens only while the window is hidden, no edit is under way and a record is
        // current (position 0 or more). Setting the bookmark to itself rereads that record.
        if (vocabulary && !m_parts.window.isVisible() && !m_parts.state.isEditing() &&
            vocabulary->editMode() == Recordset::EditNone && vocabulary->absolutePosition() >= 0) {
            try {
                vocabulary->setBookmark(vocabulary->bookmark());
            } catch (const EngineError& e) {
                qCInfo(lcWindow) << "the shown record keeps its tick:" << e.text();
            }
        }
    });
}

void TestController::chooseWord()
{
    const SettingsRecord& settings = m_parts.services.settings.values();
    Database* db = m_parts.data.database();
    // Memory order needs both the recordset and the database; without a database, the plain choice
    // is used instead.
    if (Recordset* rs = m_parts.data.recordset(); rs && db && settings.MemoryOrder != 0) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const std::optional<qint64> id =
            m_choice.chooseByMemory(*db, *rs, m_testSet, settings, now);
        // The lowest recall of the count mode's set is above the retention:
        // every word of it is remembered, and the set is filled anew with the
        // words now at risk.
        if (id && settings.WhichWords == 2 && isRemembered(*id, now) && fillSetByMemory()) {
            takeCounting(
                m_testSet.rebuild(m_parts.data, settings, m_parts.state.recordCount()).counting);
            clearMarksInSteps();
            // The settings are read again because takeCounting has just changed them.
            m_choice.chooseByMemory(*db, *rs, m_testSet, m_parts.services.settings.values(), now);
        }
    } else if (rs) {
        try {
            m_choice.chooseWord(*rs, m_testSet, settings, m_parts.state.recordCount());
        } catch (const std::exception& e) {
            // The side is still chosen for whatever record is current.
            qCInfo(lcWindow) << "word choice skipped:" << e.what();
        }
    }
    // The side is chosen in every branch, even after a failed or skipped choice.
    chooseSide();
}

bool TestController::fillSetByMemory()
{
    Database* db = m_parts.data.database();
    Recordset* rs = m_parts.data.recordset();
    if (!db || !rs)
        return false;
    // Marked here, the count mode's rebuild keeps them.
    try {
        // The retention setting is a percentage turned into a fraction, as in the statistics.
        m_choice.memoryOrder().setDesiredRetention(
            m_parts.services.settings.values().DesiredRetention / 100.0);
        const int count = m_parts.services.settings.values().WordsCount;
        QList<qint64> ids = m_choice.memoryOrder().fillSet(*db, rs->name(), count,
                                                           QDateTime::currentMSecsSinceEpoch());
        const QList<qint32> before = m_testSet.ids(QStringLiteral("TestWords"));
        // A word answered wrong stays until it has come back.
        for (qint64 waiting : m_choice.memoryOrder().waitingWords()) {
            if (ids.contains(waiting) || !before.contains(qint32(waiting)))
                continue;
            // The isEmpty guard covers a count of 0, where an empty list would otherwise have its
            // last word removed.
            if (ids.size() >= count && !ids.isEmpty())
                ids.removeLast();
            ids.prepend(waiting);
        }
        // The lists are compared as sets, so a change of order alone writes nothing and returns
        // false.
        if (QSet<qint64>(ids.cbegin(), ids.cend()) == QSet<qint64>(before.cbegin(), before.cend()))
            return false;
        // The data object's signals stay blocked while the marks are written.
        const QSignalBlocker quiet(&m_parts.data);
        MemoryOrder::markSet(*db, *rs, ids);
        return true;
    } catch (const EngineError& e) {
        qCInfo(lcWindow) << "test set not filled by memory:" << e.text();
        return false;
    }
}

bool TestController::isRemembered(qint64 wordId, qint64 now)
{
    Database* db = m_parts.data.database();
    Recordset* rs = m_parts.data.recordset();
    const MemoryOrder& order = m_choice.memoryOrder();
    // A word still waiting after a wrong answer never counts as remembered.
    if (!db || !rs || order.isWaiting(wordId))
        return false;
    try {
        const std::optional<double> recall = order.recall(*db, rs->name(), wordId, now);
        // A word with no recall value counts as not remembered.
        return recall && *recall >= order.desiredRetention();
    } catch (const EngineError& e) {
        qCInfo(lcWindow) << "recall not read:" << e.text();
        return false;
    }
}

void TestController::chooseSide()
{
    // No value means the side stays as it is. Otherwise exactly one side is requested shown.
    if (const std::optional<bool> original = m_choice.chooseSide(
            m_parts.services.settings.values().TestWords, m_parts.state.recordCount()))
        Q_EMIT sidesRequested(*original, !*original);
}

void TestController::takeCounting(const TestSet::Counting& counting)
{
    // The counting changes reach the stored settings through Settings::change.
    m_parts.services.settings.change([&counting](SettingsRecord& s) { counting.applyTo(s); });
}

void TestController::closeTestSet()
{
    m_testSet.close();
}

void TestController::afterWordSaved(qint32 id)
{
    // The saved record is current again: the box and `test` show what was
    // saved.
    bool testField = false;
    if (Recordset* rs = m_parts.data.recordset())
        skipOnError([&] { testField = rs->value(QStringLiteral("test")).toBool(); });
    const bool ticked = m_parts.words->markBox()->isChecked();
    skipOnError([&] {
        takeCounting(
            m_testSet.wordSaved(id, ticked, testField, m_parts.services.settings.values()));
    });
}

void TestController::afterWordDeleted(qint32 id)
{
    bool off = false;
    // A failure leaves `off` false, so popups go on.
    skipOnError(
        [&] { off = m_testSet.wordDeleted(m_parts.data, id, m_parts.services.settings.values()); });
    if (off)
        m_cycle.switchOff();
}

template <typename Step> void TestController::reportingFailure(Step step)
{
    // Only EngineError is caught and shown in a critical box; any other exception passes on to the
    // caller.
    try {
        step();
    } catch (const EngineError& e) {
        m_parts.services.messages.show(e.text(), MessageBoxes::Icon::Critical,
                                       MessageBoxes::Buttons::Ok, QStringLiteral("cmdCheck_Click"));
    }
}

void TestController::checkTypedAnswer()
{
    reportingFailure([this] { check(); });
}

void TestController::nextWord()
{
    reportingFailure([this] {
        // The button returns to Check before the next word pops up.
        m_parts.checkAction.setAction(CheckAction::Check);
        popUpNow();
    });
}

void TestController::check()
{
    WordArea& words = *m_parts.words;
    const SettingsRecord& settings = m_parts.services.settings.values();
    const bool asksOriginal = words.asksOriginal();
    // Judged against the stored word as its field shows it.
    const AnswerCheck answer =
        checkAnswer(words.typedAnswer(), shownText(storedWord(asksOriginal)));
    switch (answer.verdict()) {
    case AnswerCheck::Verdict::Right:
        playSoundEffect(m_parts.services.sound, settings,
                        Paths::effectSound(QStringLiteral("correct.wav")));
        break;
    case AnswerCheck::Verdict::Wrong:
        playSoundEffect(m_parts.services.sound, settings,
                        Paths::effectSound(QStringLiteral("bad.wav")));
        break;
    case AnswerCheck::Verdict::Empty:
        break;
    }
    // The question field is taken before sidesRequested shows both fields: a hidden original means
    // the translation was asked.
    const int questionField = words.field(0)->isHidden() ? 1 : 0;
    words.answerBox()->clear();
    // Both sides are shown for the reveal, and answerRevealed reports which one held the question.
    Q_EMIT sidesRequested(true, true);
    Q_EMIT answerRevealed(questionField);
    // The check's own entry into the answer keeps the caret after a wrong or
    // empty answer; the flag is set before the focus moves and gone after
    // it, so the next entry from the keyboard selects the whole field.
    m_keepSelection = answer.verdict() != AnswerCheck::Verdict::Right;
    words.focusWord(asksOriginal);
    m_keepSelection = false;
    // Its caret stays hidden until the next word.
    words.selectRevealed(asksOriginal, answer.selectionStart(), answer.selectionLength());
    m_parts.checkAction.setAction(CheckAction::Next);
    // Focus moves to Minimize when m_checked's count, driven by SetFocus and AfterWordsCount, says
    // so.
    if (m_checked.count(settings.SetFocus, settings.AfterWordsCount))
        m_parts.buttons->minimize()->setFocus();
    // Answers are recorded when any of KeepHistory, MemoryOrder or MoveLearned is on.
    if (recordsAnswers())
        recordAnswer(asksOriginal ? AnswerSide::Original : AnswerSide::Translation,
                     answer.verdict());
}

QString TestController::storedWord(bool original) const
{
    const Recordset* rs = m_parts.data.recordset();
    const QVariant stored =
        rs ? rs->value(original ? QStringLiteral("original") : QStringLiteral("translation"))
           : QVariant();
    // A null field reads as an empty string.
    return stored.isValid() ? stored.toString() : QString();
}

void TestController::settleAnswers()
{
    if (Database* db = m_parts.data.database())
        AnswerRecorder::settle(*db);
}

bool TestController::recordsAnswers() const
{
    const SettingsRecord& s = m_parts.services.settings.values();
    return s.KeepHistory != 0 || s.MemoryOrder != 0 || s.MoveLearned != 0;
}

double TestController::steadySeconds() const
{
    // An injected clock is used when one is set; otherwise the steady clock, which does not jump
    // when the wall clock is changed. m_askedAt comes from the same source.
    if (m_parts.services.clock)
        return m_parts.services.clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void TestController::recordAnswer(AnswerSide side, AnswerCheck::Verdict verdict)
{
    Database* db = m_parts.data.database();
    Recordset* rs = m_parts.data.recordset();
    if (!db || !rs)
        return;
    Answer answer;
    try {
        answer.wordId = rs->value(QStringLiteral("id")).toLongLong();
    } catch (const EngineError& e) {
        qCInfo(lcWindow) << "answer not recorded:" << e.text();
        return;
    }
    answer.vocabulary = m_parts.data.recordSource();
    answer.side = side;
    switch (verdict) {
    case AnswerCheck::Verdict::Right:
        answer.result = AnswerResult::Right;
        break;
    case AnswerCheck::Verdict::Wrong:
        answer.result = AnswerResult::Wrong;
        break;
    case AnswerCheck::Verdict::Empty:
        answer.result = AnswerResult::Empty;
        break;
    }
    answer.answeredAt = QDateTime::currentMSecsSinceEpoch();
    // Seconds are rounded to milliseconds and clamped at 0. Asked at 10.0 and answered at 12.3456,
    // the value is 2345.6 + 0.5, cut to 2346.
    answer.durationMs = std::max<qint64>(0, qint64((steadySeconds() - m_askedAt) * 1000.0 + 0.5));
    // A refusal (a full disk, a read-only file) is logged by the recorder;
    // the learner goes on undisturbed.
    const std::optional<WordMemory> recorded = m_recorder.record(*db, answer);
    // The memory order hears of the answer even when the recorder wrote nothing.
    m_choice.memoryOrder().answered(answer.wordId, answer.result);
    if (recorded)
        Q_EMIT answerRecorded();
    const SettingsRecord& settings = m_parts.services.settings.values();
    // Reset at every answer, so only the latest right answer can leave a word to move.
    m_learnedId = -1;
    if (!recorded || settings.MoveLearned == 0 || answer.result != AnswerResult::Right)
        return;
    try {
        // A LearnedAfter of 0 or less counts as 1. With 3, the third right answer in a row marks
        // the word learned.
        const int k = std::max<int>(1, settings.LearnedAfter);
        if (AnswerHistory(*db).rightInARow(answer.vocabulary, answer.wordId, k) >= k)
            m_learnedId = answer.wordId;
    } catch (const EngineError& e) {
        qCInfo(lcWindow) << "learned word not looked for:" << e.text();
    }
}

void TestController::moveLearnedWord()
{
    // The id is taken once: whatever happens below, no move is tried again until another right
    // answer sets it.
    const qint64 id = std::exchange(m_learnedId, -1);
    Database* db = m_parts.data.database();
    Recordset* rs = m_parts.data.recordset();
    const QString target = m_parts.vocabulary.target();
    // Nothing moves when there is no target, or when the target is the current vocabulary,
    // compared without regard to case.
    if (id < 0 || !db || !rs || m_parts.services.settings.values().MoveLearned == 0 ||
        target.isEmpty() || target.compare(rs->name(), Qt::CaseInsensitive) == 0)
        return;
    int position = 0;
    try {
        // findId makes the learned word the current record, and that record is the one moveWord
        // moves.
        rs->findId(id);
        // Moved or deleted meanwhile.
        if (rs->noMatch())
            return;
        // The word's position before the move is sent with learnedWordMoved, clamped to 0 or more.
        position = std::max(rs->absolutePosition(), 0);
    } catch (const EngineError& e) {
        qCInfo(lcWindow) << "learned word not moved:" << e.text();
        return;
    }
    const TransferResult moved = WordTransfer(*db).moveWord(*rs, target);
    if (moved.outcome() != TransferResult::Done) {
        // The target holds its original, or the file refused: the word
        // stays and moves at a later right answer.
        qCInfo(lcWindow) << "learned word" << id << "stays in" << rs->name() << "-"
                         << (moved.error() ? moved.error()->text()
                                           : QStringLiteral("its original is in ") + target);
        return;
    }
    Q_EMIT learnedWordMoved(position, qint32(id));
}

void TestController::toggleMark()
{
    QCheckBox* mark = m_parts.words->markBox();
    // setChecked does not emit `clicked`, so markChanged is called here directly with the state
    // before.
    m_markedBefore = mark->isChecked();
    mark->setChecked(!m_markedBefore);
    markChanged();
}

void TestController::markChanged()
{
    QCheckBox* mark = m_parts.words->markBox();
    const bool ticked = mark->isChecked();
    // Nothing is done unless the tick really changed.
    if (ticked == m_markedBefore)
        return;
    Recordset* rs = m_parts.data.recordset();
    // A word being added joins the set when it is saved.
    if (!rs || m_parts.state.isAddingNew())
        return;
    qint32 id = 0;
    try {
        id = rs->value(QStringLiteral("id")).toInt();
    } catch (const EngineError& e) {
        qCInfo(lcWindow) << "marking skipped:" << e.text();
        return;
    }
    // markWord gets the old mark as 0 or 1 and a callback that asks the user a yes or no question;
    // the answer decides the marking.
    const TestSet::Marking marking = m_testSet.markWord(
        id, ticked, m_markedBefore ? 1 : 0, m_parts.services.settings.values(), [this] {
            return m_parts.services.messages.show(
                       m_parts.text(TextId::OnlyChosenQuestion), MessageBoxes::Icon::Question,
                       MessageBoxes::Buttons::YesNo) == MessageBoxes::Answer::Yes;
        });
    takeCounting(marking.counting);
    switch (marking.mark) {
    case TestSet::Mark::Unchanged:
        return;
    case TestSet::Mark::Refused:
        // A refused mark unticks the box again and stores nothing.
        mark->setChecked(false);
        return;
    case TestSet::Mark::TestingBack:
        // Testing comes back: the cycle, the tray's disable command and the Check button are
        // enabled again.
        m_cycle.setEnabled(true);
        m_tray.setDisableCommandEnabled(true);
        m_parts.buttons->check()->setEnabled(true);
        break;
    case TestSet::Mark::TestingOff:
        m_cycle.switchOff();
        break;
    case TestSet::Mark::Marked:
    case TestSet::Mark::Unmarked:
        break;
    }
    // Marked, Unmarked, TestingBack and TestingOff reach here and are stored.
    storeMark();
}

void TestController::storeMark()
{
    // The tick is the record's: stored now unless the record is being
    // edited, whose save stores it.
    Recordset* rs = m_parts.data.recordset();
    // Reached only from markChanged after its null check. A record in edit mode keeps the tick for
    // its own save.
    if (rs->editMode() != Recordset::EditNone)
        return;
    const QSignalBlocker quiet(&m_parts.data);
    try {
        // edit and update write the current record, tick included. On failure cancelUpdate, itself
        // guarded, takes the record out of edit mode.
        rs->edit();
        rs->update();
    } catch (const EngineError& e) {
        qCWarning(lcWindow) << "mark not stored:" << e.text();
        skipOnError([rs] { rs->cancelUpdate(); });
    }
}

// --- PopupView ---------------------------------------------------------------

bool TestController::isWindowVisible() const
{
    // A minimized window counts as not visible.
    return m_parts.window.isVisible() && !m_parts.window.isMinimized();
}

bool TestController::showTestWord(bool newWord)
{
    // The first popup builds the window.
    m_parts.window.ensureBuilt();
    UpdatesGuard frozen(&m_parts.window);
    // Outside the test view nothing changes and true is returned.
    if (!m_parts.state.isTestView())
        return true;
    // The learned word is moved before the next word is chosen, so it is not asked again here.
    if (newWord)
        moveLearnedWord();
    WordArea& words = *m_parts.words;
    // In the test view, the three word fields are read-only.
    for (int i = 0; i < 3; ++i)
        words.field(i)->setReadOnly(true);
    const bool hasWords = m_parts.state.recordCount() != 0;
    QPushButton* check = m_parts.buttons->check();
    if (hasWords) {
        // DeleteTo is enabled only when the panel's deleteVocabulary is itself enabled.
        if (ownEnabled(m_parts.panel->deleteVocabulary()))
            m_parts.toolbars->action(QStringLiteral("DeleteTo"))->setEnabled(true);
        words.showWordTools();
        check->setEnabled(true);
    } else {
        // With no words, Check is disabled and the focus goes to the vocabulary list.
        Q_EMIT noWordToAsk();
        check->setEnabled(false);
        m_parts.toolbars->vocabularyList()->setFocus();
    }
    m_parts.panel->setEnabled(false);
    m_parts.window.setDefaultButton(check);
    // The caret hidden by the last check comes back with the next word.
    for (int i = 0; i < 2; ++i)
        words.field(i)->setCursorWidth(1);
    // A new popup draws a new word; otherwise the same word is asked, perhaps from the other side.
    if (newWord)
        chooseWord();
    else
        chooseSide();
    // The answer's duration in recordAnswer is measured from here.
    m_askedAt = steadySeconds();
    return hasWords;
}

void TestController::playPopupSound()
{
    playSoundEffect(m_parts.services.sound, m_parts.services.settings.values(),
                    Paths::effectSound(QStringLiteral("popup.wav")));
}

void TestController::focusAnswer()
{
    if (!m_parts.state.isTestView())
        return;
    WordArea& words = *m_parts.words;
    QPlainTextEdit* box = words.answerBox();
    // A hidden answer box leaves the focus where it is.
    if (!box->isHidden())
        box->setFocus();
    // The last step of every popup.
    if (m_parts.state.recordCount() != 0)
        Q_EMIT wordPoppedUp(words.field(0)->isHidden() ? 1 : 0);
}
