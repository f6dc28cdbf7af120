#pragma once

#include <QApplication>
#include <QString>
#include <QtTest/QtTest>

#include "app/AppIdentity.h"

namespace ardel::test {

// Runs before the application object exists: gives the test executable its
// own temporary XDG_DATA_HOME and XDG_CONFIG_HOME (so no test touches a real
// home), forces the offscreen platform, and installs a message handler that
// aborts on "QObject::connect" warnings, because views are connected by their
// string signatures and a typo there would otherwise go unnoticed.
void prepareEnvironment();

// The temporary data home made by prepareEnvironment().
QString dataHome();

// A fresh, empty data home for one test case: points XDG_DATA_HOME at a new
// temporary directory (kept until exit) and returns its path.
QString freshDataHome();

// The per-user application-data directory (the program's data directory).
QString appDataDir();

} // namespace ardel::test

#define ARDEL_TEST_MAIN(TestObject)                                  \
    int main(int argc, char* argv[])                                 \
    {                                                                \
        ardel::test::prepareEnvironment();                           \
        QApplication app(argc, argv);                                \
        ardel::setApplicationIdentity();                             \
        app.setAttribute(Qt::AA_Use96Dpi, true);                     \
        TestObject tc;                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                   \
        return QTest::qExec(&tc, argc, argv);                        \
    }
