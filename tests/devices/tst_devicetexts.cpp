#include "devices/devicetexts.h"
#include "devices/loglist.h"
#include "devices/vorel.h"
#include "store/clock.h"

#include <QJsonArray>
#include <QTest>

namespace {

class FakeClock final : public Clock
{
public:
    QDateTime time{QDate(2024, 3, 1), QTime(12, 0)};
    QDateTime now() const override { return time; }
};

} // namespace

class TestDeviceTexts : public QObject
{
    Q_OBJECT

private slots:
    void status_data();
    void status();
    void state_data();
    void state();
    void stateOfANewSession();
    void remaining_data();
    void remaining();
    void logKeepsTheNewest();
    void logLeavesTheCursor();
    void logRoundTrip();
};

void TestDeviceTexts::status_data()
{
    QTest::addColumn<quint32>("statusWord");
    QTest::addColumn<quint32>("errorWord");
    QTest::addColumn<QString>("text");

    QTest::newRow("stand by, osc, transmit") << 0x31u << 0u << "Status: Stand by OSC Transmit";
    QTest::newRow("tube and filament") << 0u << 0x6u << "Error: TUBE FILAMENT";
    QTest::newRow("unnamed status bit 15") << 0x8001u << 0u << "num: 1000000000000000";
    QTest::newRow("eth") << 0u << 0x8000u << "Error: ETH";
    QTest::newRow("unnamed error bit 14") << 0u << 0x4000u << "num: 100000000000000";
    QTest::newRow("both 0") << 0u << 0u << "Status:";
    QTest::newRow("error wins over status") << 0x31u << 0x1u << "Error: WD";
    QTest::newRow("cooling is written after transmit") << 0x4020u << 0u << "Status: Transmit Cooling";
    QTest::newRow("unlocked before ok") << 0x180u << 0u << "Status: FR-Unlocked FR-Ok";
    QTest::newRow("every named status bit")
        << 0x17FFFu << 0u
        << "Status: Stand by Ready POW HV OSC Transmit Cooling FR-OFF FR-Unlocked FR-Ok AMP "
           "AMP-OFF MOVE RF-OOR LF-OOR LOG-RDY";
    QTest::newRow("only the unnamed bits are written")
        << 0xA0000003u << 0u << "num: 10100000000000000000000000000000";
}

void TestDeviceTexts::status()
{
    QFETCH(quint32, statusWord);
    QFETCH(quint32, errorWord);
    QFETCH(QString, text);
    QCOMPARE(statusText(statusWord, errorWord), text);
}

void TestDeviceTexts::state_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("sessionActive");
    QTest::addColumn<QString>("text");

    QTest::newRow("get status, online") << int(Vorel::M_MACHINE_GET_STATUS) << true << false << "Ready";
    QTest::newRow("get status while connecting")
        << int(Vorel::M_MACHINE_GET_STATUS) << true << true << "Disconnected";
    QTest::newRow("get status, offline") << int(Vorel::M_MACHINE_GET_STATUS) << false << false << "Disconnected";
    QTest::newRow("ping started") << int(Vorel::M_PING_STARTED) << true << false << "Disconnected";
    QTest::newRow("set rtc") << int(Vorel::M_MACHINE_SET_RTC) << true << false << "Connecting";
    QTest::newRow("set trans time") << int(Vorel::M_MACHINE_SET_TRANS_TIME) << true << false << "Connecting";
    QTest::newRow("bring up") << int(Vorel::M_MACHINE_COMMAND_BRING_UP) << true << false << "Ready";
    QTest::newRow("warming2") << int(Vorel::M_MACHINE_WARMING2) << true << false << "Warming";
    QTest::newRow("start transmit") << int(Vorel::M_MACHINE_COMMAND_START_TRANSMIT) << true << false << "Warming";
    QTest::newRow("preset lf") << int(Vorel::M_MACHINE_ON_AIR_PRESET_LF) << true << false << "Warming";
    QTest::newRow("on air status2") << int(Vorel::M_MACHINE_ON_AIR_STATUS2) << true << false << "Transmitting";
    QTest::newRow("stop") << int(Vorel::M_MACHINE_COMMAND_STOP_TRANSMIT) << true << false << "Stop";
    QTest::newRow("disconnect2") << int(Vorel::M_MACHINE_DISCONNECT2) << true << false << "Disconnecting";
    QTest::newRow("other: number and status bits")
        << int(Vorel::M_MACHINE_GET_LIVETIME) << true << false << "13110001";
}

void TestDeviceTexts::state()
{
    QFETCH(int, state);
    QFETCH(bool, online);
    QFETCH(bool, sessionActive);
    QFETCH(QString, text);
    QCOMPARE(stateText(state, 0x31, online, sessionActive), text);
}

void TestDeviceTexts::stateOfANewSession()
{
    Vorel session;
    QCOMPARE(stateText(session), QStringLiteral("Disconnected"));
}

void TestDeviceTexts::remaining_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0:00";
    QTest::newRow("125") << 125 << "2:05";
    QTest::newRow("3600") << 3600 << "60:00";
    QTest::newRow("largest device value") << 65535 << "1092:15";
}

void TestDeviceTexts::remaining()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(remainingText(seconds), text);
}

void TestDeviceTexts::logKeepsTheNewest()
{
    FakeClock clock;
    LogList log;
    for (int i = 1; i <= 501; ++i) {
        clock.time = clock.time.addMSecs(1);
        appendLog(log, QStringLiteral("line %1").arg(i), clock);
    }
    QCOMPARE(log.count(), 500);
    QCOMPARE(log.records().first().log, QStringLiteral("line 501"));
    QCOMPARE(log.records().first().cre.toDateTime(), clock.time);
    QCOMPARE(log.records().last().log, QStringLiteral("line 2"));
}

void TestDeviceTexts::logLeavesTheCursor()
{
    FakeClock clock;
    LogList log;
    appendLog(log, QStringLiteral("a"), clock);
    appendLog(log, QStringLiteral("b"), clock);
    log.setCurrent(1);
    appendLog(log, QStringLiteral("c"), clock);
    QCOMPARE(log.current(), 1);
    QCOMPARE(log.currentRecord()->log, QStringLiteral("b"));
}

void TestDeviceTexts::logRoundTrip()
{
    FakeClock clock;
    clock.time = QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7, 42));
    LogList log;
    appendLog(log, QStringLiteral("Try to connect"), clock);

    QJsonObject object;
    log.writeJson(object);
    QCOMPARE(object.value("version").toString(), QStringLiteral("1"));
    const QJsonObject line = object.value("logs").toArray().at(0).toObject();
    QCOMPARE(line.value("cre").toString(), QStringLiteral("01.03.2024 09:05:07.042"));
    QCOMPARE(line.value("log").toString(), QStringLiteral("Try to connect"));

    LogList back;
    back.readJson(object);
    QCOMPARE(back.count(), 1);
    QCOMPARE(back.records().first().cre.toDateTime(), clock.time);
    QCOMPARE(back.records().first().log, QStringLiteral("Try to connect"));
}

QTEST_GUILESS_MAIN(TestDeviceTexts)
#include "tst_devicetexts.moc"
