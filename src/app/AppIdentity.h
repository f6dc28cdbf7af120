#pragma once

namespace ardel {

// Sets the application's fixed name (and clears the organisation) so that
// the per-user data directory does not depend on the binary's file name.
// Must run right after the application object exists and before any
// QStandardPaths lookup.
void setApplicationIdentity();

} // namespace ardel
