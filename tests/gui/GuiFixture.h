#pragma once

#include "core/AppSettings.h"
#include "core/Settings.h"
#include "core/Texts.h"
#include "gui/mainwindow/views/ViewSupport.h"
#include "tests/fakes/FakeAutostart.h"
#include "tests/fakes/FakeDocumentOpener.h"
#include "tests/fakes/FakeKeyboardLayouts.h"
#include "tests/fakes/FakeMessageBoxes.h"
#include "tests/fakes/FakeRandomSource.h"
#include "tests/fakes/FakeSoundConverter.h"
#include "tests/fakes/FakeSoundPlayer.h"
#include "tests/fakes/FakeSpeaker.h"
#include "tests/fakes/FakeTickSource.h"
#include "tests/fakes/FakeTrayIcon.h"
#include "tests/gui/ScriptedFileDialogs.h"
#include "tests/options/ScriptedFontChooser.h"

#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>

class Database;
class MainWindow;
class MainLayout;
class QDialog;
class QMenu;
class SettingsStore;
class TestSet;
class VocabularySelection;
struct SettingsRecord;

// Settings keys and values stored before the window starts.
using Presets = QList<QPair<QString, QVariant>>;

// The main window over fakes of everything it is given, with the settings
// file and the XDG folders in a temporary directory. Tests reach controls
// and actions by their objectNames and act on them as a user does; the few
// states no control shows are read through the named queries below, the
// only code here that knows the window's class.
class GuiFixture
{
public:
    GuiFixture();
    ~GuiFixture();
    GuiFixture(const GuiFixture&) = delete;
    GuiFixture& operator=(const GuiFixture&) = delete;

    // Settings, the way the user's settings file hands them to the window.
    QString settingsFile() const;
    void preset(const QString& key, const QVariant& value);
    void preset(const Presets& presets);
    QString stored(const QString& key) const;

    // A file in the test's folder.
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes `bytes` to that file; returns its path. A file that cannot be
    // written ends the test run.
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    // A dictionary with "General", "Learned" and the given vocabularies and
    // "Table:original[=translation]" words; returns its path.
    QString makeDictionary(const QString& name, const QStringList& tables = {},
                           const QStringList& words = {});

    // Creates the window and runs its start-up, as the program does: no
    // views until the window is first needed.
    QMainWindow& start();
    // start(), then the window's views built as its first show builds them.
    QMainWindow& load();
    // Shows the window and makes it active, so that focus counts.
    void showActive();
    // Loads the dictionary at `path` on `current` and opens the editing
    // view of the shown, active window.
    void loadEditing(const QString& path, const QString& current = QStringLiteral("General"),
                     qint32 language = 1000);
    QMainWindow& window() const;

    // A control or action by objectName; a missing one ends the test run.
    template <typename T = QWidget> T* find(const QString& name) const
    {
        T* found = window().findChild<T*>(name);
        if (!found)
            missing(T::staticMetaObject.className(), name);
        return found;
    }
    QPlainTextEdit* field(int index) const; // txtField_<index>
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    // The button Enter presses: the single default button, or none.
    QPushButton* defaultButton() const;

    // What a user does.
    void click(const QString& button) const;
    void trigger(const QString& action) const;
    // Types text key by key; characters outside ASCII one at a time.
    static void type(QWidget* widget, const QString& text);
    void type(const QString& name, const QString& text) const { type(find<QWidget>(name), text); }
    // Picks an entry of a drop-down list and closes the list.
    void choose(const QString& combo, const QString& text) const;
    // Replaces the target vocabulary box's text by typing `name`.
    void typeTarget(const QString& name) const;
    // Turns the mouse wheel over the middle of `widget` by `notches`
    // (negative: towards the user), delivered as the desktop delivers it.
    static void wheel(QWidget* widget, int notches);
    // A left-button drag of a splitter handle by `by` pixels along its axis.
    static void drag(QWidget* splitter, QPoint by);
    void drag(const QString& splitter, QPoint by) const { drag(find<QWidget>(splitter), by); }

