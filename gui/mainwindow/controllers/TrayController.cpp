#include "gui/mainwindow/controllers/TrayController.h"

#include "core/AppSettings.h"
#include "core/Texts.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/models/CheckAction.h"
#include "resources/Resources.h"
#include "testing/PopupCycle.h"

#include <QAction>
#include <QCursor>
#include <QEventLoop>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRubberBand>

namespace {
constexpr int AnimationMs = 150;
} // namespace

TrayController::TrayController(WindowParts& parts) : QObject(&parts.window), m_parts(parts)
{
    m_menu = new QMenu(&parts.window);
    m_menu->setObjectName(QStringLiteral("mnuPopup"));
    const auto entry = [this](const char* name) {
        QAction* action = m_menu->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    m_show = entry("mnuPopupShow");
    QFont bold = m_show->font();
    bold.setBold(true);
    m_show->setFont(bold);
    m_options = entry("mnuPopupOptions");
    m_statistics = entry("mnuPopupStatistics");
    m_disable = entry("mnuPopupDisable");
    m_menu->addSeparator();
    m_about = entry("mnuPopupAbout");
    m_menu->addSeparator();
    m_exit = entry("mnuPopupExit");
    m_menu->setDefaultAction(m_show);

    connect(m_show, &QAction::triggered, this, [this] { m_parts.cycle->popUpNow(); });
    connect(m_disable, &QAction::triggered, this, [this] { m_parts.cycle->toggleEnabled(); });
    connect(m_exit, &QAction::triggered, this, &TrayController::exit);
    // The dialogs belong to the window.
    connect(m_options, &QAction::triggered, this, &TrayController::optionsRequested);
    connect(m_about, &QAction::triggered, this, &TrayController::aboutRequested);
    connect(m_statistics, &QAction::triggered, this, &TrayController::statisticsRequested);
    // A tray click while the menu is open must neither open a second menu
    // nor show the window.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { m_menuOpen = true; });
    connect(m_menu, &QMenu::aboutToHide, this, [this] { m_menuOpen = false; });
    TrayIcon& tray = parts.services.tray;
    tray.setContextMenu(m_menu);
    connect(&tray, &TrayIcon::activated, this, &TrayController::activated);
    updateMenuCaptions();
}

QString TrayController::tip(TextId textId)
{
    m_tipLanguage = m_parts.services.texts.language();
    return QStringLiteral("Verbarium") + m_parts.text(textId);
}

void TrayController::addStartingIcon()
{
    m_parts.services.tray.add(m_parts.window.windowIcon(), tip(TextId::IsEnabled));
}

void TrayController::keepInTaskBarWithoutTray()
{
    // A program hidden without a tray would show nothing at all until its
    // first word: the user could not reach it, nor tell that it runs.
    if (m_parts.services.tray.isAvailable())
        return;
    m_parts.window.ensureBuilt();
    m_parts.window.showMinimized();
}

void TrayController::add(Picture picture)
{
    TrayIcon& tray = m_parts.services.tray;
    if (picture == Picture::Disabled)
        tray.add(Resources::trayDisabledIcon(), tip(TextId::IsDisabled));
    else
        tray.add(m_parts.window.windowIcon(), tip(TextId::IsEnabled));
}

void TrayController::modify(Picture picture)
{
    TrayIcon& tray = m_parts.services.tray;
    switch (picture) {
    case Picture::Own:
        tray.modify(m_parts.window.windowIcon(), tip(TextId::IsEnabled));
        break;
    case Picture::Blink:
        tray.modify(Resources::trayBlinkIcon(), tip(TextId::IsEnabled));
        break;
    case Picture::Disabled:
        tray.modify(Resources::trayDisabledIcon(), tip(TextId::IsDisabled));
        break;
    }
}

void TrayController::removeIcon()
{
    m_parts.services.tray.remove();
}

void TrayController::updateTip()
{
    // An icon that has the tip of this language keeps it (the window built
    // after the start captions itself in the tray's language).
    if (m_tipLanguage != m_parts.services.texts.language() && m_parts.state.isLoaded() &&
        !m_parts.window.isVisible() && m_parts.services.tray.isShown())
        modify(m_parts.cycle->isEnabled() ? Picture::Own : Picture::Disabled);
}

void TrayController::updateMenuCaptions()
{
    const qint32 language = m_parts.services.texts.language();
    const auto caption = [language](QAction* action, TextId textId) {
        // A missing text leaves the caption as it was.
        if (const QString t = Texts::textIn(language, textId); !t.isEmpty())
            action->setText(t);
    };
    caption(m_show, TextId::Show);
    caption(m_options, TextId::Options);
    caption(m_statistics, TextId::StatisticsMenu);
    caption(m_disable,
            !m_parts.cycle || m_parts.cycle->isEnabled() ? TextId::Disable : TextId::Enable);
    caption(m_about, TextId::About);
    caption(m_exit, TextId::Exit);
}

void TrayController::showTestingEnabled(bool enabled)
{
    const qint32 language = m_parts.services.texts.language();
    if (const QString t = Texts::textIn(language, enabled ? TextId::Disable : TextId::Enable);
        !t.isEmpty())
        m_disable->setText(t);
}

void TrayController::setDisableCommandEnabled(bool enabled)
{
    m_disable->setEnabled(enabled);
}

void TrayController::exit()
{
    m_parts.state.requestExit();
    m_parts.window.unload(MainWindow::ClosedByProgram);
}

void TrayController::activated(TrayIcon::Activation reason)
{
    if (!m_parts.state.isLoaded() || m_menuOpen || m_menu->isVisible())
        return;
    const quint8 singleClick = m_parts.services.settings.values().SingleClick;
    switch (reason) {
    case TrayIcon::Activation::Trigger:
        if (singleClick != 0)
            m_parts.cycle->popUpNow();
        break;
    case TrayIcon::Activation::DoubleClick:
        if (singleClick == 0)
            m_parts.cycle->popUpNow();
        break;
    case TrayIcon::Activation::Context:
        // The platform's tray opens its context menu itself; where it did
        // not, open it here, "Show" as the bold default.
        m_menu->setDefaultAction(m_show);
        m_menu->popup(QCursor::pos());
        break;
    }
}

void TrayController::hideToTray()
{
    if (!m_parts.window.isVisible())
        return;
    // The editing view and the slide show end before the window leaves.
    Q_EMIT leavingForTray();
    m_parts.cycle->hideToTray();
}

void TrayController::animate(bool toTray)
{
    const QRect tray = m_parts.services.tray.geometry();
    if (tray.isEmpty())
        return;
    const QRect frame = m_parts.window.frameGeometry();
    // A frame flies between the icon and the window; the window itself
    // keeps its size and place.
    fly(toTray ? frame : tray, toTray ? tray : frame);
}

void TrayController::animateClosing(const QRect& frame)
{
    // The program ends once the frame has shrunk to the window's centre.
    QPropertyAnimation* flight = fly(frame, QRect(frame.center(), QSize(1, 1)));
    QEventLoop landing;
    connect(flight, &QPropertyAnimation::finished, &landing, &QEventLoop::quit);
    landing.exec(QEventLoop::ExcludeUserInputEvents);
}

QPropertyAnimation* TrayController::fly(const QRect& from, const QRect& to)
{
    MainWindow& window = m_parts.window;
    auto* band = new QRubberBand(QRubberBand::Rectangle);
    band->setObjectName(QStringLiteral("trayAnimation"));
    band->setAttribute(Qt::WA_DeleteOnClose);
    auto* flight = new QPropertyAnimation(band, "geometry", band);
    flight->setObjectName(QStringLiteral("trayAnimation"));
    flight->setDuration(AnimationMs);
    flight->setStartValue(from);
    flight->setEndValue(to);
    connect(flight, &QPropertyAnimation::finished, band, &QWidget::close);
    connect(&window, &QObject::destroyed, band, &QWidget::close);
    band->setGeometry(flight->startValue().toRect());
    band->show();
    flight->start();
    return flight;
}

void TrayController::animateFromTray()
{
    if (!m_parts.window.isMinimized())
        animate(false);
}

void TrayController::showWindow()
{
    MainWindow& window = m_parts.window;
    window.applyOnTop();
    Q_EMIT windowShowing();
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    // Again with the frame, which a window gets once shown.
    Q_EMIT windowShowing();
    window.raise();
    window.activateWindow();
}

void TrayController::hideWindow()
{
    MainWindow& window = m_parts.window;
    if (!window.isMinimized())
        animate(true);
    // Without a notification area the task bar keeps the window.
    if (m_parts.services.tray.isAvailable())
        window.hide();
    else
        window.showMinimized();
    m_parts.checkAction.setAction(CheckAction::Check);
    m_parts.words->clearTypedAnswers();
}
