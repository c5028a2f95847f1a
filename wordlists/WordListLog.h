#pragma once

#include <QLoggingCategory>

// Failures the word-list code skips on purpose: "verbarium.wordlists".
Q_DECLARE_LOGGING_CATEGORY(wordListLog)
