#include "gui/widgets/DefaultButtonKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

DefaultButtonKeys::DefaultButtonKeys(QWidget* window, ButtonOf defaultButton, ButtonOf cancelButton)
    : QObject(window), m_window(window), m_default(std::move(defaultButton)),
      m_cancel(std::move(cancelButton))
{
    // The application sees a key before the focused control does, so this
    // works for controls that are added later too.
    qApp->installEventFilter(this);
}

namespace {
bool usable(const QPushButton* button)
{
    return button && button->isEnabled() && button->isVisible();
}
} // namespace

bool DefaultButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != m_window)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Enter and the like belong to the word fields; Shift+Enter is
    // Enter, so that it never breaks a line.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (mods != Qt::NoModifier && !(enter && mods == Qt::ShiftModifier))
        return false;
    if (enter) {
        QWidget* focus = QApplication::focusWidget();
        auto* focusedButton = qobject_cast<QAbstractButton*>(focus);
        if (focusedButton &&
            (qobject_cast<QPushButton*>(focus) || qobject_cast<QToolButton*>(focus))) {
            if (focusedButton->isEnabled())
                focusedButton->click();
            return true;
        }
        QPushButton* button = m_default();
        if (!usable(button))
            return false;
        button->click();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        QPushButton* button = m_cancel();
        if (!usable(button))
            return false;
        button->click();
        return true;
    }
    return false;
}
