#include "gui/models/AppearanceModel.h"

#include "core/Paths.h"

#include <QFileInfo>

void AppearanceModel::open(const QString& database)
{
    m_database = database;
    if (database.isEmpty())
        return;
    const QString path = Paths::appearanceFile(database);
    // A dictionary met for the first time keeps the look the fields have.
    if (!QFileInfo::exists(path)) {
        save();
        return;
    }
    if (const std::optional<DictionaryAppearance> read = AppearanceFile::load(path, m_appearance))
        m_appearance = *read;
}

void AppearanceModel::save() const
{
    // No file beside a dictionary that is not there (one that failed to open).
    if (!m_database.isEmpty() && QFileInfo::exists(m_database))
        AppearanceFile::save(Paths::appearanceFile(m_database), m_appearance);
}
