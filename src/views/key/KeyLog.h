#pragma once

#include <QLoggingCategory>

// What the key picture and the key tester see of each key press (key, text,
// scan codes). Off by default, so that typing never lands in the user's
// journal; QT_LOGGING_RULES="ardel.keys.debug=true" turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcKeys)
