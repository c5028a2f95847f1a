// The popup test cycle as the window shows it: the tray icon's clicks and
// menu, hiding to the tray and popping up out of it, and the window's part
// of the cycle (PopupView).
#include "gui/mainwindow/FMain.h"
#include "gui/SoundEffects.h"

#include "core/Paths.h"
#include "core/SharedProcedures.h"
#include "gui/mainwindow/NotifyIcon.h"
#include "gui/widgets/SplitterHandle.h"
#include "gui/widgets/VocabularyCombo.h"
#include "platform/SoundPlayer.h"
#include "core/TickSource.h"
#include "resources/Resources.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRubberBand>
#include <QToolBar>

namespace {
// Suspends repainting while the popup fills the window.
class FrozenWindow
{
public:
    explicit FrozenWindow(QWidget* w) : m_w(w), m_was(w->updatesEnabled())
    {
        w->setUpdatesEnabled(false);
    }
    ~FrozenWindow() { m_w->setUpdatesEnabled(m_was); }
    FrozenWindow(const FrozenWindow&) = delete;
    FrozenWindow& operator=(const FrozenWindow&) = delete;

private:
    QWidget* m_w;
    bool m_was;
};

constexpr int AnimationMs = 150;
} // namespace

void FMain::CreatePopupTest()
{
    mPopupCycle.setSecTimes(s.settings.SecTimes > 0 ? s.settings.SecTimes : 24);
    connect(&s.tray, &TrayIcon::activated, this, &FMain::picNotifier_MouseMove);
    connect(cmdCheck, &QPushButton::clicked, this, &FMain::cmdCheck_Click);
    // A tray click while the menu is open must neither open a second menu
    // nor show the window.
    connect(mnuPopup, &QMenu::aboutToShow, this, [this] { mfNotifierBusy = true; });
    connect(mnuPopup, &QMenu::aboutToHide, this, [this] { mfNotifierBusy = false; });
    ConnectMarking();
    // Counting starts with the program; an empty vocabulary stops it again.
    s.timer.start();
}

void FMain::tmrTimer_Timer()
{
    mPopupCycle.tick();
}

void FMain::mnuPopupShow_Click()
{
    mPopupCycle.popUpNow();
}

void FMain::picNotifier_MouseMove(TrayIcon::Activation reason)
{
    if (!mfLoaded || mfNotifierBusy || mnuPopup->isVisible())
        return;
    switch (reason) {
    case TrayIcon::Activation::Trigger:
        if (s.settings.SingleClick != 0)
            mnuPopupShow_Click();
        break;
    case TrayIcon::Activation::DoubleClick:
        if (s.settings.SingleClick == 0)
            mnuPopupShow_Click();
        break;
    case TrayIcon::Activation::Context:
        // The platform's tray opens its context menu itself; where it did
        // not, open it here, "Show" as the bold default.
        mnuPopup->setDefaultAction(mnuPopupShow);
        mnuPopup->popup(QCursor::pos());
        break;
    }
}

void FMain::HideToTray()
{
    if (!isVisible())
        return;
    if (!mfTestView) {
        mfHiding = true;
        cmdEditWords_Click();
    }
    QAction* slideShow = toolbarButton(QStringLiteral("SlideShow"));
    if (slideShow && slideShow->isChecked()) {
        QAction* test = toolbarButton(QStringLiteral("Test"));
        test->setChecked(true);
        tbrDictionary_ButtonClick(int(tbrDictionary->actions().indexOf(test)));
    }
    mPopupCycle.hideToTray();
}

void FMain::AnimateWindowMoving(bool fTo)
{
    const QRect tray = s.tray.geometry();
    if (tray.isEmpty())
        return;
    const QRect window = frameGeometry();
    // A frame flies between the icon and the window, as the caption
    // animation did; the window itself keeps its size and place.
    auto* band = new QRubberBand(QRubberBand::Rectangle);
    band->setObjectName(QStringLiteral("trayAnimation"));
    band->setAttribute(Qt::WA_DeleteOnClose);
    auto* flight = new QPropertyAnimation(band, "geometry", band);
    flight->setObjectName(QStringLiteral("trayAnimation"));
    flight->setDuration(AnimationMs);
    flight->setStartValue(fTo ? window : tray);
    flight->setEndValue(fTo ? tray : window);
    connect(flight, &QPropertyAnimation::finished, band, &QWidget::close);
    connect(this, &QObject::destroyed, band, &QWidget::close);
    band->setGeometry(flight->startValue().toRect());
    band->show();
    flight->start();
}

