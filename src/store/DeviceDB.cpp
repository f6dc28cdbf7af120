#include "store/DeviceDB.h"

// Interface stubs; the implementation follows.

DeviceDB* DeviceDB::getDBInst()
{
    static DeviceDB inst;
    return &inst;
}

DeviceDB::DeviceDB() : m_defaultProfile(QStringLiteral("Profile")) {}
DeviceDB::~DeviceDB() {}

bool DeviceDB::initDB(QString name)
{
    return false;
}

void DeviceDB::closeDB()
{
    
}

bool DeviceDB::openDB()
{
    return false;
}

void DeviceDB::createTable()
{
    
}

void DeviceDB::initDatabase()
{
    
}

void DeviceDB::clearTable()
{
    
}

void DeviceDB::setDefaultProfile(QString name)
{
    
}

int DeviceDB::InserMacroData(QString name)
{
    return 0;
}

void DeviceDB::writeConfigData(int profile)
{
    
}

bool DeviceDB::writeConfigData(int profile, QString key, QString value)
{
    return false;
}

bool DeviceDB::readConfigData(int profile, QString key, QString& value)
{
    return false;
}

bool DeviceDB::updateConfigData(int profile, QString key, QString value)
{
    return false;
}

int DeviceDB::InsertKeyData(KeyboardKey key)
{
    return 0;
}

bool DeviceDB::InsertKeyData(QVector<KeyboardKey> keys)
{
    return false;
}

bool DeviceDB::QueryKeyDataInfo(int profile, int keyvalue, int fnlayer, KeyboardKey& key)
{
    return false;
}

int DeviceDB::QueryKeyDataInfo(int profile, int fnlayer, QVector<KeyboardKey*>& keys)
{
    return 0;
}

int DeviceDB::QueryKeyData(int profile, int fnlayer, QVector<KeyboardKey*>& keys)
{
    return 0;
}

int DeviceDB::GetKetMacroValue(int profile, int keyvalue, int fnlayer)
{
    return 0;
}

int DeviceDB::QueryWireModeKeyMacro(int profile)
{
    return 0;
}

int DeviceDB::QueryKeyMacroCount()
{
    return 0;
}

bool DeviceDB::ResetProfile(int profile)
{
    return false;
}

int DeviceDB::GetLightModeCount(int profile)
{
    return 0;
}

int DeviceDB::InsertLightData(LightInfo& info)
{
    return 0;
}

bool DeviceDB::ModifyLightModeData(int profile, int mode, LightInfo& info)
{
    return false;
}

bool DeviceDB::SetCurSelLightMode(int profile, int mode)
{
    return false;
}

int DeviceDB::GetCurSelLightMode(int profile)
{
    return 0;
}

bool DeviceDB::GetLightModeData(int profile, int mode, LightInfo& info)
{
    return false;
}

int DeviceDB::GetAllLightModeData(int profile, QVector<LightInfo*>& list)
{
    return 0;
}

bool DeviceDB::ModifyLightModeBrightness(int profile, int mode, int value)
{
    return false;
}

bool DeviceDB::ModifyLightModeSpeed(int profile, int mode, int value)
{
    return false;
}

bool DeviceDB::ModifyLightModeRGBValue(int profile, int mode, int value)
{
    return false;
}

void DeviceDB::ResetLightMode(int profile)
{
    
}

bool DeviceDB::ModifyMacroInfo(MacroInfo& info)
{
    return false;
}

bool DeviceDB::QueryMacroData(int macro_id, MacroInfo& info)
{
    return false;
}

int DeviceDB::QueryAllMacroData(QVector<MacroInfo*>& list)
{
    return 0;
}

int DeviceDB::InsertMacroRecord(RecordInfo info)
{
    return 0;
}

int DeviceDB::QueryMacroRecordData(int macro_id, QVector<RecordInfo*>& list)
{
    return 0;
}

bool DeviceDB::DeleteMacAllRecord(int macro_id)
{
    return false;
}

int DeviceDB::GetMacroCount()
{
    return 0;
}

int DeviceDB::AddMacroData(MacroInfo info)
{
    return 0;
}

bool DeviceDB::ModifyMacroName(int macro_id, QString name)
{
    return false;
}

bool DeviceDB::DeleteMacroData(int macro_id)
{
    return false;
}

bool DeviceDB::QueryPlayTimes(int macro_id, int& play_times)
{
    return false;
}

int DeviceDB::addLEDData(int profile, QString name)
{
    return 0;
}

bool DeviceDB::modifyFirstFrameName(int led_id, QString path)
{
    return false;
}

bool DeviceDB::deleteLEDData(int led_id)
{
    return false;
}

int DeviceDB::GetALLLEDData(int profile, QVector<LEDData*>& list)
{
    return 0;
}

bool DeviceDB::buildSchemaAndSeed(bool seed)
{
    return false;
}

bool DeviceDB::seedRows()
{
    return false;
}

bool DeviceDB::runStatement(const QString& sql)
{
    return false;
}
