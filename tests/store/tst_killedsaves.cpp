// A save killed at any moment leaves the old or the new file, and what the killed save left
// behind goes at the next start.
#include "hammerbase.h"
#include "store/datafile.h"
#include "testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class TestKilledSaves : public QObject
{
    Q_OBJECT

private slots:
    void killedSaveLeavesOldOrNew();
};

void TestKilledSaves::killedSaveLeavesOldOrNew()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("presets.dat");
    QByteArray versions[2];
    qint64 saveUs = 0;
    for (int v = 0; v < 2; ++v) {
        PresetBase base = hammerBase(v);
        base.setPath(path);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(base.saveBase());
        saveUs = qMax(saveUs, timer.nsecsElapsed() / 1000);
        versions[v] = TestFiles::readBytes(path);
    }
    QVERIFY(versions[0].size() > 300000 && versions[0] != versions[1]);

    // The kill lands anywhere in the first few saves after the hammer is ready, with the
    // building of the two bases behind it.
    QRandomGenerator rng(QRandomGenerator::global()->generate());
    const quint32 span = quint32(qBound<qint64>(2000LL, saveUs * 3, 200000LL));
    int leftovers = 0;
    int seenOld = 0;
    for (int kill = 0; kill < 200; ++kill) {
        QProcess hammer;
        hammer.start(QStringLiteral(SAVEHAMMER_BINARY), {path});
        QVERIFY(hammer.waitForStarted(10000));
        QVERIFY(hammer.waitForReadyRead(30000));
        QCOMPARE(hammer.readLine(), QByteArray("ready\n"));
        QThread::usleep(rng.bounded(span));
        hammer.kill(); // SIGKILL: no chance to clean up
        QVERIFY(hammer.waitForFinished(10000));
        QCOMPARE(hammer.exitStatus(), QProcess::CrashExit);

        const QByteArray bytes = TestFiles::readBytes(path);
        QVERIFY2(bytes == versions[0] || bytes == versions[1],
                 qPrintable(QStringLiteral("kill %1 left %2 bytes").arg(kill).arg(bytes.size())));
        seenOld += bytes == versions[1] ? 1 : 0;

        // The next start clears what the killed save left, and only that.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (qsizetype i = 1; i < before.size(); ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Removed what a broken-off save left"));
        const int removed = DataFile::removeLeftoverTemporaries(dir.path());
        QCOMPARE(removed, int(before.size()) - 1);
        leftovers += removed;
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"presets.dat"});
    }
    qInfo("200 kills, one save about %lld us: %d left the second version, %d left a temporary file",
          saveUs, seenOld, leftovers);
}

QTEST_MAIN(TestKilledSaves)
#include "tst_killedsaves.moc"
