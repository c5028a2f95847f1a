#include "app/Application.h"

#include "app/CommandLine.h"
#include "app/DesktopServices.h"
#include "app/SafeApplication.h"
#include "app/UnixSignals.h"
#include "core/AppSettings.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/Texts.h"
#include "gui/dialogs/WidgetMessageBoxes.h"
#include "gui/mainwindow/MainWindow.h"
#include "platform/linux/DisplayCheck.h"
#include "platform/linux/LockFileSingleInstance.h"
#include "store/Database.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QSessionManager>
#include <QTimer>

#include <ctime>

namespace Application {

namespace {

Q_LOGGING_CATEGORY(lcStart, "verbarium.start", QtInfoMsg)

void chooseDisplayPlatform()
{
    // Wayland forbids the stay-on-top and pop-to-front the program exists
    // for; XWayland allows both.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") &&
        !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
} // namespace

int Main(int argc, char** argv)
{
    // The terminal side needs no window and must not meet a running copy.
    CommandLine::Request request = CommandLine::requestOf(argc, argv);
    if (request.kind == CommandLine::Request::Terminal)
        return CommandLine::run(argc, argv);

    chooseDisplayPlatform();
    LockFileSingleInstance instance;
    if (request.kind == CommandLine::Request::OpenFile) {
        // A running copy is handed the file; without a display a word list
        // is imported in the terminal.
        if (const std::optional<int> status = CommandLine::beforeOpening(
                argc, argv, request, instance, DisplayCheck::available()))
            return *status;
    } else {
        // A second copy ends before it touches the display: no window, no message.
        if (!instance.tryAcquire())
            return 0;
        if (!DisplayCheck::available())
            return CommandLine::withoutDisplay(argc, argv);
    }
    SafeApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Verbarium"));
    QApplication::setApplicationName(QStringLiteral("Verbarium"));
    QApplication::setApplicationVersion(QStringLiteral(VERBARIUM_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("verbarium"));
    QApplication::setQuitOnLastWindowClosed(false);

    Database::configureEngine();
    SettingsStore settingsStore;
    const SettingsStore::StartupValues startup = startUp(settingsStore);
    Settings settings(startup.settings);
    const Texts texts(settings);
    WidgetMessageBoxes messages(texts);
    DesktopServices desktop;
    const MainWindowServices services = desktop.forWindow(settingsStore, settings, texts, messages);
    MainWindow window(services, startup);
    messages.setOwner(&window);
    QObject::connect(&window, &MainWindow::unloaded, &app, &QApplication::quit,
                     Qt::QueuedConnection);

    // Termination signals and the end of the desktop session close the
    // program the way the system closes it: settings written, icon removed.
    UnixSignals unixSignals;
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &window,
                     [&window](int) { window.unload(MainWindow::ClosedBySystem); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.unload(MainWindow::ClosedBySystem); });

    if (!window.load()) {
        window.unload(MainWindow::ClosedByProgram);
        return 0;
    }
    if (window.isUnloaded())
        return 0;
    instance.acceptHandOvers([&window](const QString& file) { window.openGivenFile(file); });
    // Once the event loop runs the program answers: the start-up benchmark
    // waits for this line, which gives the processor time the start took
    // (a figure a loaded machine does not inflate as it does the clock's).
    QTimer::singleShot(0, &app, [] {
        timespec cpu = {};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        qCDebug(lcStart).nospace()
            << "ready to quiz, cpu_ms=" << qint64(cpu.tv_sec) * 1000 + cpu.tv_nsec / 1000000;
    });
    if (request.kind == CommandLine::Request::OpenFile)
        QTimer::singleShot(0, &window, [&window, &request] { window.openGivenFile(request.file); });
    return app.exec();
}

} // namespace Application
