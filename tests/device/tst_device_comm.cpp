#include "TestMain.h"

#include "DeviceFixture.h"

#include "device/DeviceComm.h"

using namespace ardel::test;

class TestDeviceComm : public QObject
{
    Q_OBJECT
private slots:
    void smoke()
    {
        VirtualClock clock;
        connectKeyboard(1);
        unsigned char f[64] = {0x04, 0x18};
        QVERIFY(DeviceComm::GetInst()->setDeviceData(f, 64, true));
        QCOMPARE(clock.total(), qint64(16));
    }
};

ARDEL_TEST_MAIN(TestDeviceComm)
#include "tst_device_comm.moc"
