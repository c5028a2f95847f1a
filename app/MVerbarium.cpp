/*
 * Looks up the text whose id is AppSettings.Language plus relativeId.
 */
#include "app/MVerbarium.h"

#include "app/TextTable.h"

namespace MVerbarium {

QString Text(int relativeId)
{
    return TextTable::LoadText(AppSettings.Language + relativeId);
}

} // namespace MVerbarium
