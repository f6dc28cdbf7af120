/*
 * Sets process-wide Qt state for start-up, names and environment variables; build-time macros
 * supply the version, desktop id and rule path.
 */
#include "app/AppIdentity.h"

#include <QGuiApplication>

namespace ardel {

void setApplicationIdentity()
{
    // Left empty, the organisation adds no parent folder to the QStandardPaths data directory.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QString());
    QCoreApplication::setApplicationName(QStringLiteral("ArdelKeyboard"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ARDEL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(ARDEL_APP_ID));
}

void useFixedFontResolution()
{
    // A variable set but empty counts as unset and is overwritten.
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "72");
}

void useNoGlIntegration()
{
    // A non-empty value such as xcb_glx is kept.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

QString udevRulePath()
{
    return QStringLiteral(ARDEL_UDEV_RULE);
}

} // namespace ardel
