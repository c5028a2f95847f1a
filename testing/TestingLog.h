#pragma once

#include <QLoggingCategory>

#include <source_location>

// Steps of the test set and the word choice skipped on purpose (an engine
// failure on one table or one draw) are logged here once each.
Q_DECLARE_LOGGING_CATEGORY(lcTesting)

// Logs a skipped step with where it was skipped and why.
void logSkippedStep(const QString& reason,
                    const std::source_location& where = std::source_location::current());
