#include "mainwindow/FMain.h"

#include "app/AppSettings.h"
#include "app/MVerbarium.h"
#include "app/MessageBoxes.h"
#include "app/Paths.h"
#include "app/SharedProcedures.h"
#include "mainwindow/NotifyIcon.h"
#include "platform/TickSource.h"
#include "resources/Resources.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace MVerbarium;

FMain::FMain(const FMainServices& services, QWidget* parent)
    : QMainWindow(parent), s(services)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Verbarium"));
    setWindowIcon(Resources::applicationIcon());
    gFMain = this;
    Form_Initialize();
}

FMain::~FMain()
{
    if (gFMain == this)
        gFMain = nullptr;
}

void FMain::Form_Initialize()
{
    gfWinNT = IsWindowsNT();
    glTestStatus = 1;
    // The foreground lock timeout of the design has no Linux counterpart:
    // raise() and activateWindow() bring the window up.
    const QString defaultDatabase = Paths::defaultDatabaseName();
    const bool firstStart = !s.settings.contains(QStringLiteral("DatabaseName"));
    const SettingsStore::StartupValues values = s.settings.readAtStartup(defaultDatabase);
    AppSettings = values.settings;
    mlHeight = values.height;
    mlWidth = values.width;
    DatabaseName = values.databaseName;
    glPrevLanguage = 1000;
    mfTestView = true;
    CopyStarterDictionary(firstStart);
}

void FMain::CopyStarterDictionary(bool firstStart)
{
    // Only the very first start gets the starter dictionary; later a missing
    // dictionary leads the user to the Open command.
    if (!firstStart || DatabaseName != Paths::defaultDatabaseName() || QFileInfo::exists(DatabaseName))
        return;
    const QString starter = Paths::starterDictionary();
    if (!QFileInfo::exists(starter))
        return;
    QDir().mkpath(QFileInfo(DatabaseName).absolutePath());
    if (QFile::copy(starter, DatabaseName))
        QFile::setPermissions(DatabaseName, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther);
}

void FMain::Form_Load()
{
    CreateTrayMenu();
    mfLoaded = false;
    // The tray icon comes before the dictionary, so that an error reported
    // while opening it already has the program visible in the tray.
    NotifyIcon(s.tray, NotifyMessage::Add, windowIcon(), TrayTip(239));
    mfLoaded = true;
}

int FMain::FormLoadErrorHandler(int number, const QString& description)
{
    switch (number) {
    case 3045:
    case 3356:
        s.messages.show(Text(276), MessageBoxes::Icon::Critical);
        gfLoadFailed = true;
        mfExitRequested = true;
        return 2;
    default:
        break;
    }
    s.messages.show(QString::number(number) + QStringLiteral(" - ") + description,
                    MessageBoxes::Icon::None, MessageBoxes::Buttons::Ok,
                    QStringLiteral("Error - Form_Load"));
    return number < 2420 ? 1 : 2;
}

bool FMain::Unload(UnloadMode mode)
{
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
    const UnloadMode mode = event->spontaneous() ? ClosedByUser : ClosedByProgram;
    if (Unload(mode))
        event->accept();
    else
        event->ignore();
}

bool FMain::Form_QueryUnload(UnloadMode mode)
{
    if (AppSettings.HideToSysTray != 0 && !mfExitRequested && mode < ClosedBySystem) {
        hide();
        return false;
    }
    s.timer.stop();
    if (isVisible())
        hide();
    const qint32 height = mfTestView ? mlHeight : mlHeight - 915;
    s.settings.writeAtExit(AppSettings, DatabaseName, height, mlWidth);
    NotifyIcon(s.tray, NotifyMessage::Delete, QIcon(), QString());
    return true;
}
