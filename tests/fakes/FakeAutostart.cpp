#include "tests/fakes/FakeAutostart.h"

bool FakeAutostart::create(const QString& executable)
{
    calls.append(QLatin1String("create ") + executable);
    if (failCreate)
        return false;
    present = true;
    this->executable = executable;
    return true;
}

bool FakeAutostart::remove()
{
    calls.append(QStringLiteral("remove"));
    if (failRemove)
        return false;
    present = false;
    return true;
}
