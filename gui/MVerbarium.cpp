#include "gui/MVerbarium.h"

#include "core/TextTable.h"

namespace MVerbarium {

QString Text(int relativeId)
{
    return TextTable::LoadText(AppSettings.Language + relativeId);
}

} // namespace MVerbarium
