#pragma once

#include <QString>

struct SettingsRecord;

// The interface texts in the language the settings record names now; a
// language switch needs nothing more than a new `Language` in the record.
class Texts
{
public:
    explicit Texts(const SettingsRecord& settings);

    qint32 language() const;
    // Throws TextTable::TextNotFound for an id without a usable row.
    QString text(int relativeId) const;
    // The text in another language; empty when it has no usable row.
    static QString textIn(qint32 language, int relativeId);

private:
    const SettingsRecord& m_settings;
};
