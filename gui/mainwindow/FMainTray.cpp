// The tray icon, its menu and the testing switch.
#include "gui/mainwindow/FMain.h"

#include "core/Texts.h"

#include "gui/mainwindow/NotifyIcon.h"
#include "core/TickSource.h"
#include "resources/Resources.h"

#include <QAction>
#include <QMenu>

QString FMain::TrayTip(int textId) const
{
    // The text for the id is appended directly after the fixed name, with no separator between
    // them.
    return QStringLiteral("Verbarium") + text(textId);
}

// The menu order is fixed: Show, Options, Disable, a separator, About, a separator, Exit. Every
// action starts with an empty caption, which SetTrayMenuCaptions fills at the end.
void FMain::CreateTrayMenu()
{
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuPopupShow = mnuPopup->addAction(QString());
    mnuPopupShow->setObjectName(QStringLiteral("mnuPopupShow"));
    QFont bold = mnuPopupShow->font();
    bold.setBold(true);
    // The default entry is drawn bold.
    mnuPopupShow->setFont(bold);
    mnuPopupOptions = mnuPopup->addAction(QString());
    mnuPopupOptions->setObjectName(QStringLiteral("mnuPopupOptions"));
    mnuPopupDisable = mnuPopup->addAction(QString());
    mnuPopupDisable->setObjectName(QStringLiteral("mnuPopupDisable"));
    mnuPopup->addSeparator();
    mnuPopupAbout = mnuPopup->addAction(QString());
    mnuPopupAbout->setObjectName(QStringLiteral("mnuPopupAbout"));
    mnuPopup->addSeparator();
    mnuPopupExit = mnuPopup->addAction(QString());
    mnuPopupExit->setObjectName(QStringLiteral("mnuPopupExit"));
    mnuPopup->setDefaultAction(mnuPopupShow);

    // The windows behind these entries are not part of the program yet.
    mnuPopupOptions->setEnabled(false);
    mnuPopupAbout->setEnabled(false);

    // Only Show, Disable and Exit are connected here; Options and About get no handler.
    connect(mnuPopupShow, &QAction::triggered, this, &FMain::mnuPopupShow_Click);
    connect(mnuPopupDisable, &QAction::triggered, this, &FMain::mnuPopupDisable_Click);
    connect(mnuPopupExit, &QAction::triggered, this, &FMain::mnuPopupExit_Click);
    // The menu goes to the tray before its captions are set; the captions are filled in on the
    // same actions afterwards.
    s.tray.setContextMenu(mnuPopup);
    SetTrayMenuCaptions();
}

void FMain::SetTrayMenuCaptions()
{
    // Each caption is looked up in the current language. On the first call the captions are still
    // empty, so an entry whose text is missing stays blank.
    const auto caption = [this](QAction* action, int textId) {
        // A missing text leaves the caption as it was.
        if (const QString t = Texts::textIn(s.texts.language(), textId); !t.isEmpty())
            action->setText(t);
    };
    caption(mnuPopupShow, 220);
    caption(mnuPopupOptions, 206);
    // Text 222 is used while testing is enabled and 223 while it is off, the same choice that
    // showTestingEnabled makes.
    caption(mnuPopupDisable, mPopupCycle.isEnabled() ? 222 : 223);
    caption(mnuPopupAbout, 205);
    caption(mnuPopupExit, 225);
}

void FMain::showTestingEnabled(bool enabled)
{
    // This follows the same empty-text rule as the caption lambda, but takes the state as a
    // parameter instead of reading it from mPopupCycle.
    if (const QString t = Texts::textIn(s.texts.language(), enabled ? 222 : 223); !t.isEmpty())
        mnuPopupDisable->setText(t);
}

void FMain::mnuPopupDisable_Click()
{
    // Only the state flips here; the caption is not touched in this method.
    mPopupCycle.toggleEnabled();
}

void FMain::mnuPopupExit_Click()
{
    // The flag is set before Unload so it is already true while the unload runs.
    mfExitRequested = true;
    Unload(ClosedByProgram);
}
