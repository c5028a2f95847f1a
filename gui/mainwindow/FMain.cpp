/*
 * Runs the main window's life from start-up to exit. The constructor only records the start-up
 * values. Form_Load then builds and connects the controls, restores the tool, pin and size, and
 * opens the dictionary last, with FormLoadErrorHandler deciding for each error whether to retry,
 * go on or leave. Close events and program requests both pass through Unload into
 * Form_QueryUnload, which either hides to the tray and refuses, or stops the timer, saves the
 * settings and removes the tray icon. m_unloaded makes any later Unload a no-op and lets later
 * close events through.
 */
#include "gui/mainwindow/FMain.h"

#include "core/AppSettings.h"
#include "gui/dialogs/MessageBoxes.h"
#include "core/Paths.h"
#include "core/Texts.h"
#include "core/SharedProcedures.h"
#include "gui/mainwindow/NotifyIcon.h"
#include "gui/widgets/SplitterHandle.h"
#include "gui/widgets/VocabularyCombo.h"
#include "core/TickSource.h"
#include "resources/Resources.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

FMain::FMain(const FMainServices& services, const SettingsStore::StartupValues& startup,
             QWidget* parent)
    : QMainWindow(parent), s(services)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Verbarium"));
    setWindowIcon(Resources::applicationIcon());
    Form_Initialize(startup);
}

FMain::~FMain()
{
    // Every bound field is unbound before the data control is closed.
    for (const auto& field : mBound)
        datDataBase.unbind(field.get());
    datDataBase.close();
}

void FMain::Form_Initialize(const SettingsStore::StartupValues& startup)
{
    mlHeight = startup.height;
    mlWidth = startup.width;
    DatabaseName = startup.databaseName;
    // Form_QueryUnload reads this flag when it works out the height to save.
    mfTestView = true;
}

QString FMain::text(int relativeId) const
{
    return s.texts.text(relativeId);
}

bool FMain::Form_Load()
{
    // The tray icon goes up before the window is built: building the controls
    // loads the fonts, and the icon need not wait for that. Clicks on it are
    // ignored until loading has finished.
    mfLoaded = false;
    CreateTrayMenu();
    NotifyIcon(s.tray, NotifyMessage::Add, windowIcon(), TrayTip(239));
    // Lets the tray icon appear before the slow control building, while user input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    CreateControls();
    BindFields();
    ConnectControls();
    ConnectVocabularyLists();
    connect(cmdEditWords, &QPushButton::clicked, this, &FMain::cmdEditWords_Click);
    connect(cmdMinimize, &QPushButton::clicked, this, &FMain::cmdMinimize_Click);
    connect(cmdFind, &QToolButton::clicked, this, &FMain::cmdFind_Click);
    ConnectEditing();
    // Both splitters convert drag positions with this screen's twips per pixel, so this must come
    // before any drag.
    for (SplitterHandle* splitter : {imgSplitter, imgVSplitter})
        splitter->setTwipsPerPixel(twipsPerPixel());
    connect(imgSplitter, &SplitterHandle::dragged, this, [this](int y) {
        mLayout.moveSplitter(y);
        Form_Resize();
    });
    connect(imgVSplitter, &SplitterHandle::dragged, this, [this](int x) {
        mLayout.moveVSplitter(x);
        Form_Resize();
    });
    cboVocabularies->setToolTip(s.settings.TableName);
    cboUserVocabs->setToolTip(s.settings.ToTableName);
    // Any stored tool other than the list is the find tool.
    const qint16 find = s.settingsStore.readFind();
    // For example, a stored 102 is kept, while a stored 0 or 103 becomes 101.
    ChangeTool(find == 101 || find == 102 ? find : 101);
    if (s.settings.WhichWords == 0)
        chkTest->setEnabled(false);
    QAction* pin = toolbarButton(QStringLiteral("Pin"));
    pin->setChecked(s.settings.OnTop != 0);
    pin->setIcon(Resources::toolbarIcon(s.settings.OnTop != 0 ? Resources::ImagePinOn
                                                                : Resources::ImagePinOff));
    cmdCheck->setText(text(201));
    ChangeLanguage();
    CreatePopupTest();

    // Tracking is off while the minimum and start-up client sizes are applied, and it is switched
    // back on before the first Form_Resize.
    mfTrackSize = false;
    ApplyMinimumSize();
    setClientTwips(mlWidth, mlHeight);
    mfTrackSize = true;
    Form_Resize();
    ApplyToolStates();
    // The dictionary comes after the tray icon, so that an error reported
    // while opening it already has the program visible in the tray.
    if (OpenDictionaryAtStartup())
        mfLoaded = true;
    // mfLoaded stays false when the dictionary steps leave early, but only a handler-marked
    // failure makes Form_Load return false.
    return !m_loadFailed;
}

