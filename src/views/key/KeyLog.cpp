/*
 * Defines the logging category, with a default level that drops debug messages.
 */
#include "views/key/KeyLog.h"

Q_LOGGING_CATEGORY(lcKeys, "ardel.keys", QtInfoMsg)
