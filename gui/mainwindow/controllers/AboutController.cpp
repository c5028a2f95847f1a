/*
 * Shows the about box and keeps only one open, raising it if asked again. From the window's button
 * it runs modally, between aboutToOpen and closed. From the tray it is shown without blocking and
 * deletes itself on close. The popup cycle is suspended while the window is hidden and resumed
 * when that box finishes.
 */
#include "gui/mainwindow/controllers/AboutController.h"

#include "about/AboutBox.h"
#include "core/AppSettings.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "testing/PopupCycle.h"

#include <QPushButton>

AboutController::AboutController(WindowParts& parts) : QObject(&parts.window), m_parts(parts)
{
    connect(parts.buttons->about(), &QPushButton::clicked, this, &AboutController::openFromWindow);
}

void AboutController::openFromWindow()
{
    if (raiseOpenBox())
        return;
    Q_EMIT aboutToOpen();
    {
        AboutBox box(m_parts.services.texts, m_parts.services.documents, onTop(), &m_parts.window);
        // The box lives on the stack here. Because m_box is a QPointer, it clears when the box is
        // destroyed at the end of the block, and the next open builds a new box.
        m_box = &box;
        box.exec();
    }
    Q_EMIT closed();
}

bool AboutController::onTop() const
{
    return m_parts.services.settings.values().OnTop != 0;
}

bool AboutController::raiseOpenBox()
{
    if (!m_box)
        return false;
    m_box->raise();
    m_box->activateWindow();
    return true;
}

void AboutController::openFromTray()
{
    if (raiseOpenBox())
        return;
    PopupCycle& cycle = *m_parts.cycle;
    // Suspended only when the window is hidden. The resume on finished runs in either case.
    if (!m_parts.window.isVisible())
        cycle.suspend();
    auto* box =
        new AboutBox(m_parts.services.texts, m_parts.services.documents, onTop(), &m_parts.window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_box = box;
    connect(box, &QDialog::finished, this, [this] { m_parts.cycle->resume(); });
    box->show();
}
