// The run timeline: the widget's geometry, clicks, tool tips and repaints on its own, and the
// timeline the Work page of the real window builds while a simulated device runs a list.
#include "pages/worktimeline.h"
#include "widgets/timelinewidget.h"
#include "windowrig.h"

#include <QSignalSpy>
#include <QToolTip>

namespace {

TimelineSegment segment(const QString &name, int seconds, TimelineSegment::State state = TimelineSegment::Waiting,
                        int progress = 0)
{
    TimelineSegment s;
    s.name = name;
    s.frequency = QStringLiteral("728");
    s.seconds = seconds;
    s.state = state;
    s.progress = progress;
    return s;
}

TimelineBar barOf(const QString &machine, const QList<TimelineSegment> &segments)
{
    TimelineBar bar;
    bar.machine = machine;
    bar.segments = segments;
    return bar;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QStringList statesOf(const TimelineBar &bar)
{
    QStringList states;
    for (const TimelineSegment &s : bar.segments)
        states << QStringList{"waiting", "current", "done", "warning"}.at(s.state) + '/' + QString::number(s.progress);
    return states;
}

} // namespace

class TestTimeline : public QObject, public WindowRig
{
    Q_OBJECT

private slots:
    void init() { initRig(); }
    void cleanup() { cleanupRig(); }

    void segmentsFollowTheirTimes_data();
    void segmentsFollowTheirTimes();
    void clicksNameTheBarAndTheSegment();
    void repaintsOnlyWhenChanged();
    void tailText_data();
    void tailText();
    void toolTipSaysWhyALineCannotRun();
    void followsTheRunOnTheWorkPage();
    void marksWhereARunEnded_data();
    void marksWhereARunEnded();
    void oneBarPerMachine();
};

void TestTimeline::segmentsFollowTheirTimes_data()
{
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QList<double>>("shares"); // of the track, with a little room for the minimum
    QTest::newRow("proportional") << QList<int>{60, 120, 60} << QList<double>{0.25, 0.5, 0.25};
    QTest::newRow("a line of no time still shows") << QList<int>{600, 0} << QList<double>{1.0, 0.0};
    QTest::newRow("no time at all: equal") << QList<int>{0, 0, 0, 0} << QList<double>{0.25, 0.25, 0.25, 0.25};
}

void TestTimeline::segmentsFollowTheirTimes()
{
    QFETCH(QList<int>, seconds);
    QFETCH(QList<double>, shares);
    TimelineWidget widget;
    widget.resize(800, widget.sizeHint().height());
    RunTimeline timeline;
    TimelineBar bar;
    for (int s : seconds)
        bar.segments << segment("P", s);
    timeline.bars << bar;
    widget.setTimeline(timeline);
    const QRect track = widget.barRect(0);
    QVERIFY(track.width() > 400);
    int left = track.left();
    for (int i = 0; i < seconds.size(); ++i) {
        const QRect box = widget.segmentRect(0, i);
        QVERIFY2(qAbs(box.left() - left) <= 1, "segments follow each other without gaps");
        QVERIFY2(box.width() >= 3, "every line shows");
        QVERIFY2(qAbs(box.width() - shares.at(i) * track.width()) <= 3 * seconds.size() + 1,
                 qPrintable(QStringLiteral("segment %1 is %2 px of %3").arg(i).arg(box.width()).arg(track.width())));
        left = box.right() + 1;
    }
    QVERIFY(qAbs(left - (track.right() + 1)) <= 1);
}

void TestTimeline::clicksNameTheBarAndTheSegment()
{
    TimelineWidget widget;
    RunTimeline timeline;
    timeline.bars << barOf("Box 1", {segment("A", 60), segment("B", 60)}) << barOf("Box 2", {segment("C", 60)});
    timeline.selectedBar = 0;
    widget.setTimeline(timeline);
    widget.resize(800, widget.sizeHint().height());
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(widget.barRect(1).top() > widget.barRect(0).bottom());
    QVERIFY2(widget.barRect(0).left() > 20, "room for the machines' names");

    QSignalSpy bars(&widget, &TimelineWidget::barClicked);
    QSignalSpy segments(&widget, &TimelineWidget::segmentClicked);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.segmentRect(0, 1).center());
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.takeFirst(), QVariantList{0});
    QCOMPARE(segments.takeFirst(), (QVariantList{0, 1}));
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.segmentRect(1, 0).center());
    QCOMPARE(bars.takeFirst(), QVariantList{1});
    QCOMPARE(segments.takeFirst(), (QVariantList{1, 0}));
    // On the machine's name: the bar only.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(6, widget.barRect(1).center().y()));
    QCOMPARE(bars.takeFirst(), QVariantList{1});
    QVERIFY(segments.isEmpty());
    // Below the bars: nothing.
    widget.resize(800, widget.sizeHint().height() + 40);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(400, widget.height() - 5));
    QVERIFY(bars.isEmpty());
}

