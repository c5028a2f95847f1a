#pragma once

#include "core/AppSettings.h"
#include "gui/models/MainLayout.h"
#include "platform/TrayIcon.h"
#include "store/BoundField.h"
#include "store/DataControl.h"
#include "testing/PopupCycle.h"
#include "testing/PopupView.h"
#include "testing/TestSet.h"
#include "testing/WordChoice.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class Autostart;
class BoundField;
class DocumentOpener;
class FileDialogs;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QToolBar;
class QToolButton;
class SplitterHandle;
class VocabularyCombo;
class KeyboardLayouts;
class MessageBoxes;
class QAction;
class QMenu;
class RandomSource;
class SettingsStore;
struct SettingsRecord;
class Texts;
class SoundPlayer;
class TickSource;

// What the main window is given by the composition root.
struct FMainServices
{
    SettingsStore& settingsStore;
    SettingsRecord& settings; // the settings in force, read at start-up
    const Texts& texts;
    MessageBoxes& messages;
    TrayIcon& tray;
    SoundPlayer& sound;
    DocumentOpener& documents;
    KeyboardLayouts& layouts;
    Autostart& autostart;
    TickSource& timer; // tmrTimer, 500 ms
    RandomSource& random;
    FileDialogs* files = nullptr; // New and Open; none: no dialog is shown
    TickSource* delay = nullptr; // tmrDelay, 50 ms; none: a QTimer of the window's own
    std::function<double()> timeOfDay = nullptr; // seconds since midnight; none: the system clock
};

// The main window: the single owner of the program's run-time state. Its
// behaviour is split over several source files by concern (FMain*.cpp).
class FMain : public QMainWindow, public PopupView
{
    Q_OBJECT
public:
    // Why the window is being unloaded.
    enum UnloadMode { ClosedByUser = 0, ClosedByProgram = 1, ClosedBySystem = 2 };

    // Runs Form_Initialize.
    FMain(const FMainServices& services, const SettingsStore::StartupValues& startup,
          QWidget* parent = nullptr);
    ~FMain() override;

    // Builds the window and opens the dictionary; false when the program
    // cannot go on (the reason has been shown).
    bool Form_Load();
    // Closes the window the way the given reason asks; true when the window
    // was unloaded, false when it only hid itself.
    bool Unload(UnloadMode mode);
    bool isUnloaded() const { return m_unloaded; }
    bool loadFailed() const { return m_loadFailed; }

    // Tray menu and tray icon.
    void mnuPopupDisable_Click();
    void mnuPopupExit_Click();
    QMenu* trayMenu() const { return mnuPopup; }

    // The popup test (FMainPopup.cpp, FMainCheck.cpp, FMainTestSet.cpp).
    void tmrTimer_Timer();
    void mnuPopupShow_Click();
    void picNotifier_MouseMove(TrayIcon::Activation reason);
    void HideToTray();
    void cmdCheck_Click();
    void chkTest_MouseUp();
    void FillInArrays();
    void ChoseWord();
    void ChooseTest();
    PopupCycle& popupCycle() { return mPopupCycle; }
    TestSet& testSet() { return mTestSet; }
    bool mfNotifierBusy = false;
    quint8 mbTestValue = 0;
    QString msTypedAnswer;
    int miMatchPos = 0;

    // Views and tool states (FMainViews.cpp).
    void cmdEditWords_Click();
    void TextboxesVisible(bool fOriginal, bool fTranslation, bool fAffectBoth);
    void SwitchToEditMode();
    void EditDeleteEnable(bool fStatus);
    void MovingToolsEnable(bool fStatus);
    void IfCanEnableTools();
    void ChangeTool(qint32 lTool);
    void cmdMinimize_Click();
    // Shows or hides the "empty vocabulary" state of the test view.
    void ShowEmptyVocabulary(bool empty);
    // Sets every tool as the state table says for the current view, edit
    // and word count.
    void ApplyToolStates();
    void cmdFind_Click();
    // The record counter.
    void datDataBase_Reposition();
    void NewOrOpen(const QString& key);

    // Dictionary and vocabulary (FMainDictionary.cpp).
    bool AfterDatabaseOpen();
    void AfterTableOpen();
    // Opens TableName as the record source and prepares it.
    void OpenCurrentTable();
    DataControl datDataBase;

    // Toolbar (FMainToolbar.cpp): the action of a tbrDictionary button by
    // its key ("Pin", "New", ...) and the click by index.
    QAction* toolbarButton(const QString& key) const;
    void tbrDictionary_ButtonClick(int lButton);
    void SetSoundButtonState();
    // Makes the window stay on top exactly when OnTop is set.
    void ApplyOnTop();

    // Captions (FMainCaptions.cpp).
    void ChangeLanguage();
    // The window caption "Verbarium - <file stem>".
    void SetCaption();

