#include "core/Texts.h"

#include "core/Settings.h"
#include "core/TextTable.h"

Texts::Texts(const Settings& settings) : m_language(settings.values().Language)
{
    connect(&settings, &Settings::changed, this, [this, &settings](SettingKey key) {
        if (key == SettingKey::Language)
            m_language = settings.values().Language;
    });
}

Texts::Texts(qint32 language) : m_language(language) {}

QString Texts::text(int relativeId) const
{
    return TextTable::text(m_language + relativeId);
}

QString Texts::textIn(qint32 language, int relativeId)
{
    try {
        return TextTable::text(language + relativeId);
    } catch (const TextTable::TextNotFound&) {
        return QString();
    }
}
