#include "app/AppIdentity.h"

#include <QCoreApplication>

namespace ardel {

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QString());
    QCoreApplication::setApplicationName(QStringLiteral("ArdelKeyboard"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.1"));
}

void useFixedFontResolution()
{
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "72");
}

} // namespace ardel
