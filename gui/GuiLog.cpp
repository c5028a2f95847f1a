#include "gui/GuiLog.h"

Q_LOGGING_CATEGORY(lcWindow, "verbarium.window")
