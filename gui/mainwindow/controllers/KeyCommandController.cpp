#include "gui/mainwindow/controllers/KeyCommandController.h"

#include "core/AppSettings.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/controllers/SlideShowController.h"
#include "gui/mainwindow/controllers/TestController.h"
#include "gui/mainwindow/views/WordArea.h"
#include "platform/DocumentOpener.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace {
// The page keys step the slide show unless a text box or a list has the
// focus, which pages through its own content.
bool pagesItself(const QWidget* focus)
{
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus) ||
           qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
           qobject_cast<const QComboBox*>(focus) || qobject_cast<const QAbstractItemView*>(focus);
}

int rewindOrForward(int key)
{
    return key == Qt::Key_PageUp ? 0 : 1;
}

Qt::KeyboardModifiers withoutKeypad(const QKeyEvent* key)
{
    return key->modifiers() & ~Qt::KeypadModifier;
}

bool onKeypad(const QKeyEvent* key)
{
    return key->modifiers().testFlag(Qt::KeypadModifier);
}

// The standard X keymap turns Ctrl+Alt+keypad minus into XF86Prev_VMode (a
// video mode switch), which Qt knows by no key: the key is also recognised
// by its X key code and that keysym.
constexpr quint32 KeypadMinusKeyCode = 82;
constexpr quint32 PrevVModeKeysym = 0x1008FE23;

bool isKeypadMinus(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Minus && onKeypad(key)) ||
           key->nativeScanCode() == KeypadMinusKeyCode ||
           key->nativeVirtualKey() == PrevVModeKeysym;
}
} // namespace

KeyCommandController::KeyCommandController(WindowParts& parts)
    : QObject(&parts.window), m_parts(parts)
{
    // The application sees a key before the focused control does.
    qApp->installEventFilter(this);
}

QPlainTextEdit* KeyCommandController::wordField(QObject* object) const
{
    for (int i : {0, 1, 2, 10, 11, 12})
        if (object == m_parts.words->field(i))
            return m_parts.words->field(i);
    return nullptr;
}

bool KeyCommandController::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::FocusIn)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &m_parts.window)
        return false;
    QPlainTextEdit* field = wordField(watched);
    if (type == QEvent::FocusIn) {
        if (field)
            fieldEntered(field, static_cast<QFocusEvent*>(event)->reason());
        return false;
    }
    // A key the focused control leaves goes on to its parents: act once,
    // where the key arrives first.
    QWidget* focus = m_parts.window.focusWidget();
    if (widget != (focus ? focus : &m_parts.window))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
        if (!key->isAutoRepeat())
            windowKeyUp(key);
        return false;
    }
    if (windowKeyDown(key))
        return true;
    return field && fieldKeyDown(field, key);
}

bool KeyCommandController::windowKeyDown(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_F1:
        m_parts.services.documents.open(Paths::helpPage(m_parts.services.settings.values().Language,
                                                        m_parts.state.isTestView() ? 1 : 2));
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!pagesItself(m_parts.window.focusWidget()))
            Q_EMIT rewindForwardPressed(rewindOrForward(key->key()));
        return false;
    default:
        return false;
    }
}

void KeyCommandController::windowKeyUp(const QKeyEvent* key)
{
    if (!m_parts.slideShow->isRunning())
        return;
    switch (key->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!pagesItself(m_parts.window.focusWidget()))
            Q_EMIT rewindForwardReleased(rewindOrForward(key->key()));
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (onKeypad(key)) {
            changeWaits(key);
            storeWaits();
        }
        break;
    default:
        break;
    }
}

void KeyCommandController::storeWaits()
{
    // Kept at once: the show runs for hours and the program may be ended
    // any time.
    const SettingsRecord& settings = m_parts.services.settings.values();
    SettingsStore& store = m_parts.services.settingsStore;
    store.write(SettingKey::MSecBeforeAnswer, settings);
    store.write(SettingKey::MSecBeforeNext, settings);
    store.sync();
}

void KeyCommandController::changeWaits(const QKeyEvent* key)
{
    qint32 SettingsRecord::*wait = nullptr;
    if (withoutKeypad(key) == Qt::NoModifier)
        wait = &SettingsRecord::MSecBeforeAnswer;
    else if (withoutKeypad(key) == Qt::ControlModifier)
        wait = &SettingsRecord::MSecBeforeNext;
    if (!wait)
        return;
    const int step = key->key() == Qt::Key_Plus ? WaitStep : -WaitStep;
    m_parts.services.settings.change([wait, step](SettingsRecord& s) {
        s.*wait = std::clamp(s.*wait + step, ShortestWait, LongestWait);
    });
}

bool KeyCommandController::fieldKeyDown(QPlainTextEdit* field, const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = withoutKeypad(key);
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    QString insert;
    if (isKeypadMinus(key) && mods == Qt::ControlModifier)
        insert = QString(QChar(0x2013)); // en dash
    else if (isKeypadMinus(key) && mods == ctrlAlt)
        insert = QString(QChar(0x2014)); // em dash
    else if (key->key() == Qt::Key_Period && mods == ctrlAlt)
        insert = QString(QChar(0x2026)); // horizontal ellipsis
    else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
             mods == Qt::ControlModifier)
        insert = QStringLiteral("\n");
    if (insert.isEmpty())
        return false;
    // A read-only field takes no typing aid either; the key is used up.
    if (!field->isReadOnly())
        field->insertPlainText(insert);
    return true;
}

void KeyCommandController::fieldEntered(QPlainTextEdit* field, Qt::FocusReason reason)
{
    TestController& testing = *m_parts.testing;
    // A click places the caret where it was clicked; a window coming back
    // to the front keeps the caret where it was; a judged answer keeps what
    // the check selected.
    // The check's flag is taken whatever the reason: it holds once.
    const bool keptSelection = testing.takeKeptSelection();
    const bool keepCaret = reason == Qt::MouseFocusReason ||
                           reason == Qt::ActiveWindowFocusReason ||
                           reason == Qt::PopupFocusReason || keptSelection;
    if (!keepCaret)
        field->selectAll();
}