int FMain::FormLoadErrorHandler(int number, const QString& description)
{
    // Runs the toolbar's Open button by its index, marks the window loaded and answers 2, so
    // Form_Load is left with the user choosing a file.
    const auto openCommand = [this] {
        const QList<QAction*> buttons = tbrDictionary->actions();
        tbrDictionary_ButtonClick(int(buttons.indexOf(toolbarButton(QStringLiteral("Open")))));
        mfLoaded = true;
        return 2;
    };
    switch (number) {
    case 3024:
    case 3044:
        return openCommand();
    // The first time, the table becomes "General" and the second time "Learned", each answering 0
    // so that the step runs again; once the counter reaches 2, the Open command is run instead.
    case 3078:
        if (miMissingTableCounter >= 2)
            return openCommand();
        SetTableName(miMissingTableCounter == 0 ? QStringLiteral("General") : QStringLiteral("Learned"));
        ++miMissingTableCounter;
        return 0;
    // Fatal: marking the exit as requested keeps Form_QueryUnload from hiding to the tray instead
    // of ending.
    case 3045:
    case 3356:
        s.messages.show(text(276), MessageBoxes::Icon::Critical);
        m_loadFailed = true;
        mfExitRequested = true;
        return 2;
    default:
        break;
    }
    s.messages.show(QString::number(number) + QStringLiteral(" - ") + description,
                    MessageBoxes::Icon::None, MessageBoxes::Buttons::Ok,
                    QStringLiteral("Error - Form_Load"));
    // Any other error is shown with its number; below 2420 loading goes on (1), otherwise the Open
    // command runs.
    return number < 2420 ? 1 : openCommand();
}

bool FMain::Unload(UnloadMode mode)
{
    // A second call answers true without asking Form_QueryUnload again.
    if (m_unloaded)
        return true;
    if (!Form_QueryUnload(mode))
        return false;
    m_unloaded = true;
    Q_EMIT unloaded();
    return true;
}

void FMain::closeEvent(QCloseEvent* event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    // Spontaneous events come from the window system and count as user closes; this path never
    // passes ClosedBySystem.
    const UnloadMode mode = event->spontaneous() ? ClosedByUser : ClosedByProgram;
    if (Unload(mode))
        event->accept();
    else
        event->ignore();
}

// Answering false after hiding to the tray leaves m_unloaded clear, so the window can still be
// closed later. Hiding needs the setting, no exit request, a user or program reason, and an
// available tray.
bool FMain::Form_QueryUnload(UnloadMode mode)
{
    // Without a notification area there is nowhere to hide to: close exits.
    if (s.settings.HideToSysTray != 0 && !mfExitRequested && mode < ClosedBySystem &&
        s.tray.isAvailable()) {
        HideToTray();
        return false;
    }
    s.timer.stop();
    if (isVisible())
        hide();
    QuitTestSet();
    // Outside the test view, the saved height is the current one less 915.
    const qint32 height = mfTestView ? mlHeight : mlHeight - 915;
    s.settingsStore.writeAtExit(s.settings, DatabaseName, height, mlWidth);
    // The tray icon is removed only after the settings have been written.
    NotifyIcon(s.tray, NotifyMessage::Delete, QIcon(), QString());
    return true;
}
