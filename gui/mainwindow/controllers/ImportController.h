#pragma once

#include <QString>

struct WindowParts;

// A word list chosen in the Open dialog becomes a new dictionary: the
// question first, the new file beside the list (or in the user's data
// folder when the list's folder cannot be written), never replacing a file
// without asking, a wait cursor and a progress dialog while it runs, and the
// report of what was imported and what was skipped.
class ImportController
{
public:
    explicit ImportController(WindowParts& parts) : m_parts(parts) {}

    struct Imported
    {
        // Empty when the user declined or cancelled or the import failed
        // (each already told); the open dictionary is then untouched.
        QString path;
        // The first vocabulary the words went into, to show first.
        QString vocabulary;
    };
    Imported importIntoNewDictionary(const QString& listPath);

private:
    void report(const struct ImportReport& report);

    WindowParts& m_parts;
};
