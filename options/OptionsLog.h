#pragma once

#include <QLoggingCategory>

// Steps of the options dialog that fail and are skipped on purpose.
Q_DECLARE_LOGGING_CATEGORY(lcOptions)