void TestTimeline::repaintsOnlyWhenChanged()
{
    TimelineWidget widget;
    PaintCounter counter;
    widget.installEventFilter(&counter);
    RunTimeline timeline;
    timeline.bars << barOf("", {segment("A", 60, TimelineSegment::Current, 10), segment("B", 60)});
    timeline.bars[0].running = true;
    widget.setTimeline(timeline);
    widget.resize(600, widget.sizeHint().height());
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(counter.paints > 0);
    QTest::qWait(50); // let the first show settle
    const int settled = counter.paints;

    for (int i = 0; i < 5; ++i) {
        widget.setTimeline(RunTimeline(timeline)); // an equal copy, as each refresh builds
        QCoreApplication::processEvents();
    }
    QCOMPARE(counter.paints, settled);

    timeline.bars[0].segments[0].progress = 11;
    timeline.bars[0].elapsedSeconds = 6;
    widget.setTimeline(timeline);
    QTRY_COMPARE(counter.paints, settled + 1);
}

void TestTimeline::tailText_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("before a run: the list's length") << false << int(TimelineBar::NotEnded) << 0 << "1:05:00";
    QTest::newRow("running: the time left") << true << int(TimelineBar::NotEnded) << 760 << "52:20 left";
    QTest::newRow("stopped: where") << false << int(TimelineBar::Stopped) << 760 << "Stopped at 12:40";
    QTest::newRow("interrupted: where") << false << int(TimelineBar::Interrupted) << 3725 << "Interrupted at 1:02:05";
    QTest::newRow("completed") << false << int(TimelineBar::Completed) << 3900 << "Completed";
}

void TestTimeline::tailText()
{
    QFETCH(bool, running);
    QFETCH(int, end);
    QFETCH(int, elapsed);
    QFETCH(QString, expected);
    TimelineBar bar = barOf("", {segment("A", 3600), segment("B", 300)});
    bar.running = running;
    bar.end = TimelineBar::End(end);
    bar.elapsedSeconds = elapsed;
    QCOMPARE(TimelineWidget::tailText(bar), expected);
}

void TestTimeline::toolTipSaysWhyALineCannotRun()
{
    TimelineWidget widget;
    RunTimeline timeline;
    TimelineSegment ghost = segment("Ghost.v.1", 0, TimelineSegment::Warning);
    ghost.warning = "Not found";
    timeline.bars << barOf("", {segment("Lymph.v.2", 900), ghost});
    widget.setTimeline(timeline);
    widget.resize(600, widget.sizeHint().height());
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QPoint at = widget.segmentRect(0, 1).center();
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QCoreApplication::sendEvent(&widget, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains("Ghost.v.1"), qPrintable(QToolTip::text()));
    QVERIFY2(QToolTip::text().contains("Not found"), qPrintable(QToolTip::text()));
    QToolTip::hideText();
}

