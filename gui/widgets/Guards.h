#pragma once

#include "gui/GuiLog.h"

#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include <exception>

// Small helpers the main window's files share.

// The wait cursor for as long as a long operation of `window` runs, when the
// window is shown: hidden in the tray (opening the dictionary at start) there
// is nothing to show it over, and the cursor theme's frames would stay loaded.
class WaitCursor
{
public:
    explicit WaitCursor(const QWidget& window) : m_shown(window.isVisible())
    {
        if (m_shown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_shown)
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};

// Suspends repainting while many controls change at once.
class UpdatesGuard
{
public:
    explicit UpdatesGuard(QWidget* w) : m_w(w), m_was(w->updatesEnabled())
    {
        w->setUpdatesEnabled(false);
    }
    ~UpdatesGuard() { m_w->setUpdatesEnabled(m_was); }
    UpdatesGuard(const UpdatesGuard&) = delete;
    UpdatesGuard& operator=(const UpdatesGuard&) = delete;

private:
    QWidget* m_w;
    bool m_was;
};

// Runs a step that may fail; a failure is logged and skipped. True when it
// ran through.
template <typename Step> bool skipOnError(Step step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        qCInfo(lcWindow) << "step skipped:" << e.what();
        return false;
    }
}

// The first item equal to `text` with exact case; -1 when there is none.
inline int findExact(const QComboBox* combo, const QString& text)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text)
            return i;
    return -1;
}
