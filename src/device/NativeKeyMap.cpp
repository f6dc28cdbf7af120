#include "NativeKeyMap.h"

#include <QKeyEvent>

#include "ProtocolData.h"

namespace ardel {

int macVirtualKeyFromNativeScanCode(quint32) { return -1; }

int keyCodeFromKeyEvent(const QKeyEvent*) { return 0; }

} // namespace ardel
