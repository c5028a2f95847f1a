#pragma once

#include <QObject>

#include <functional>

class QPushButton;
class QWidget;

// Enter and Escape of a window that is not a dialog: Enter presses the
// window's default button and Escape its cancel button, wherever the focus
// is, before the focused control sees the key. Enter on another button
// presses that button. A disabled or missing button leaves the key to the
// focused control (the search box and the lists have their own Enter).
class DefaultButtonKeys : public QObject
{
    Q_OBJECT
public:
    using ButtonOf = std::function<QPushButton*()>;
    DefaultButtonKeys(QWidget* window, ButtonOf defaultButton, ButtonOf cancelButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    ButtonOf m_default;
    ButtonOf m_cancel;
};