void TestTimeline::followsTheRunOnTheWorkPage()
{
    writeLibrary();
    openWindow();
    showPage(7);
    SimulatedDevice *device = addDevice(20001);
    QVERIFY(device);
    QVERIFY(waitReady(device));
    auto *timeline = window->findChild<TimelineWidget *>("timeline_work");
    QVERIFY(timeline);
    auto *work = get<QTableWidget>("tableWidget_work");

    // Before a run: the line that cannot run in the warning colour.
    window->programToWork(0);
    QTRY_VERIFY(timeline->isVisible());
    QVERIFY2(timeline->geometry().bottom() < work->geometry().top(), "above the work table");
    QCOMPARE(timeline->timeline().bars.size(), 1);
    QCOMPARE(timeline->timeline().selectedBar, 0);
    TimelineBar bar = timeline->timeline().bars.first();
    QCOMPARE(statesOf(bar), QStringList({"waiting/0", "waiting/0", "warning/0"}));
    QCOMPARE(bar.segments.at(2).warning, QString("Not found"));
    QCOMPARE(bar.segments.at(0).frequency, QString("125.5"));
    QCOMPARE(bar.segments.at(1).seconds, 20 * 60);

    // A click on a segment selects its line.
    QTest::mouseClick(timeline, Qt::LeftButton, {}, timeline->segmentRect(0, 1).center());
    QCOMPARE(selectedRowOf(work), 1);

    window->programToWork(1);
    window->onRefreshTick();
    QCOMPARE(statesOf(timeline->timeline().bars.first()), QStringList({"waiting/0", "waiting/0"}));
    QCOMPARE(TimelineWidget::tailText(timeline->timeline().bars.first()), QString("2:00"));
    click("pushButton_work_start");
    Sequencer &sequencer = *window->slotsOfDevices().sequencerOf(0);
    QTRY_COMPARE_WITH_TIMEOUT(sequencer.state(), int(Sequencer::S_SEND_LF), 10000);
    clock.offset += 30;
    QTRY_VERIFY(timeline->timeline().bars.first().segments.first().progress >= 50);
    bar = timeline->timeline().bars.first();
    QVERIFY(bar.running);
    QCOMPARE(bar.segments.first().state, TimelineSegment::Current);
    QVERIFY(bar.elapsedSeconds >= 30 && bar.elapsedSeconds < 60);
    QVERIFY(TimelineWidget::tailText(bar).endsWith(" left"));

    clock.offset += 30;
    QTRY_COMPARE(timeline->timeline().bars.first().segments.at(1).state, TimelineSegment::Current);
    QCOMPARE(timeline->timeline().bars.first().segments.at(0).state, TimelineSegment::Done);

    // To its end: complete.
    clock.offset += 60;
    QTRY_COMPARE(timeline->timeline().bars.first().end, TimelineBar::Completed);
    QCOMPARE(statesOf(timeline->timeline().bars.first()), QStringList({"done/100", "done/100"}));
    QCOMPARE(TimelineWidget::tailText(timeline->timeline().bars.first()), QString("Completed"));
}

void TestTimeline::marksWhereARunEnded_data()
{
    QTest::addColumn<bool>("dropLink");
    QTest::newRow("stopped by the operator") << false;
    QTest::newRow("interrupted: the link dropped") << true;
}

