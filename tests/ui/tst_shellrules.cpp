// The decisions of the main window's two ticks that need no widgets: column widths, the device
// line of the bottom bar, the tab titles, the popup's life and the machine table's rebuilds.
#include "pages/columnwidths.h"
#include "pages/devicenotices.h"
#include "pages/refreshsteps.h"
#include "pages/tabtitles.h"

#include <QTest>

using Widths = QList<int>;
using DeviceNotices::Flags;
using DeviceNotices::MachineNotice;

class TestShellRules : public QObject
{
    Q_OBJECT

private slots:
    void clientSelectionWidths_data();
    void clientSelectionWidths();
    void clientHistoryWidths_data();
    void clientHistoryWidths();
    void programSelectionWidths_data();
    void programSelectionWidths();
    void programLinesWidths_data();
    void programLinesWidths();
    void presetSelectionWidths_data();
    void presetSelectionWidths();
    void workWidths_data();
    void workWidths();
    void deviceWidths_data();
    void deviceWidths();

    void noticeText_data();
    void noticeText();
    void noticeLine();

    void workTabTitle_data();
    void workTabTitle();
    void clientAndProgramTitlesKeepTwoLines();

    void popupClosesOnNineteenthTick();
    void popupShownAgainRestartsItsLife();
    void machineTableRebuilds();
};

namespace {

void widthColumns()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Widths>("expected");
}

} // namespace

void TestShellRules::clientSelectionWidths_data()
{
    widthColumns();
    QTest::newRow("narrow table keeps the minimums") << 500 << Widths{250, 250, 300};
    QTest::newRow("789 px: Notes at its minimum") << 789 << Widths{250, 250, 300};
    QTest::newRow("790 px: Address a third") << 790 << Widths{250, 250, 300};
    QTest::newRow("1100 px") << 1100 << Widths{250, 353, 457};
    QTest::newRow("1242 px: last third") << 1242 << Widths{250, 400, 552};
    QTest::newRow("1243 px: Address stays 400") << 1243 << Widths{250, 400, 553};
    QTest::newRow("2000 px: Address stays 400") << 2000 << Widths{250, 400, 1310};
}

void TestShellRules::clientSelectionWidths()
{
    QFETCH(int, width);
    QFETCH(Widths, expected);
    QCOMPARE(ColumnWidths::clientSelection(width), expected);
}

void TestShellRules::clientHistoryWidths_data()
{
    widthColumns();
    QTest::newRow("narrow: Notes at least 300") << 300 << Widths{100, 300};
    QTest::newRow("450 px: exactly 300") << 450 << Widths{100, 300};
    QTest::newRow("1000 px") << 1000 << Widths{100, 850};
}

void TestShellRules::clientHistoryWidths()
{
    QFETCH(int, width);
    QFETCH(Widths, expected);
    QCOMPARE(ColumnWidths::clientHistory(width), expected);
}

void TestShellRules::programSelectionWidths_data()
{
    widthColumns();
    QTest::newRow("400 px: Description negative") << 400 << Widths{300, 80, -100, 80};
    QTest::newRow("1099 px: Name 300") << 1099 << Widths{300, 80, 599, 80};
    QTest::newRow("1100 px: Name a third of the rest") << 1100 << Widths{300, 80, 600, 80};
    QTest::newRow("1401 px: truncated third") << 1401 << Widths{400, 80, 801, 80};
}

void TestShellRules::programSelectionWidths()
{
    QFETCH(int, width);
    QFETCH(Widths, expected);
    QCOMPARE(ColumnWidths::programSelection(width), expected);
}

void TestShellRules::programLinesWidths_data()
{
    widthColumns();
    QTest::newRow("600 px: Notes below zero") << 600 << Widths{90, 300, 80, -70, 80, 90};
    QTest::newRow("670 px: Notes zero") << 670 << Widths{90, 300, 80, 0, 80, 90};
    QTest::newRow("671 px: Notes one") << 671 << Widths{90, 300, 80, 1, 80, 90};
    QTest::newRow("879 px: Name 300") << 879 << Widths{90, 300, 80, 209, 80, 90};
    QTest::newRow("881 px: Name half the rest") << 881 << Widths{90, 300, 80, 211, 80, 90};
    QTest::newRow("1181 px: Name 450") << 1181 << Widths{90, 450, 80, 361, 80, 90};
    QTest::newRow("1500 px: Name stays 450") << 1500 << Widths{90, 450, 80, 680, 80, 90};
}

void TestShellRules::programLinesWidths()
{
    QFETCH(int, width);
    QFETCH(Widths, expected);
    QCOMPARE(ColumnWidths::programLines(width), expected);
}

void TestShellRules::presetSelectionWidths_data()
{
    widthColumns();
    QTest::newRow("500 px: Name 300, Description negative") << 500 << Widths{300, 80, -100, 90, 80};
    QTest::newRow("700 px: Name 400, Description 0") << 700 << Widths{400, 80, 0, 90, 80};
    QTest::newRow("900 px: Name 600") << 900 << Widths{600, 80, 0, 90, 80};
    QTest::newRow("1100 px: Name 600, Description 200") << 1100 << Widths{600, 80, 200, 90, 80};
}

