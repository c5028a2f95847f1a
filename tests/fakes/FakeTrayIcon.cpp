#include "tests/fakes/FakeTrayIcon.h"

void FakeTrayIcon::add(const QIcon& icon, const QString& tip)
{
    records.append({Call::Add, icon.cacheKey(), icon.name(), tip});
    m_icon = icon;
    m_tip = tip;
    m_shown = true;
}

void FakeTrayIcon::modify(const QIcon& icon, const QString& tip)
{
    // As with the real icon, a modify does not show a removed icon.
    records.append({Call::Modify, icon.cacheKey(), icon.name(), tip});
    m_icon = icon;
    m_tip = tip;
}

void FakeTrayIcon::remove()
{
    records.append({Call::Remove, 0, {}, {}});
    m_shown = false;
}
