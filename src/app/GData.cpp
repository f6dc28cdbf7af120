#include "app/GData.h"

#include <QSettings>

// The language tables are compiled into the program's library; naming their
// resource initialiser keeps them in every executable that uses GData. (The
// initialiser lives in the global namespace, so this may not sit in an
// unnamed one.)
static void registerLanguageTables()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(language);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

QSettings* openLanguageTable(int lcid)
{
    registerLanguageTables();
    const QString path = lcid == 2052 ? QStringLiteral(":/language/2052.ini") : QStringLiteral(":/language/1033.ini");
    auto* table = new QSettings(path, QSettings::IniFormat);
    table->setIniCodec("UTF-8");
    return table;
}

} // namespace

GData::GData()
    : m_lan_settings(openLanguageTable(1033))
{
}

GData::~GData()
{
    delete m_lan_settings;
    m_lan_settings = nullptr;
}

QString GData::GetLan(int id)
{
    if (!m_lan_settings)
        return QString();
    return m_lan_settings->value(QStringLiteral("LAN/%1").arg(id)).toString();
}

void GData::SetLanguageLCID(int lcid)
{
    if (lcid == m_lcid)
        return;
    m_lcid = lcid;
    delete m_lan_settings;
    m_lan_settings = openLanguageTable(lcid);
}
