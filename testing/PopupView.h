#pragma once

#include <QtGlobal>

// What the popup cycle asks of the tray: the icon, its menu's
// "Disable"/"Enable", and the window's way into and out of the tray. The
// tray part of the program implements it; the cycle decides when.
class PopupTray
{
public:
    // The tray icon's pictures, each with its tip: the window's own icon and
    // "Verbarium is enabled" (text 239); resource 101, the blinking partner,
    // with the same tip; resource 102 and "Verbarium is disabled" (text 240).
    enum class TrayPicture
    {
        Own,
        Blink,
        Disabled
    };

    virtual ~PopupTray() = default;

    // Testing was switched on or off: the caption of "Disable"/"Enable".
    virtual void showTestingEnabled(bool enabled) = 0;
    // Enables or greys the tray menu's "Disable"/"Enable".
    virtual void setDisableCommandEnabled(bool enabled) = 0;

    virtual void addTrayIcon(TrayPicture picture) = 0;
    virtual void modifyTrayIcon(TrayPicture picture) = 0;
    virtual void deleteTrayIcon() = 0;

    // The opening animation out of the tray (normal window state only).
    virtual void animateFromTray() = 0;
    // Shows the window, on top when OnTop is set, in the foreground.
    virtual void showWindow() = 0;
    // Hides the window to the tray (or minimizes it without a tray) with
    // the closing animation; "Check" on cmdCheck, typing boxes emptied.
    virtual void hideWindow() = 0;
};

// What the popup cycle asks of the main window: whether it is shown, the
// test word, the popup sound and the caret. The window implements it with
// widgets; the cycle decides when.
class PopupView
{
public:
    virtual ~PopupView() = default;

    // Shown and not minimized (without a tray the window is minimized
    // instead of hidden).
    virtual bool isWindowVisible() const = 0;
    // Fills the window for a popup: its test-view height and, in the test
    // view, the fields and tools, then a new word when newWord, else only
    // the side asked again. False when the test view shows an empty vocabulary (the
    // message label instead of the fields, cmdCheck disabled).
    virtual bool showTestWord(bool newWord) = 0;
    // popup.wav, unless sound effects are off.
    virtual void playPopupSound() = 0;
    // In the test view: the caret into the visible typing box.
    virtual void focusAnswer() = 0;
};