    // Target vocabulary (FMainVocabularies.cpp).
    void cboUserVocabs_Change();
    void CboSelChange();
    void DeleteFromList();
    void ChangeButtonBmp();
    void SetMoveToolTip(const QString& target);
    int deleteToImage() const { return miDeleteToImage; }

    // Layout (FMainLayout.cpp).
    void Form_Resize();
    // Twips per pixel of the screen the window is on (15 at 96 DPI).
    int twipsPerPixel() const;
    // The client size in twips and back.
    void setClientTwips(int width, int height);
    int clientHeightTwips() const;
    int clientWidthTwips() const;
    const MainLayout& layoutModel() const { return mLayout; }
    void setSplitterPositions(int splitterTop, int vSplitterLeft);

    // Word records (FMainRecords.cpp).
    void cmdAddNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void DeleteRecord();
    // The "Update" branch of cmdCheck_Click: validates and saves the record.
    void cmdCheck_Update();
    // Word search (FMainSearch.cpp).
    void txtFind_Change();
    void tmrDelay_Timer();
    // Moving and copying words (FMainMove.cpp).
    bool CopyRecord(const QString& Source, const QString& Destination);
    void CopyAllRecords(const QString& Source, const QString& Destination);
    bool MoveAllRecords(const QString& Source, const QString& Destination);
    void cmdMove_Click(int Index);
    void mnuCopy_Click();
    void mnuCopyAll_Click();
    void tbrVocabulary_ButtonClick(int lButton);
    void imgExtendedMove_MouseDown(int Index);
    // Adding and deleting vocabularies (FMainVocabularyEdit.cpp).
    void cmdAddNewVocabulary_Click();
    void cmdDeleteVocabulary_Click();
    bool mfNoSelectAll = false;
    bool mfKeepLocked = false;
    bool mfWordMoved = false;
    bool mfTypeAhead = false;
    QString miTypeAheadKey; // the character typed ahead
    double mdLastFindKey = 0;
    qint32 mlFindSelStart = 0;
    TickSource* tmrDelay = nullptr;
    QMenu* mnuPopupCopy = nullptr;
    QMenu* mnuPopupCopyAll = nullptr;

    // State the tests and the dialogs look at.
    bool mfLoaded = false;
    bool mfExitRequested = false;
    bool mfTestView = true;
    qint32 mlHeight = 2400;
    qint32 mlWidth = 7440;
    qint32 mlCaptionHeight = 0;
    qint32 mlRecNumber = 0;
    bool mfAddingNew = false;
    bool mfHiding = false;
    bool mfTrackSize = false;
    bool mfSlideShowRunning = false;
    bool mfListClosed = false;
    bool mfEditing = false;        // a record is being edited or added
    bool mfTwinsFollow = false;    // the last TextboxesVisible's fAffectBoth
    bool mfFindChangeArmed = true; // false: emptying txtFind starts no search
    bool mfRepositionArmed = true;
    qint32 miCheckedWords = 0;
    qint32 mlListIndex = -1;
    QString msListText;
    QString DatabaseName;
    QString msCurrentLabel;
    QString msTotalLabel;

Q_SIGNALS:
    // The window has been unloaded: the program ends.
    void unloaded();
    // The current vocabulary became `table` through the list.
    void vocabularySwitched(const QString& table);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Initialize(const SettingsStore::StartupValues& startup);
    // The text of the interface language.
    QString text(int relativeId) const;
    bool Form_QueryUnload(UnloadMode mode);
    // Answers 0 = run the step again, 1 = go on, 2 = leave Form_Load.
    int FormLoadErrorHandler(int number, const QString& description);

    void CreateControls();
    void BindFields();
    void SetTableName(const QString& table);
    // Form_Load's dictionary steps; false when Form_Load is to be left.
    bool OpenDictionaryAtStartup();
    std::vector<std::unique_ptr<BoundField>> mBound;
    void CreateToolbars();
    void CreateEditingPanel();
    void ConnectControls();
    void PlaceEditingPanel();
    void ApplyTranscriptionVisibility();
    void ApplyMinimumSize();
    QRect px(const QRect& twips) const;
    void UpdateNoRecordCaption();
    // Adds a name to a vocabulary list, keeping it sorted without regard to
    // letter case.
    static void AddSorted(QComboBox* combo, const QString& name);
    void cboVocabularies_DropDown();
    void cboVocabularies_CloseUp();
    void cboVocabularies_SelEndOk();
    void cboUserVocabs_DropDown();
    void cboUserVocabs_CloseUp();
    void AfterChangeDeleteToIcon();
    void closeUpLater(void (FMain::*closeUp)());
    void ConnectVocabularyLists();
    void SwitchVocabulary();
    // The editing view's handlers (FMainRecords, FMainSearch, FMainMove,
    // FMainVocabularyEdit).
    void ConnectEditing();
    void ConnectSearch();
    void ConnectMoving();
    void ConnectVocabularyEditing();
    void txtFind_KeyDown(int key, Qt::KeyboardModifiers shift, bool character);
    void txtFind_GotFocus();
    void hsbRecords_Scroll(int position);
    void CancelPendingEdit();
    bool CreateVocabulary(const QString& name);
    void TestSetsAfterDelete(qint32 id);
    void TestSetsAfterSave(qint32 id);