void TestTimeline::marksWhereARunEnded()
{
    QFETCH(bool, dropLink);
    writeLibrary();
    openWindow();
    showPage(7);
    SimulatedDevice *device = addDevice(20001);
    QVERIFY(device);
    QVERIFY(waitReady(device));
    auto *timeline = window->findChild<TimelineWidget *>("timeline_work");
    window->programToWork(1);
    window->onRefreshTick();
    click("pushButton_work_start");
    Sequencer &sequencer = *window->slotsOfDevices().sequencerOf(0);
    QTRY_COMPARE_WITH_TIMEOUT(sequencer.state(), int(Sequencer::S_SEND_LF), 10000);
    clock.offset += 60;
    QTRY_COMPARE(timeline->timeline().bars.first().segments.at(1).state, TimelineSegment::Current);
    clock.offset += 20;
    QTRY_VERIFY(timeline->timeline().bars.first().segments.at(1).progress >= 30);

    // Ended in the second line: the end is marked where the run got to.
    if (dropLink)
        device->dropConnection();
    else
        click("pushButton_work_stop");
    const TimelineBar::End expected = dropLink ? TimelineBar::Interrupted : TimelineBar::Stopped;
    QTRY_VERIFY_WITH_TIMEOUT(!sequencer.running(), 10000);
    QTRY_COMPARE(timeline->timeline().bars.first().end, expected);
    const TimelineBar bar = timeline->timeline().bars.first();
    QVERIFY(!bar.running);
    QCOMPARE(bar.segments.at(0).state, TimelineSegment::Done);
    QCOMPARE(bar.segments.at(1).state, TimelineSegment::Waiting);
    QVERIFY(bar.segments.at(1).progress >= 30 && bar.segments.at(1).progress < 100);
    QCOMPARE(bar.elapsedSeconds, 60 + bar.segments.at(1).progress * 60 / 100);
    const QString tail = TimelineWidget::tailText(bar);
    QVERIFY2(tail.startsWith(dropLink ? "Interrupted at 1:" : "Stopped at 1:"), qPrintable(tail));

    // The link coming back does not make an interrupted run a stopped one.
    if (dropLink) {
        const Vorel *session = window->slotsOfDevices().sessionOf(0);
        QTRY_VERIFY_WITH_TIMEOUT(device->hasClient() && session->isConnected(), DeviceUp);
    }
    for (int tick = 0; tick < 3; ++tick)
        window->onRefreshTick();
    QCOMPARE(timeline->timeline().bars.first(), bar);

    // A new list clears the old run's marks.
    window->programToWork(0);
    QCOMPARE(timeline->timeline().bars.first().end, TimelineBar::NotEnded);
    QCOMPARE(timeline->timeline().bars.first().elapsedSeconds, 0);
}

void TestTimeline::oneBarPerMachine()
{
    writeLibrary();
    openWindow();
    showPage(7);
    SimulatedDevice *first = addDevice(20001);
    QVERIFY(first);
    QVERIFY(waitReady(first));
    SimulatedDevice *second = addDevice(20002);
    QVERIFY(second);
    QTRY_COMPARE_WITH_TIMEOUT(machineTable()->rowCount(), 2, DeviceUp);
    // The newest machine is inserted on top: give each a list of its own.
    machineTable()->selectRow(0);
    window->programToWork(1); // Duo
    showPage(7);
    machineTable()->selectRow(1);
    window->programToWork(0); // Trio
    auto *timeline = window->findChild<TimelineWidget *>("timeline_work");
    QTRY_COMPARE(timeline->timeline().bars.size(), 2);
    const QString topSerial = machineCell(0, 2);
    const QString bottomSerial = machineCell(1, 2);
    QCOMPARE(timeline->timeline().bars.at(0).machine, topSerial);
    QCOMPARE(timeline->timeline().bars.at(1).machine, bottomSerial);
    QCOMPARE(timeline->timeline().bars.at(0).segments.size(), 2);
    QCOMPARE(timeline->timeline().bars.at(1).segments.size(), 3);
    QCOMPARE(timeline->timeline().selectedBar, 1);
    QCOMPARE(get<QLabel>("label_programName")->text(), QString("Trio.v.1"));

    // A click on the other bar selects its machine: the page shows that machine's list.
    QTest::mouseClick(timeline, Qt::LeftButton, {}, timeline->segmentRect(0, 1).center());
    QTRY_COMPARE(timeline->timeline().selectedBar, 0);
    QCOMPARE(get<QLabel>("label_programName")->text(), QString("Duo.v.1"));
    QCOMPARE(get<QTableWidget>("tableWidget_work")->rowCount(), 2);
    QCOMPARE(selectedRowOf(get<QTableWidget>("tableWidget_work")), 1);
}

QTEST_MAIN(TestTimeline)
#include "tst_timeline.moc"
