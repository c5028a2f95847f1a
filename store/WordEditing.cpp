#include "store/WordEditing.h"

#include "store/Recordset.h"
#include "store/StoreLog.h"

namespace {

const QString OriginalName = QStringLiteral("original");
const QString TranslationName = QStringLiteral("translation");

// The defined size of a text field; 0 (no limit checked here, the engine
// still refuses) when the record set lacks it.
int definedSize(const Recordset& record, const QString& field)
{
    try {
        return record.field(field).size;
    } catch (const EngineError& e) {
        qCInfo(storeLog) << "no size to check for" << field << "-" << e.text();
        return 0;
    }
}

} // namespace

SaveResult SaveResult::saved(qint32 id, bool added)
{
    SaveResult result(Saved);
    result.m_id = id;
    result.m_added = added;
    return result;
}

SaveResult SaveResult::missing(Outcome outcome)
{
    SaveResult result(outcome);
    result.m_field = outcome == MissingTranslation ? Translation : Original;
    return result;
}

SaveResult SaveResult::tooLong(Field field, int limit, qsizetype length)
{
    SaveResult result(TooLong);
    result.m_field = field;
    result.m_limit = limit;
    result.m_excess = length - limit;
    return result;
}

SaveResult SaveResult::holdsNul(Field field)
{
    SaveResult result(HoldsNul);
    result.m_field = field;
    return result;
}

SaveResult SaveResult::refused(const EngineError& error)
{
    SaveResult result(error.isDuplicate() ? Duplicate : Refused);
    result.m_error = error;
    return result;
}

namespace WordEditing {

std::optional<SaveResult> check(const Recordset& record, const QString& original,
                                const QString& translation)
{
    if (original.contains(QChar(0)))
        return SaveResult::holdsNul(SaveResult::Original);
    if (translation.contains(QChar(0)))
        return SaveResult::holdsNul(SaveResult::Translation);
    const int originalSize = definedSize(record, OriginalName);
    if (originalSize > 0 && original.length() > originalSize)
        return SaveResult::tooLong(SaveResult::Original, originalSize, original.length());
    const int translationSize = definedSize(record, TranslationName);
    if (translationSize > 0 && translation.length() > translationSize)
        return SaveResult::tooLong(SaveResult::Translation, translationSize, translation.length());
    if (original.isEmpty() && translation.isEmpty())
        return SaveResult::missing(SaveResult::NothingTyped);
    if (original.isEmpty())
        return SaveResult::missing(SaveResult::MissingOriginal);
    if (translation.isEmpty())
        return SaveResult::missing(SaveResult::MissingTranslation);
    return std::nullopt;
}

SaveResult save(Recordset& record, const QString& original, const QString& translation)
{
    if (std::optional<SaveResult> problem = check(record, original, translation))
        return *problem;
    const bool added = record.editMode() == Recordset::EditAdd;
    try {
        record.setValue(OriginalName, original.trimmed());
        record.setValue(TranslationName, translation.trimmed());
        record.update();
        record.setBookmark(record.lastModified());
    } catch (const EngineError& e) {
        return SaveResult::refused(e);
    }
    qint32 id = 0;
    try {
        id = record.value(QStringLiteral("id")).toInt();
    } catch (const EngineError& e) {
        qCInfo(storeLog) << "the saved word has no id to read:" << e.text();
    }
    return SaveResult::saved(id, added);
}

} // namespace WordEditing
