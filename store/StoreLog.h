#pragma once

#include <QLoggingCategory>

// "verbarium.store": a failure that a rule skips on purpose is logged here
// once before the step is skipped, so that nothing is swallowed silently.
Q_DECLARE_LOGGING_CATEGORY(storeLog)
