#pragma once

#include "core/SettingKeys.h"

#include <QObject>

#include <Qt>

class QKeyEvent;
class QPlainTextEdit;
struct WindowParts;

// The window's keyboard commands, seen before the focused control: F1 opens
// the help page of the view shown, Page Up and Page Down step the slide
// show back and forward, and the keypad's plus and minus change its waits.
// In the word fields: Ctrl+Enter breaks the line, Ctrl+keypad minus and
// Ctrl+Alt+keypad minus type the en and em dash, Ctrl+Alt+period the
// ellipsis; a field entered from the keyboard selects its text.
class KeyCommandController : public QObject
{
    Q_OBJECT
public:
    explicit KeyCommandController(WindowParts& parts);

    // The waits change by this much, within the limits the options allow.
    static constexpr int WaitStep = 100;
    static constexpr int ShortestWait = SettingRanges::MinWait;
    static constexpr int LongestWait = SettingRanges::MaxWait;

Q_SIGNALS:
    // Page Up (0) or Page Down (1) went down, or came up while the slide
    // show runs, outside a control that pages itself.
    void rewindForwardPressed(int index);
    void rewindForwardReleased(int index);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool windowKeyDown(const QKeyEvent* key);
    void windowKeyUp(const QKeyEvent* key);
    bool fieldKeyDown(QPlainTextEdit* field, const QKeyEvent* key);
    void fieldEntered(QPlainTextEdit* field, Qt::FocusReason reason);
    void changeWaits(const QKeyEvent* key);
    // The keypad's plus and minus store the waits at once.
    void storeWaits();
    QPlainTextEdit* wordField(QObject* object) const;

    WindowParts& m_parts;
};
