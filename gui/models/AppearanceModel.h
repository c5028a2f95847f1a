#pragma once

#include "core/FieldAppearance.h"

#include <QString>

// The look of the open dictionary's word fields and splitters, free of
// widgets: read from the dictionary's appearance file when the dictionary
// opens (and the file written at once from the look held when there is
// none), kept while the program rests in the tray, shown by the fields once
// the window is built, and written back when the dictionary is left.
class AppearanceModel
{
public:
    // Reads the appearance file of the dictionary `database` over the look
    // held, or writes one from that look when there is none. Layout symbols
    // stay as the file names them: the window checks them against the
    // installed layouts when it shows them.
    void open(const QString& database);
    const QString& database() const { return m_database; }

    const DictionaryAppearance& appearance() const { return m_appearance; }
    void setAppearance(const DictionaryAppearance& appearance) { m_appearance = appearance; }
    // The voice of field 0..2, as the appearance file keeps it.
    void setVoice(int field, const QString& voice) { m_appearance.fields[field].voice = voice; }

    // Writes the look to the open dictionary's appearance file, when the
    // dictionary is there; a file that holds it already stays untouched.
    void save() const;

private:
    QString m_database;
    DictionaryAppearance m_appearance;
};