    void CreateTrayMenu();
    void SetTrayMenuCaptions();
    void UpdateTrayIcon();
    QString TrayTip(int textId) const;

    FMainServices s;
    bool m_unloaded = false;
    bool m_loadFailed = false;
    // A choice was confirmed in a drop-down list since it opened.
    bool m_listPicked = false;
    // The language the captions were set in last.
    qint32 m_captionLanguage = 1000;
    // The popup test's state; set up by Form_Load (CreatePopupTest).
    TestSet mTestSet{s.random};
    WordChoice mWordChoice{s.random};
    PopupCycle mPopupCycle{s.timer, *this, 24};
    void CreatePopupTest();
    void ConnectMarking();
    void ConnectTestKeys();
    // The ~150 ms flight of a frame between the tray icon and the window,
    // where the platform tells where the icon is.
    void AnimateWindowMoving(bool fTo);
    void QuitTestSet();
    // PopupView
    bool isWindowVisible() const override;
    void showTestingEnabled(bool enabled) override;
    void setDisableCommandEnabled(bool enabled) override;
    void addTrayIcon(TrayPicture picture) override;
    void modifyTrayIcon(TrayPicture picture) override;
    void deleteTrayIcon() override;
    bool showTestWord(bool fNewWord) override;
    void animateFromTray() override;
    void showWindow() override;
    void hideWindow() override;
    void playPopupSound() override;
    void focusAnswer() override;
    int miMissingTableCounter = 0;

    MainLayout mLayout;
    int miDeleteToImage = 4;
    QPushButton* mpDefaultButton = nullptr;
    QPushButton* mpCancelButton = nullptr;

public:
    // The controls, named as the original program names them (objectName alike; the
    // word fields are "txtField_<index>").
    QWidget* fraAllControls = nullptr;
    QWidget* picToolbar = nullptr;
    QToolBar* tbrDictionary = nullptr;
    QToolBar* tbrVocabulary = nullptr;
    QActionGroup* grpTestMode = nullptr;
    VocabularyCombo* cboVocabularies = nullptr;
    QPlainTextEdit* txtField[13] = {}; // 0..2 bound, 10..12 their twins
    QWidget* picFieldTools[3] = {};
    QLabel* imgKbLayout[3] = {};
    QLabel* imgTextDirection[3] = {};
    QLabel* imgCoding[3] = {};
    SplitterHandle* imgSplitter = nullptr;
    SplitterHandle* imgVSplitter = nullptr;
    QWidget* picContainer = nullptr;
    QCheckBox* chkTest = nullptr;
    QLabel* lblNoOneRecord = nullptr;
    QWidget* picMainControlPanel = nullptr;
    QWidget* picRewFwd[2] = {};
    QPushButton* cmdCheck = nullptr;
    QPushButton* cmdMinimize = nullptr;
    QPushButton* cmdAbout = nullptr;
    QPushButton* cmdOptions = nullptr;
    QPushButton* cmdEditWords = nullptr;
    QWidget* fraDataControlPanel = nullptr;
    QLabel* lblRecords = nullptr;
    QScrollBar* hsbRecords = nullptr;
    QLineEdit* txtFind = nullptr;
    QToolButton* cmdFind = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdMove[2] = {};
    QWidget* picExtendedMove = nullptr;
    QLabel* imgExtendedMove[2] = {};
    VocabularyCombo* cboUserVocabs = nullptr;
    QPushButton* cmdAddNewVocabulary = nullptr;
    QPushButton* cmdDeleteVocabulary = nullptr;
    // A control's own enabled state, whatever its frame's (the editing
    // panel is disabled in the test view).
    static bool ownEnabled(const QWidget* w) { return w->isEnabledTo(w->parentWidget()); }
    QPushButton* defaultButton() const { return mpDefaultButton; }
    QPushButton* cancelButton() const { return mpCancelButton; }

private:
    void setDefaultButton(QPushButton* button);
    void setCancelButton(QPushButton* button);

    QMenu* mnuPopup = nullptr;
    QAction* mnuPopupShow = nullptr;
    QAction* mnuPopupOptions = nullptr;
    QAction* mnuPopupDisable = nullptr;
    QAction* mnuPopupAbout = nullptr;
    QAction* mnuPopupExit = nullptr;
};
