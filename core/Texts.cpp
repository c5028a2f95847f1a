#include "core/Texts.h"

#include "core/AppSettings.h"
#include "core/TextTable.h"

Texts::Texts(const SettingsRecord& settings) : m_settings(settings) {}

qint32 Texts::language() const
{
    return m_settings.Language;
}

QString Texts::text(int relativeId) const
{
    return TextTable::text(m_settings.Language + relativeId);
}

QString Texts::textIn(qint32 language, int relativeId)
{
    try {
        return TextTable::text(language + relativeId);
    } catch (const TextTable::TextNotFound&) {
        return QString();
    }
}
