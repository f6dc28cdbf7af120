#pragma once

#include <QString>

class QWidget;

namespace ardel {

// The message that the settings file refused a write: text `text` of the
// language table with its %1 filled by the store file's path, as the user
// is shown it.
QString storeRefusedText(int text = 1300);

// Tells it in the program's message box over `parent` (title "Settings
// file"), once per refused write. Returns when the user has closed it.
void tellStoreRefused(QWidget* parent, int text = 1300);

} // namespace ardel
