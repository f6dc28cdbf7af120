#include "store/LocalDB.h"

LocalDB::LocalDB() {}
LocalDB::~LocalDB() {}

bool LocalDB::openDB()
{
    return false;
}

void LocalDB::closeDB()
{
    
}

void LocalDB::createTable()
{
    
}

void LocalDB::initDatabase()
{
    
}

bool LocalDB::writeConfigData(QString key, QString value)
{
    return false;
}

bool LocalDB::readConfigData(QString key, QString& value)
{
    return false;
}

bool LocalDB::updateConfigData(QString key, QString value)
{
    return false;
}

void LocalDB::clearTable()
{
    
}
