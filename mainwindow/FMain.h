#pragma once

#include "platform/TrayIcon.h"

#include <QMainWindow>
#include <QPointer>

class Autostart;
class DocumentOpener;
class KeyboardLayouts;
class MessageBoxes;
class QAction;
class QMenu;
class RandomSource;
class SettingsStore;
class SoundPlayer;
class TickSource;

// What the main window is given by the composition root.
struct FMainServices
{
    SettingsStore& settings;
    MessageBoxes& messages;
    TrayIcon& tray;
    SoundPlayer& sound;
    DocumentOpener& documents;
    KeyboardLayouts& layouts;
    Autostart& autostart;
    TickSource& timer; // tmrTimer, 500 ms
    RandomSource& random;
};

// The main window: the single owner of the program's run-time state. Its
// behaviour is split over several source files by concern (FMain*.cpp).
class FMain : public QMainWindow
{
    Q_OBJECT
public:
    // Why the window is being unloaded.
    enum UnloadMode { ClosedByUser = 0, ClosedByProgram = 1, ClosedBySystem = 2 };

    // Runs Form_Initialize.
    explicit FMain(const FMainServices& services, QWidget* parent = nullptr);
    ~FMain() override;

    void Form_Load();
    // Closes the window the way the given reason asks; true when the window
    // was unloaded, false when it only hid itself.
    bool Unload(UnloadMode mode);
    bool isUnloaded() const { return m_unloaded; }

    // Tray menu and tray icon.
    void mnuPopupDisable_Click();
    void mnuPopupExit_Click();
    void ChangeStatus(qint32 status);
    QMenu* trayMenu() const { return mnuPopup; }

    // State the tests and the dialogs look at.
    bool mfLoaded = false;
    bool mfExitRequested = false;
    bool mfTestView = true;
    qint32 mlHeight = 2400;
    qint32 mlWidth = 7440;
    QString DatabaseName;

Q_SIGNALS:
    // The window has been unloaded: the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Initialize();
    bool Form_QueryUnload(UnloadMode mode);
    // Answers 0 = run the step again, 1 = go on, 2 = leave Form_Load.
    int FormLoadErrorHandler(int number, const QString& description);
    void CopyStarterDictionary(bool firstStart);

    void CreateTrayMenu();
    void SetTrayMenuCaptions();
    void UpdateTrayIcon();
    QString TrayTip(int textId) const;

    FMainServices s;
    bool m_unloaded = false;
    int miMissingTableCounter = 0;

    QMenu* mnuPopup = nullptr;
    QAction* mnuPopupShow = nullptr;
    QAction* mnuPopupOptions = nullptr;
    QAction* mnuPopupDisable = nullptr;
    QAction* mnuPopupAbout = nullptr;
    QAction* mnuPopupExit = nullptr;
};
