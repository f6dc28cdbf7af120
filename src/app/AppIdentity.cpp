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

} // namespace ardel