    // "original=translation" of every word of a table, in key order, read
    // through the window's open dictionary.
    QStringList words(const QString& table);
    QStringList messageTexts() const;
    // The value of `key` in `section` of an appearance file's text; "<no
    // section>" or "<no key>" when it has none.
    static QByteArray iniValue(const QByteArray& text, const QByteArray& section,
                               const QByteArray& key);

    // Opens a dialog named `dialog` with `opener` (a button or a tray
    // entry) and runs `act` on it once it is shown, while the opener waits
    // in the dialog's loop. False when it never opened or `act` left it
    // open (it is closed then).
    static bool runDialog(const QString& dialog, const std::function<void()>& opener,
                          const std::function<void(QDialog&)>& act);

    // State no control shows, read from the window.
    bool isLoaded() const;
    bool loadFailed() const;
    bool exitRequested() const;
    bool isUnloaded() const;
    int unloadedSignals() const { return m_unloadedSignals; }
    bool isTestView() const;
    bool isEditing() const;
    bool isAddingNew() const;
    qint32 recordNumber() const;
    qint32 currentWordId() const;
    QString openDictionary() const;
    bool testingEnabled() const;
    bool transcriptionShown() const;
    bool wordMoved() const;
    bool keepsLocked() const;
    QPushButton* cancelButton() const;
    const SettingsRecord& settings() const;
    // Changes the settings in force, as the program's own code would.
    void changeSettings(const std::function<void(SettingsRecord&)>& edit);
    // The current and target vocabulary of the window.
    const VocabularySelection& vocabulary() const;
    const MainLayout& layoutModel() const;
    QSize clientTwips() const;
    TestSet& testSet() const;
    Database& database() const;

    // What no control does: the program's own closing commands, a language
    // switch without the options dialog, a tray click during start-up, and
    // a test word picked by id.
    enum class Closing
    {
        ByUser,
        ByProgram,
        BySystem
    };
    bool unload(Closing how);
    void switchLanguage(qint32 language);
    void pretendStillLoading();
    void moveToWord(qint32 id);

    QTemporaryDir dir;
    FakeMessageBoxes messages;
    FakeTrayIcon tray;
    FakeSoundPlayer sound;
    FakeSoundConverter soundConverter; // sounds of imported decks
    FakeSpeaker speaker;
    Speaker* speech = nullptr; // the speech service the window is given; none: none
    FakeDocumentOpener documents;
    FakeKeyboardLayouts layouts;
    KeyboardLayouts* keyboard = nullptr; // the layouts the window uses; none: `layouts`
    FakeAutostart autostart;
    FakeTickSource timer; // the popup test's 500 ms tick
    FakeRandomSource random;
    ScriptedFileDialogs files;
    FakeTickSource delay;      // the search box's 50 ms pause
    ScriptedFontChooser fonts; // the options dialog's font and colour dialogs
    double now = 1000;         // seconds on the search box's steady clock
    // The slide show's phases.
    FakeTickSource slideShow;
    std::unique_ptr<SettingsStore> store;

private:
    [[noreturn]] static void missing(const char* type, const QString& name);
    MainWindow& w() const;

    Settings m_settings;
    Texts m_texts{m_settings};
    std::unique_ptr<MainWindow> m_window;
    int m_unloadedSignals = 0;
};

// A window in the editing view on a dictionary built from "Table:original"
// or "Table:original=translation" entries, shown and active so that the
// focus can be checked; the search delay and clock are the test's.
struct EditingFixture : GuiFixture
{
    explicit EditingFixture(const QStringList& tables, const QStringList& words,
                            const QString& current = QStringLiteral("General"),
                            qint32 language = 1000, const Presets& presets = {})
    {
        preset(presets);
        loadEditing(makeDictionary(QStringLiteral("Dict.vdb"), tables, words), current, language);
    }
};
