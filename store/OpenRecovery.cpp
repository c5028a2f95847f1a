#include "store/OpenRecovery.h"

#include "store/EngineError.h"
#include "store/VocabularyRules.h"

Recovery Recovery::retry(const QString& table)
{
    return Recovery(Retry, table, false);
}

Recovery Recovery::of(Action action, bool reportsError)
{
    return Recovery(action, QString(), reportsError);
}

namespace OpenRecovery {

Recovery next(int errorNumber, int missingTableTries)
{
    switch (errorNumber) {
    case EngineError::FileNotFound:
    case EngineError::InvalidPath:
        return Recovery::of(Recovery::RunOpen);
    case EngineError::TableNotFound:
        if (missingTableTries <= 0)
            return Recovery::retry(VocabularyRules::General);
        if (missingTableTries == 1)
            return Recovery::retry(VocabularyRules::Learned);
        return Recovery::of(Recovery::RunOpen);
    case EngineError::FileInUse:
    case EngineError::ExclusiveElsewhere:
        return Recovery::of(Recovery::Fatal);
    default:
        break;
    }
    return Recovery::of(errorNumber < 2420 ? Recovery::Continue : Recovery::RunOpen, true);
}

} // namespace OpenRecovery
