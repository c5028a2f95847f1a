// The Check and Next captions of cmdCheck (the answer judged and shown,
// then the next word), and Insert, which marks the shown word.
#include "gui/mainwindow/FMain.h"
#include "gui/SoundEffects.h"

#include "gui/dialogs/MessageBoxes.h"
#include "core/Paths.h"
#include "core/SharedProcedures.h"
#include "store/EngineError.h"
#include "testing/AnswerRule.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Sees every key of the window before the focused control does.
class KeyPreview : public QObject
{
public:
    KeyPreview(FMain* window, std::function<bool(QKeyEvent*)> handler)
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
        if (!widget || widget->window() != m_window)
            return false;
        return m_handler(static_cast<QKeyEvent*>(event));
    }

private:
    FMain* m_window;
    std::function<bool(QKeyEvent*)> m_handler;
};

} // namespace

namespace {
// The caret a check hid comes back when the user clicks into the field or
// leaves it.
class CaretReturns : public QObject
{
public:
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
        return false;
    }

private:
    QPlainTextEdit* m_field;
};
} // namespace

void FMain::ConnectTestKeys()
{
    for (int i : {0, 1})
        new CaretReturns(txtField[i]);
    // Insert toggles the mark in both views; Shift+Insert pastes.
    new KeyPreview(this, [this](QKeyEvent* key) {
        if (key->type() != QEvent::KeyRelease || key->key() != Qt::Key_Insert ||
            key->isAutoRepeat() || key->modifiers() != Qt::NoModifier || !chkTest->isEnabled())
            return false;
        mbTestValue = chkTest->isChecked() ? 1 : 0;
        chkTest->setChecked(mbTestValue == 0);
        chkTest_MouseUp();
        return true;
    });
}

void FMain::cmdCheck_Click()
{
    // "Update" is the editing view's and has its own handler.
    const QString caption = cmdCheck->text();
    try {
        if (caption == text(201)) {
            const bool fOriginal = !txtField[10]->isHidden();
            QPlainTextEdit* typed = txtField[fOriginal ? 10 : 11];
            QPlainTextEdit* correct = txtField[fOriginal ? 0 : 1];
            const AnswerCheck check = CheckAnswer(typed->toPlainText(), correct->toPlainText());
            msTypedAnswer = check.msTypedAnswer;
            miMatchPos = check.miMatchPos;
            switch (check.verdict()) {
            case AnswerCheck::Verdict::Right:
                playSoundEffect(s.sound, s.settings,
                              Paths::effectSound(QStringLiteral("correct.wav")));
                break;
            case AnswerCheck::Verdict::Wrong:
                playSoundEffect(s.sound, s.settings,
                              Paths::effectSound(QStringLiteral("bad.wav")));
                mfNoSelectAll = true;
                break;
            case AnswerCheck::Verdict::Empty:
                mfNoSelectAll = true;
                break;
            }
            typed->clear();
            TextboxesVisible(true, true, false);
            correct->setFocus();
            // The revealed answer is read, not edited: its caret stays
            // hidden until the next word.
            correct->setCursorWidth(0);
            QTextCursor cursor = correct->textCursor();
            cursor.setPosition(check.selectionStart());
            cursor.setPosition(check.selectionStart() + check.selectionLength(),
                               QTextCursor::KeepAnchor);
            correct->setTextCursor(cursor);
            miMatchPos = 0;
            cmdCheck->setText(text(203));
            cmdCheck->setAccessibleName(cmdCheck->text());
            if (s.settings.SetFocus != 0 && ++miCheckedWords >= s.settings.AfterWordsCount)
                cmdMinimize->setFocus();
        } else if (caption == text(203)) {
            cmdCheck->setText(text(201));
            cmdCheck->setAccessibleName(cmdCheck->text());
            mnuPopupShow_Click();
        }
    } catch (const EngineError& e) {
        s.messages.show(e.text(), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                        QStringLiteral("cmdCheck_Click"));
    }
}
