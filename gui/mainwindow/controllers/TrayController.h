#pragma once

#include "core/TextIds.h"
#include "platform/TrayIcon.h"
#include "testing/PopupView.h"

#include <QObject>

class QAction;
class QMenu;
class QPropertyAnimation;
class QRect;
struct WindowParts;

// The tray icon with its tip and menu (`mnuPopup`: Show, Options,
// Statistics, Disable or Enable, About, Exit), its clicks, hiding the window to the tray and
// showing it out of it with a frame flying between icon and window, and the
// frame shrinking to the window's centre at exit. Where the desktop has no
// tray, the window is minimized instead of hidden.
class TrayController : public QObject, public PopupTray
{
    Q_OBJECT
public:
    using Picture = PopupTray::TrayPicture;

    explicit TrayController(WindowParts& parts);

    // The icon at start-up, before the window is built.
    void addStartingIcon();
    // Without a notification area, the window minimized into the task bar
    // once loading has finished, where it stays between words; with one,
    // nothing.
    void keepInTaskBarWithoutTray();
    void add(Picture picture);
    void modify(Picture picture);
    void removeIcon();
    // The tip of the interface language on an icon already shown.
    void updateTip();
    void updateMenuCaptions();

    // The window to the tray: the editing view and the slide show are left
    // first (leavingForTray), then the popup cycle takes over.
    void hideToTray();

    // PopupTray
    void showTestingEnabled(bool enabled) override;
    void setDisableCommandEnabled(bool enabled) override;
    void addTrayIcon(Picture picture) override { add(picture); }
    void modifyTrayIcon(Picture picture) override { modify(picture); }
    void deleteTrayIcon() override { removeIcon(); }
    // The frame's flight out of the tray (a normal window only).
    void animateFromTray() override;
    // The closing window's frame `frame` shrinking to its centre, waited
    // for: the program ends when it has landed.
    void animateClosing(const QRect& frame);
    void showWindow() override;
    void hideWindow() override;

Q_SIGNALS:
    // The menu's Options... and About: the window opens them.
    void optionsRequested();
    void aboutRequested();
    // The menu's Statistics...
    void statisticsRequested();
    // The window is about to hide to the tray: the editing view and the
    // slide show end now.
    void leavingForTray();
    // The window is about to be shown out of the tray, and again once shown
    // (with its frame): it is to fit the screen.
    void windowShowing();

private:
    QString tip(TextId textId);
    void activated(TrayIcon::Activation reason);
    void animate(bool toTray);
    // A frame flying from `from` to `to`, closed when it lands.
    QPropertyAnimation* fly(const QRect& from, const QRect& to);
    void exit();

    WindowParts& m_parts;
    QMenu* m_menu;
    QAction* m_show;
    QAction* m_options;
    QAction* m_statistics;
    QAction* m_disable;
    QAction* m_about;
    QAction* m_exit;
    bool m_menuOpen = false;
    qint32 m_tipLanguage = -1; // the language of the icon's tip
};
