// What the window does with files it finds damaged or half-saved at start: the damaged ones are
// kept aside and named to the user once, the leftovers of a killed save are gone.
#include "deafwindow.h"
#include "app/mainwindow.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "testfiles.h"

class TestKeptFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedFilesAreNamedOnce();
};

void TestKeptFiles::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestKeptFiles::damagedFilesAreNamedOnce()
{
    QString data;
    {
        MainWindow first;
        data = first.appSettings().dataDir();
    }
    TestFiles::writeBytes(data + "programs.dat", QByteArray("\xff not a database"));
    // The genuine presets are read on a thread of their own: told and kept aside all the same.
    TestFiles::writeBytes(data + "genpresets.dat", QCborValue(QCborMap{{QStringLiteral("presets"), QCborArray{}}}).toCbor().chopped(1));
    TestFiles::writeRoot(data + "presets.dat", QCborMap{{QStringLiteral("version"), QStringLiteral("1")}});
    TestFiles::writeBytes(data + "machines.dat.QwErTy", QByteArray("half a save"));
    TestFiles::writeBytes(data + "machines.dat.notes", QByteArray("not ours"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Removed what a broken-off save left"));
    for (int i = 0; i < 3; ++i) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a readable database"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Kept the unreadable file"));
    }
    auto window = std::make_unique<MainWindow>(deafToDevices());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QVERIFY(!QFile::exists(data + "machines.dat.QwErTy"));
    QVERIFY(QFile::exists(data + "machines.dat.notes"));
    const QStringList kept = QDir(data).entryList({"*.damaged-*"}, QDir::Files, QDir::Name);
    QCOMPARE(kept.size(), 3);
    QVERIFY(kept.at(0).startsWith("genpresets.dat.damaged-"));
    QVERIFY(kept.at(1).startsWith("presets.dat.damaged-") && kept.at(2).startsWith("programs.dat.damaged-"));

    auto *popup = window->findChild<QWidget *>("popup");
    auto *label = window->findChild<QLabel *>("popupLabel");
    QVERIFY(popup && label);
    QVERIFY(popup->isVisible());
    QVERIFY(window->rect().contains(popup->geometry().topLeft())); // readable whatever the pointer does
    for (const QString &name : kept) {
        const QString file = name.section(".damaged-", 0, 0);
        QVERIFY2(label->text().contains(file + " could not be read and was kept as " + QDir::toNativeSeparators(data + name)),
                 qPrintable(label->text()));
    }

    // Told once: the next refresh ticks and the next start say nothing more about these files.
    window->showPopup("later note");
    window->onRefreshTick();
    QCOMPARE(label->text(), QString("later note"));
    window.reset();
    MainWindow again;
    QVERIFY(again.findChild<QWidget *>("popup")->isHidden());
    QCOMPARE(QDir(data).entryList({"*.damaged-*"}, QDir::Files).size(), 3);
}

QTEST_MAIN(TestKeptFiles)
#include "tst_keptfiles.moc"
