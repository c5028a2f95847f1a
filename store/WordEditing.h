#pragma once

#include "store/EngineError.h"

#include <QString>

#include <optional>

class Recordset;

// What the save of a typed word decided. The window shows the message for
// each outcome and focuses field().
class SaveResult
{
public:
    enum Outcome
    {
        Saved,
        NothingTyped,       // both texts empty: the edit is to be abandoned
        MissingOriginal,    // a translation but no original
        MissingTranslation, // an original but no translation
        TooLong,            // longer than the field's defined size
        Duplicate,          // the vocabulary already holds this original (3022, 3633)
        HoldsNul,           // a NUL character (code 0), which no text may hold
        Refused             // any other refusal of the engine
    };
    // The word fields a result is about, numbered as the word text boxes.
    enum Field
    {
        Original = 0,
        Translation = 1
    };

    static SaveResult saved(qint32 id, bool added);
    static SaveResult missing(Outcome outcome);
    static SaveResult tooLong(Field field, int limit, qsizetype length);
    static SaveResult holdsNul(Field field);
    static SaveResult refused(const EngineError& error);

    Outcome outcome() const { return m_outcome; }
    // TooLong, HoldsNul and Duplicate: the field to correct; MissingOriginal and
    // MissingTranslation: the field to fill in.
    Field field() const { return m_field; }
    // TooLong: the field's defined size and the characters beyond it.
    int limit() const { return m_limit; }
    qsizetype excess() const { return m_excess; }
    // Duplicate and Refused: the engine's error.
    const std::optional<EngineError>& error() const { return m_error; }
    // Saved: the saved word's id (0 when it cannot be read) and whether it
    // was a new word.
    qint32 id() const { return m_id; }
    bool added() const { return m_added; }

private:
    explicit SaveResult(Outcome outcome) : m_outcome(outcome) {}

    Outcome m_outcome;
    Field m_field = Original;
    int m_limit = 0;
    qsizetype m_excess = 0;
    std::optional<EngineError> m_error;
    qint32 m_id = 0;
    bool m_added = false;
};

// The save of a word being edited or added in a record set. The checks
// read the texts as typed, before trimming: a NUL character (which other
// programs read as the end of the text), lengths against the defined
// sizes of `original` and `translation` (original first), then which of
// the two is empty. The save writes the trimmed texts.
namespace WordEditing {

// The first check that fails, or nothing when the word may be saved.
std::optional<SaveResult> check(const Recordset& record, const QString& original,
                                const QString& translation);
// check, then the trimmed texts go into the pending record and it is
// saved; the saved record becomes current. Other fields (pronounce, test)
// are saved as the record holds them. A refused save keeps the edit
// pending.
SaveResult save(Recordset& record, const QString& original, const QString& translation);

} // namespace WordEditing