// --- PopupView ---------------------------------------------------------------

bool FMain::isWindowVisible() const
{
    return isVisible() && !isMinimized();
}


void FMain::setDisableCommandEnabled(bool enabled)
{
    mnuPopupDisable->setEnabled(enabled);
}

void FMain::addTrayIcon(TrayPicture picture)
{
    if (picture == TrayPicture::Disabled)
        NotifyIcon(s.tray, NotifyMessage::Add, Resources::trayDisabledIcon(), TrayTip(240));
    else
        NotifyIcon(s.tray, NotifyMessage::Add, windowIcon(), TrayTip(239));
}

void FMain::modifyTrayIcon(TrayPicture picture)
{
    switch (picture) {
    case TrayPicture::Own:
        NotifyIcon(s.tray, NotifyMessage::Modify, windowIcon(), TrayTip(239));
        break;
    case TrayPicture::Blink:
        NotifyIcon(s.tray, NotifyMessage::Modify, Resources::trayBlinkIcon(), TrayTip(239));
        break;
    case TrayPicture::Disabled:
        NotifyIcon(s.tray, NotifyMessage::Modify, Resources::trayDisabledIcon(), TrayTip(240));
        break;
    }
}

void FMain::deleteTrayIcon()
{
    NotifyIcon(s.tray, NotifyMessage::Delete, QIcon(), QString());
}

bool FMain::showTestWord(bool fNewWord)
{
    FrozenWindow frozen(this);
    if (!mfTestView)
        return true;
    for (int i = 0; i < 3; ++i)
        txtField[i]->setReadOnly(true);
    const bool hasWords = mlRecNumber != 0;
    if (hasWords) {
        if (ownEnabled(cmdDeleteVocabulary))
            toolbarButton(QStringLiteral("DeleteTo"))->setEnabled(true);
        lblNoOneRecord->hide();
        imgSplitter->show();
        imgVSplitter->show();
        picContainer->show();
        for (QWidget* tools : picFieldTools)
            tools->show();
        cmdCheck->setEnabled(true);
    } else {
        UpdateNoRecordCaption();
        ShowEmptyVocabulary(true);
        cmdCheck->setEnabled(false);
        MovingToolsEnable(false);
        cboVocabularies->setFocus();
    }
    fraDataControlPanel->setEnabled(false);
    setDefaultButton(cmdCheck);
    // The caret hidden by the last check comes back with the next word.
    for (int i = 0; i < 2; ++i)
        txtField[i]->setCursorWidth(1);
    if (fNewWord)
        ChoseWord();
    else
        ChooseTest();
    return hasWords;
}

void FMain::animateFromTray()
{
    if (!isMinimized())
        AnimateWindowMoving(false);
}

void FMain::showWindow()
{
    ApplyOnTop();
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void FMain::hideWindow()
{
    if (!isMinimized())
        AnimateWindowMoving(true);
    // Without a notification area the task bar keeps the window.
    if (s.tray.isAvailable())
        hide();
    else
        showMinimized();
    cmdCheck->setText(text(201));
    cmdCheck->setAccessibleName(cmdCheck->text());
    txtField[10]->clear();
    txtField[11]->clear();
}

void FMain::playPopupSound()
{
    playSoundEffect(s.sound, s.settings,
                  Paths::effectSound(QStringLiteral("popup.wav")));
}

void FMain::focusAnswer()
{
    if (!mfTestView)
        return;
    QPlainTextEdit* box = !txtField[10]->isHidden() ? txtField[10] : txtField[11];
    if (!box->isHidden())
        box->setFocus();
}
