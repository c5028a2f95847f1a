#include "core/Settings.h"

void Settings::setValues(const SettingsRecord& values)
{
    const SettingsRecord before = m_values;
    m_values = values;
    // Every receiver sees all the new values, whichever key it is told of.
    for (const SettingRow& row : SettingKeys::rows())
        if (!SettingKeys::sameValue(before, m_values, row.key))
            Q_EMIT changed(row.key);
}

void Settings::change(const std::function<void(SettingsRecord&)>& edit)
{
    SettingsRecord edited = m_values;
    edit(edited);
    setValues(edited);
}
