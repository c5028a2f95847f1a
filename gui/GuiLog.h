#pragma once

#include <QLoggingCategory>

// Failures the window skips on purpose (a step that may fail, a text that
// is missing) are logged here once, so that a skipped step leaves a trace.
Q_DECLARE_LOGGING_CATEGORY(lcWindow)
