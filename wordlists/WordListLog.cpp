/*
 * Defines the wordListLog category declared in the header, under the name verbarium.wordlists.
 */
#include "wordlists/WordListLog.h"

Q_LOGGING_CATEGORY(wordListLog, "verbarium.wordlists")
