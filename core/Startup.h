#pragma once

#include "core/AppSettings.h"

// The settings the program starts with. On the very first start (no
// dictionary named in the settings yet) the starter dictionary is copied to
// the default place first, so that a new user has words to learn; later a
// missing dictionary leads the user to the Open command instead.
SettingsStore::StartupValues startUp(const SettingsStore& store);
