// Bases read on another thread while the starting thread goes on: what is taken over is what a
// read on the spot gives, damage is still told, and a job the worker has not begun is done by the
// thread that wants it rather than waited for.
#include "library/presetbase.h"
#include "store/damagereport.h"
#include "store/readahead.h"

#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>

#include "testfiles.h"

class TestReadAhead : public QObject
{
    Q_OBJECT

private slots:
    void takesWhatAReadOnTheSpotGives();
    void damageIsToldWhereTheBaseIsTaken();
    void jobNotBegunIsDoneByTheTaker();
};

void TestReadAhead::takesWhatAReadOnTheSpotGives()
{
    QTemporaryDir dir;
    PresetBase written;
    written.setPath(dir.filePath("presets.dat"));
    for (int i = 0; i < 300; ++i) {
        written.insertNew(QStringLiteral("author"));
        written.setName(QStringLiteral("preset %1").arg(i));
        written.setNotes(QStringLiteral("notes ü %1").arg(i));
        written.setVariable(QString::number(100 + i));
        written.setCurrent(written.count());
    }
    QVERIFY(written.saveBase());

    PresetBase onTheSpot;
    onTheSpot.setPath(written.path());
    QVERIFY(onTheSpot.readBase());

    PresetBase shared;
    shared.setPath(written.path());
    ReadAhead ahead;
    auto pending = ahead.read(shared);
    ahead.start();
    pending.takeInto(shared, nullptr);

    QCOMPARE(shared.count(), 300);
    QCOMPARE(shared.path(), written.path());
    for (int i = 0; i < shared.count(); ++i) {
        const Preset &a = shared.records().at(i);
        const Preset &b = onTheSpot.records().at(i);
        QCOMPARE(a.name, b.name);
        QCOMPARE(a.notes, b.notes);
        QCOMPARE(a.variable, b.variable);
        QCOMPARE(a.author, b.author);
    }
}

void TestReadAhead::damageIsToldWhereTheBaseIsTaken()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("genpresets.dat");
    TestFiles::writeBytes(path, QByteArray("\xa1\x67presets", 9)); // a map cut after its first key

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a readable database"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Kept the unreadable file"));
    DamageReport report;
    PresetBase base;
    base.setPath(path);
    ReadAhead ahead;
    auto pending = ahead.read(base);
    ahead.start();
    pending.takeInto(base, &report);

    QCOMPARE(base.count(), 0);
    QVERIFY(!QFile::exists(path));
    QVERIFY(QFile::exists(base.keptDamagedPath()));
    const QString told = report.takeMessage();
    QVERIFY2(told.contains("genpresets.dat could not be read"), qPrintable(told));

    // The base keeps the report for its later reads.
    TestFiles::writeBytes(path, QByteArray("\xff"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a readable database"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Kept the unreadable file"));
    QVERIFY(base.readBase());
    QVERIFY(report.takeMessage().contains("genpresets.dat could not be read"));
}

void TestReadAhead::jobNotBegunIsDoneByTheTaker()
{
    // The worker's first job holds it until this thread lets it go, so the second cannot be
    // begun by the worker: waiting for it would never end.
    ReadAhead ahead; // declared first: a failing check leaves the promise broken, and the worker free, before the join
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto first = ahead.run([released] {
        released.wait();
        return 1;
    });
    auto second = ahead.run([] { return std::this_thread::get_id(); });
    ahead.start();

    QCOMPARE(second.take(), std::this_thread::get_id());
    release.set_value();
    QCOMPARE(first.take(), 1);
}

QTEST_GUILESS_MAIN(TestReadAhead)
#include "tst_readahead.moc"
