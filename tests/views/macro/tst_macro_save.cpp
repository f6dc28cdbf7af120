#include <QtTest/QtTest>
#include "MacroTabFixture.h"
class T : public QObject { Q_OBJECT };
ARDEL_TEST_MAIN(T)
#include "tst_macro_save.moc"
