/*
 * Defines the storeLog category declared in the header, under the name verbarium.store.
 */
#include "store/StoreLog.h"

Q_LOGGING_CATEGORY(storeLog, "verbarium.store")
