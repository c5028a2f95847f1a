#include "core/SearchText.h"

QString searchableBeginning(const QString& text)
{
    QString result = text;
    for (QChar cut : {QLatin1Char(']'), QLatin1Char('"')}) {
        const qsizetype at = result.indexOf(cut);
        if (at >= 0)
            result.truncate(at);
    }
    return result;
}
