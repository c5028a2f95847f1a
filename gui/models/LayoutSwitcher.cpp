#include "gui/models/LayoutSwitcher.h"

#include "platform/KeyboardLayouts.h"

void LayoutSwitcher::windowEntered()
{
    m_users = m_layouts.current();
    m_switched = false;
}

void LayoutSwitcher::fieldEntered(int index)
{
    // A field can get the focus before the window reports its activation.
    if (m_users < 0)
        m_users = m_layouts.current();
    if (index < 0) {
        giveBack();
        return;
    }
    m_layouts.activate(index);
    m_switched = true;
}

void LayoutSwitcher::windowLeft()
{
    giveBack();
    m_users = -1;
}

void LayoutSwitcher::giveBack()
{
    if (!m_switched)
        return;
    m_switched = false;
    if (m_users >= 0 && m_layouts.current() != m_users)
        m_layouts.activate(m_users);
}
