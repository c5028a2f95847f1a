#pragma once

#include <QString>

// What start-up does after an engine error while opening the dictionary
// and its current vocabulary.
class Recovery
{
public:
    enum Action
    {
        Retry,    // run the failed step again with table() as the current vocabulary
        Continue, // go on with the next step
        RunOpen,  // leave start-up through the Open command (pick or create a dictionary)
        Fatal     // the dictionary is in use elsewhere: text 276, then the program ends
    };

    static Recovery retry(const QString& table);
    static Recovery of(Action action, bool reportsError = false);

    Action action() const { return m_action; }
    // Retry: the vocabulary to try.
    const QString& table() const { return m_table; }
    // The error is shown first as "number - description" under the title
    // "Error - Form_Load".
    bool reportsError() const { return m_reportsError; }

    friend bool operator==(const Recovery&, const Recovery&) = default;

private:
    Recovery(Action action, QString table, bool reportsError)
        : m_action(action), m_table(std::move(table)), m_reportsError(reportsError)
    {
    }

    Action m_action;
    QString m_table;
    bool m_reportsError;
};

namespace OpenRecovery {

// A missing or unusable file leads to the Open command; a missing
// vocabulary falls back to "General", then "Learned" (`missingTableTries`
// counts the Retry answers to 3078 so far), then to the Open command; a
// dictionary in use is fatal; any other error is reported, and start-up goes
// on below 2420 and leads to the Open command from 2420.
Recovery next(int errorNumber, int missingTableTries);

} // namespace OpenRecovery
