#include "ProtocolData.h"

int ProtocolData::GetKeyCodeByIndex(int) const { return 0; }
int ProtocolData::GetCustomKeyIndex(int) const { return 0; }
int ProtocolData::GetKeyCodeByMacVirtualKey(unsigned int) const { return 0; }
QString ProtocolData::GetKeyName(int) const { return QString(); }
QString ProtocolData::GetKeyDesc(int) const { return QString(); }
int ProtocolData::GetSysKeyCode(int code) const { return code; }
int ProtocolData::GetKeyCodeByScanCode(int, unsigned int) const { return 0; }
int ProtocolData::GetKeyCodeOfQt(int, unsigned int, unsigned int) const { return 0; }
int ProtocolData::GetFlashKeyCode(const int&) const { return 0; }