void TestShellRules::presetSelectionWidths()
{
    QFETCH(int, width);
    QFETCH(Widths, expected);
    QCOMPARE(ColumnWidths::presetSelection(width), expected);
}

void TestShellRules::workWidths_data()
{
    widthColumns();
    QTest::newRow("800 px: Notes at its minimum") << 800 << Widths{90, 300, 300, 90, 80, 80, 80};
    QTest::newRow("1039 px: Name 300") << 1039 << Widths{90, 300, 300, 90, 80, 80, 80};
    QTest::newRow("1041 px: Name half the rest") << 1041 << Widths{90, 300, 301, 90, 80, 80, 80};
    QTest::newRow("1400 px") << 1400 << Widths{90, 480, 480, 90, 80, 80, 80};
}

void TestShellRules::workWidths()
{
    QFETCH(int, width);
    QFETCH(Widths, expected);
    QCOMPARE(ColumnWidths::work(width), expected);
}

void TestShellRules::deviceWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Widths>("machines");
    QTest::addColumn<Widths>("log");
    QTest::newRow("700 px: Name at least 100") << 700 << Widths{100, 60, 90, 140, 150, 60, 170} << Widths{210, 425};
    QTest::newRow("1000 px") << 1000 << Widths{265, 60, 90, 140, 150, 60, 170} << Widths{210, 725};
    QTest::newRow("200 px: Log below zero") << 200 << Widths{100, 60, 90, 140, 150, 60, 170} << Widths{210, -75};
}

void TestShellRules::deviceWidths()
{
    QFETCH(int, width);
    QFETCH(Widths, machines);
    QFETCH(Widths, log);
    QCOMPARE(ColumnWidths::machines(width), machines);
    QCOMPARE(ColumnWidths::deviceLog(width), log);
}

void TestShellRules::noticeText_data()
{
    QTest::addColumn<Flags>("flags");
    QTest::addColumn<QString>("text");
    auto with = [](bool Flags::*flag) {
        Flags f;
        f.*flag = true;
        return f;
    };
    QTest::newRow("nothing") << Flags{} << QString();
    QTest::newRow("try to connect") << with(&Flags::tryConnect) << "Try To Connect";
    QTest::newRow("connecting") << with(&Flags::connecting) << "Connecting";
    QTest::newRow("connected") << with(&Flags::connected) << "Connected";
    QTest::newRow("disconnected") << with(&Flags::disconnected) << "Disconnected";
    QTest::newRow("ready") << with(&Flags::ready) << "Ready";
    QTest::newRow("warming") << with(&Flags::warming) << "WARMING";
    QTest::newRow("transmitting") << with(&Flags::transmitting) << "TRANSMITTING";
    Flags connectThenReady;
    connectThenReady.tryConnect = connectThenReady.connected = connectThenReady.ready = true;
    QTest::newRow("later flag wins") << connectThenReady << "Ready";
    Flags disconnectedAndConnecting;
    disconnectedAndConnecting.connecting = disconnectedAndConnecting.disconnected = true;
    QTest::newRow("disconnected after connecting") << disconnectedAndConnecting << "Disconnected";
    // A device lost and found again within one refresh shows what it does now.
    Flags lostThenReady;
    lostThenReady.disconnected = lostThenReady.ready = true;
    QTest::newRow("ready after disconnected") << lostThenReady << "Ready";
    Flags lostThenWarming;
    lostThenWarming.disconnected = lostThenWarming.warming = true;
    QTest::newRow("warming after disconnected") << lostThenWarming << "WARMING";
    Flags lostThenTransmitting;
    lostThenTransmitting.disconnected = lostThenTransmitting.transmitting = true;
    QTest::newRow("transmitting after disconnected") << lostThenTransmitting << "TRANSMITTING";
    Flags lostAfterConnected;
    lostAfterConnected.tryConnect = lostAfterConnected.connecting = lostAfterConnected.connected = true;
    lostAfterConnected.disconnected = true;
    QTest::newRow("disconnected after connected") << lostAfterConnected << "Disconnected";
    Flags warmingThenTransmitting;
    warmingThenTransmitting.warming = warmingThenTransmitting.transmitting = true;
    QTest::newRow("transmitting after warming") << warmingThenTransmitting << "TRANSMITTING";
    Flags readyThenWarming;
    readyThenWarming.ready = readyThenWarming.warming = true;
    QTest::newRow("warming after ready") << readyThenWarming << "WARMING";
    Flags all{true, true, true, true, true, true, true};
    QTest::newRow("all set") << all << "TRANSMITTING";
}

void TestShellRules::noticeText()
{
    QFETCH(Flags, flags);
    QFETCH(QString, text);
    QCOMPARE(DeviceNotices::noticeText(flags), text);
}

