#pragma once

#include "core/AppSettings.h"
#include "gui/mainwindow/WindowControllers.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/models/AppearanceModel.h"
#include "gui/models/CheckAction.h"
#include "gui/models/VocabularySelection.h"
#include "gui/models/WindowState.h"
#include "store/DataControl.h"

#include <QMainWindow>

#include <memory>

class QPushButton;

// The program's window: a shell that builds the views and the controllers
// per concern, owns the window state and the open dictionary, and turns the
// window's own events (close, resize) over to them. objectName "FMain".
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Why the window is being closed.
    enum UnloadMode
    {
        ClosedByUser = 0,
        ClosedByProgram = 1,
        ClosedBySystem = 2
    };

    MainWindow(const MainWindowServices& services, const SettingsStore::StartupValues& startup,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start: the tray icon, the dictionary, the test set and the popup
    // cycle, without views; false when the program cannot go on (the reason
    // has been shown).
    bool load();
    // Builds the views and the controllers that need them, once: at the
    // first show, popup or dialog.
    void ensureBuilt();
    // A file named on the command line, of this copy or a later one: the
    // window shows and opens it as the Open command opens a chosen file (a
    // word list is imported into a new dictionary first).
    void openGivenFile(const QString& path);
    void setVisible(bool visible) override;
    // Closes the window the way the given reason asks; true when the window
    // was unloaded, false when it only hid itself.
    bool unload(UnloadMode mode);
    bool isUnloaded() const { return m_unloaded; }
    // Opening a dictionary left the program without one to show.
    bool loadFailed() const { return m_loadFailed; }
    void setLoadFailed() { m_loadFailed = true; }

    const WindowState& state() const { return m_state; }
    // The window's parts, for the composition root's tests and benchmarks.
    const WindowParts& parts() const { return m_parts; }
    const WindowControllers& controllers() const { return m_wired; }

    // Enter presses the default button and Escape the cancel button,
    // wherever the focus is.
    void setDefaultButton(QPushButton* button);
    void setCancelButton(QPushButton* button);
    QPushButton* defaultButton() const { return m_defaultButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // Stays on top exactly when OnTop is set.
    void applyOnTop();

Q_SIGNALS:
    // The window has been unloaded: the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildViews();
    // The tips, the move button and the empty message follow the chosen
    // vocabularies.
    void followVocabularies();
    bool queryUnload(UnloadMode mode);
    // A word of the current vocabulary shown in the editing view (from the
    // statistics' hardest words).
    void openWordForEditing(qint64 wordId);
    // The one handler of `cmdCheck`: what it does is its action.
    void checkClicked();

    const MainWindowServices m_services;
    WindowState m_state;
    DataControl m_data;
    CheckActionState m_checkAction;
    VocabularySelection m_vocabulary;
    AppearanceModel m_looks;
    WindowParts m_parts;
    WindowControllers m_wired;
    std::vector<std::unique_ptr<QObject>> m_owned; // every controller
    QPushButton* m_defaultButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_unloaded = false;
    bool m_closing = false; // the closing animation runs
    bool m_loadFailed = false;
    bool m_shownBefore = false;
    bool m_built = false;
};
