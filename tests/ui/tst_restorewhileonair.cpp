// Restore with a simulated device transmitting: refused with the reason while the device is on
// air, offered again once the run is over.
#include "windowrig.h"

#include "testfiles.h"

#include <QDir>

class TestRestoreWhileOnAir : public QObject, public WindowRig
{
    Q_OBJECT

private slots:
    void init() { initRig(); }
    void cleanup() { cleanupRig(); }

    void refusedWhileADeviceTransmits();
};

void TestRestoreWhileOnAir::refusedWhileADeviceTransmits()
{
    writeLibrary();
    openWindow();
    showPage(7);
    SimulatedDevice *device = addDevice(20011);
    QVERIFY(device);
    QVERIFY(waitReady(device));
    window->programToWork(1); // two lines of a minute
    window->onRefreshTick();
    click("pushButton_work_start");
    QTRY_VERIFY_WITH_TIMEOUT(device->phase() == SimulatedDevice::Phase::Transmitting, 10000);

    showPage(8);
    const QMap<QString, QByteArray> before = [this] {
        QMap<QString, QByteArray> all;
        for (const QString &name : QDir(data).entryList(QDir::Files))
            all.insert(name, TestFiles::readBytes(data + name));
        return all;
    }();
    click("pushButton_restore");
    const QString shown = get<QLabel>("popupLabel")->text();
    QVERIFY2(shown.startsWith("Not restored while a device transmits (" + window->machineList().records().at(0).name + "): "),
             qPrintable(shown));
    QCOMPARE(services->choices.size(), 0);
    QCOMPARE(services->asked.size(), 0);
    QCOMPARE(services->restarts, 0);
    QVERIFY(device->phase() == SimulatedDevice::Phase::Transmitting);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(TestFiles::readBytes(data + it.key()), it.value());

    // Stopped, as the message asks, Restore asks which backup again.
    showPage(6);
    click("pushButton_work_stop");
    QTRY_VERIFY_WITH_TIMEOUT(!window->slotsOfDevices().sequencerOf(0)->running(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(device->phase() != SimulatedDevice::Phase::Transmitting, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!window->slotsOfDevices().session(0).isOnAir(), 10000);
    showPage(8);
    click("pushButton_restore");
    QCOMPARE(services->choices.size() + services->asked.size(), 1);
    QCOMPARE(services->restarts, 0);
}

QTEST_MAIN(TestRestoreWhileOnAir)
#include "tst_restorewhileonair.moc"
