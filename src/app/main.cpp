/*
 * Makes two settings before QApplication exists, sets the identity, then runs the program.
 */
#include <QApplication>

#include "app/AppIdentity.h"
#include "app/Startup.h"

int main(int argc, char* argv[])
{
    ardel::useFixedFontResolution();
    ardel::useNoGlIntegration();
    QApplication app(argc, argv);
    ardel::setApplicationIdentity();
    return ardel::runProgram(app);
}
