#pragma once

#include <QString>

namespace ardel {

// Makes the per-user data folder `dir` with its missing parents. The folder
// holds recorded keystrokes (macros), so when it is made here it is made for
// its owner only (mode 0700); an existing folder keeps its mode. Returns
// whether `dir` is a folder afterwards.
bool makeDataFolder(const QString& dir);

// A path as the user is shown it: native separators, the home folder as "~".
QString shownPath(const QString& path);

} // namespace ardel