void TestShellRules::noticeLine()
{
    Flags none, connected, lost;
    connected.connected = true;
    lost.disconnected = true;
    lost.tryConnect = true; // a reconnect attempt in the same tick does not hide the loss

    const DeviceNotices::Line quiet = DeviceNotices::buildLine({{"box 1", 0, none}, {"box 2", 1, none}});
    QVERIFY(!quiet.changed);
    QVERIFY(quiet.disconnected.isEmpty());
    QVERIFY(!DeviceNotices::buildLine({}).changed);

    const DeviceNotices::Line news = DeviceNotices::buildLine(
        {{"box 1", 3, connected}, {"box 2", 0, none}, {"", 4, lost}});
    QVERIFY(news.changed);
    QCOMPARE(news.text, QString("Vorel box 1 Connected Vorel  Disconnected "));
    QCOMPARE(news.disconnected, QList<int>{2});

    // A later flag hides the word "Disconnected", never the disconnection itself.
    Flags lostThenReady, lostThenTransmitting;
    lostThenReady.disconnected = lostThenReady.ready = true;
    lostThenTransmitting.disconnected = lostThenTransmitting.transmitting = true;
    const DeviceNotices::Line back = DeviceNotices::buildLine(
        {{"box 1", 2, lostThenReady}, {"box 2", 1, connected}, {"box 3", 0, lostThenTransmitting}});
    QCOMPARE(back.text, QString("Vorel box 1 Ready Vorel box 2 Connected Vorel box 3 TRANSMITTING "));
    QCOMPARE(back.disconnected, (QList<int>{0, 2}));
}

Q_DECLARE_METATYPE(std::optional<QString>)

void TestShellRules::workTabTitle_data()
{
    QTest::addColumn<int>("machines");
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<std::optional<QString>>("title");
    QTest::newRow("no machine: plain") << 0 << "box" << std::optional<QString>("Work");
    QTest::newRow("one machine: plain") << 1 << "box" << std::optional<QString>("Work");
    QTest::newRow("two machines: nickname below") << 2 << "box 1" << std::optional<QString>("Work\nbox 1");
    QTest::newRow("two machines, no nickname") << 2 << "" << std::optional<QString>("Work");
    QTest::newRow("five machines") << 5 << "room 2" << std::optional<QString>("Work\nroom 2");
}

void TestShellRules::workTabTitle()
{
    QFETCH(int, machines);
    QFETCH(QString, nickname);
    QFETCH(std::optional<QString>, title);
    QCOMPARE(TabTitles::workForMachines(machines, nickname), title);
}

void TestShellRules::clientAndProgramTitlesKeepTwoLines()
{
    QCOMPARE(TabTitles::client(""), QString("Client\n"));
    QCOMPARE(TabTitles::client("Anna"), QString("Client\nAnna"));
    QCOMPARE(TabTitles::program(""), QString("Program\n"));
    QCOMPARE(TabTitles::program("Liver.v.2"), QString("Program\nLiver.v.2"));
}

void TestShellRules::popupClosesOnNineteenthTick()
{
    int countdown = 0;
    QVERIFY(!RefreshSteps::stepPopupCountdown(countdown)); // nothing shown: nothing to close
    QCOMPARE(countdown, 0);

    countdown = RefreshSteps::popupLife;
    for (int tick = 1; tick <= 18; ++tick)
        QVERIFY2(!RefreshSteps::stepPopupCountdown(countdown), qPrintable(QString::number(tick)));
    QVERIFY(RefreshSteps::stepPopupCountdown(countdown));
    for (int tick = 0; tick < 5; ++tick)
        QVERIFY(!RefreshSteps::stepPopupCountdown(countdown));
    QCOMPARE(countdown, 0);
}

void TestShellRules::popupShownAgainRestartsItsLife()
{
    int countdown = RefreshSteps::popupLife;
    for (int tick = 0; tick < 15; ++tick)
        RefreshSteps::stepPopupCountdown(countdown);
    countdown = RefreshSteps::popupLife; // shown again
    int ticks = 1;
    while (!RefreshSteps::stepPopupCountdown(countdown))
        ++ticks;
    QCOMPARE(ticks, 19);
}

void TestShellRules::machineTableRebuilds()
{
    const QDateTime start(QDate(2026, 3, 20), QTime(10, 0));
    QDateTime due = start.addSecs(10);
    bool dirty = false;

    QVERIFY(!RefreshSteps::takeMachineTableRebuild(start.addSecs(1), due, dirty));
    dirty = true;
    QVERIFY(RefreshSteps::takeMachineTableRebuild(start.addSecs(2), due, dirty));
    QVERIFY(!dirty);
    QCOMPARE(due, start.addSecs(10)); // a change does not move the timed rebuild
    QVERIFY(!RefreshSteps::takeMachineTableRebuild(start.addSecs(10), due, dirty)); // not yet later

    dirty = true;
    const QDateTime late = start.addMSecs(10001);
    QVERIFY(RefreshSteps::takeMachineTableRebuild(late, due, dirty));
    QVERIFY(!dirty);
    QCOMPARE(due, late.addSecs(10));
    QVERIFY(!RefreshSteps::takeMachineTableRebuild(late.addSecs(9), due, dirty));
    QVERIFY(RefreshSteps::takeMachineTableRebuild(late.addSecs(11), due, dirty));
}

QTEST_GUILESS_MAIN(TestShellRules)
#include "tst_shellrules.moc"
