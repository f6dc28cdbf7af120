#pragma once

#include <QString>

class QFile;

namespace ardel {

// Opens `path` for reading when it is a regular file once links are
// followed; anything else (a named pipe, a device, a directory, a dangling
// link) is refused. Every file a user picks or the data folder names is
// opened through here.
//
// The file is opened without blocking, so that a named pipe does not hold
// the program until something writes to it, and is checked on the open
// descriptor, so that nothing can be swapped in between check and read.
// On success `file` is open read-only and owns the descriptor; on failure
// it is closed.
//
// A path of the program's own resources (":/...") is opened by Qt's
// resource system: such files are built into the program.
bool openRegularFile(const QString& path, QFile& file);

} // namespace ardel
