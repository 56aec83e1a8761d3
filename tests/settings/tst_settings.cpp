#include "settings/settings.h"
#include "testfiles.h"

#include <QCborValue>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reading_data();
    void reading();
    void missingFile();
    void roundTripWritesOnlyKnownKeys();
    void folders();
};

void TestSettings::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("VorelStudio"));
}

void TestSettings::reading_data()
{
    QTest::addColumn<QCborMap>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // the key as written back

    QTest::newRow("presetsGenuine 7 gives 0") << QCborMap{{"presetsGenuine", "7"}} << "presetsGenuine" << "0";
    QTest::newRow("presetsGenuine 2 gives 2") << QCborMap{{"presetsGenuine", "2"}} << "presetsGenuine" << "2";
    QTest::newRow("presetsGenuine 1 gives 1") << QCborMap{{"presetsGenuine", "1"}} << "presetsGenuine" << "1";
    QTest::newRow("presetsGenuine as a number is ignored") << QCborMap{{"presetsGenuine", 2}} << "presetsGenuine" << "0";
    QTest::newRow("programsGenuine true gives false") << QCborMap{{"programsGenuine", "true"}} << "programsGenuine" << "0";
    QTest::newRow("programsGenuine 1 gives true") << QCborMap{{"programsGenuine", "1"}} << "programsGenuine" << "1";
    QTest::newRow("machineAutoconnect 5 is written 1") << QCborMap{{"machineAutoconnect", "5"}} << "machineAutoconnect" << "1";
    QTest::newRow("machineAutoconnect abc clears it") << QCborMap{{"machineAutoconnect", "abc"}} << "machineAutoconnect" << "0";
    QTest::newRow("machineAutoconnect 0 clears it") << QCborMap{{"machineAutoconnect", "0"}} << "machineAutoconnect" << "0";
    QTest::newRow("machineAutoconnect beyond 32 bits clears it") << QCborMap{{"machineAutoconnect", "4294967296"}} << "machineAutoconnect" << "0";
    QTest::newRow("machineIP is kept") << QCborMap{{"machineIP", "10.1.2.3"}} << "machineIP" << "10.1.2.3";
    QTest::newRow("geometry survives as lower-case hex") << QCborMap{{"geometry", "01CBd0ff"}} << "geometry" << "01cbd0ff";
    QTest::newRow("a file without dailyBackups has them on") << QCborMap{{"machineIP", "10.1.2.3"}} << "dailyBackups" << "1";
    QTest::newRow("a file without backupsKept keeps 14") << QCborMap{{"machineIP", "10.1.2.3"}} << "backupsKept" << "14";
    QTest::newRow("dailyBackups 0 turns them off") << QCborMap{{"dailyBackups", "0"}} << "dailyBackups" << "0";
    QTest::newRow("dailyBackups as a number is ignored") << QCborMap{{"dailyBackups", 0}} << "dailyBackups" << "1";
    QTest::newRow("backupsKept 30") << QCborMap{{"backupsKept", "30"}} << "backupsKept" << "30";
    QTest::newRow("backupsKept 0 keeps 14") << QCborMap{{"backupsKept", "0"}} << "backupsKept" << "14";
    QTest::newRow("backupsKept 366 keeps 14") << QCborMap{{"backupsKept", "366"}} << "backupsKept" << "14";
    QTest::newRow("backupsKept abc keeps 14") << QCborMap{{"backupsKept", "abc"}} << "backupsKept" << "14";
    QTest::newRow("geometry skips what is not hex") << QCborMap{{"geometry", "01 cb-d0"}} << "geometry" << "01cbd0";
}

void TestSettings::reading()
{
    QFETCH(QCborMap, file);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    Settings settings;
    settings.initPaths("settings.dat");
    TestFiles::writeRoot(settings.settingsPath(), file);
    QVERIFY(settings.readSettings());
    QJsonObject written;
    settings.writeJson(written);
    QCOMPARE(written.value(key).toString(), expected);
}

void TestSettings::missingFile()
{
    Settings settings;
    settings.initPaths(QStringLiteral("settings.dat"));
    QFile::remove(settings.settingsPath());
    settings.setMachineAutoconnect(false);
    QVERIFY(!settings.readSettings());
    QVERIFY(settings.machineAutoconnect());
    QCOMPARE(settings.operatorName(), QString("noname"));
    QCOMPARE(settings.presetsGenuine(), 0);
    QVERIFY(!settings.programsGenuine());
}

void TestSettings::roundTripWritesOnlyKnownKeys()
{
    Settings settings;
    settings.initPaths(QStringLiteral("settings.dat"));
    const QString path = settings.settingsPath();

    TestFiles::writeRoot(path, QCborMap{{"operator", QCborMap{{"typ", "   "}}},
                                {"unknown", "x"},
                                {"geometry", "00ff10"},
                                {"presetsGenuine", "1"}});
    QVERIFY(settings.readSettings());
    QCOMPARE(settings.operatorName(), QString("noname"));
    QCOMPARE(settings.geometry(), QByteArray::fromHex("00ff10"));
    QVERIFY(settings.saveSettings());

    const QCborMap back = TestFiles::readRoot(path);
    QCOMPARE(TestFiles::keysOf(back), QStringList({"backupsKept", "dailyBackups", "geometry", "machineAutoconnect", "machineIP", "operator",
                                                  "presetsGenuine", "programsGenuine"}));
    QCOMPARE(back.value(QLatin1StringView("operator")).toMap().value(QLatin1StringView("typ")).toString(), QString("noname"));
    QCOMPARE(back.value(QLatin1StringView("geometry")).toString(), QString("00ff10"));

    // "operator" as a string is ignored; a named operator survives.
    Settings named;
    named.initPaths(QStringLiteral("settings.dat"));
    TestFiles::writeRoot(path, QCborMap{{"operator", QCborMap{{"typ", "Ada"}}}});
    QVERIFY(named.readSettings());
    QCOMPARE(named.operatorName(), QString("Ada"));
    TestFiles::writeRoot(path, QCborMap{{"operator", "Bob"}});
    QVERIFY(named.readSettings());
    QCOMPARE(named.operatorName(), QString("Ada"));

    // A file that is not a map: defaults, and the operator becomes noname.
    Settings fresh;
    fresh.initPaths(QStringLiteral("settings.dat"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QCborValue(QCborArray{1}).toCbor());
    f.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a readable database"));
    QVERIFY(fresh.readSettings());
    QCOMPARE(fresh.operatorName(), QString("noname"));
}

void TestSettings::folders()
{
    Settings settings;
    settings.initPaths(QStringLiteral("settings.dat"));
    const QString root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    TestFiles::removeTreeInTestHome(root);
    TestFiles::removeTreeInTestHome(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/VorelStudio");

    for (const QString &path : {settings.dataDir(), settings.backupDir(), settings.exportDir()}) {
        QVERIFY(path.endsWith('/'));
        QVERIFY2(QDir(path).exists(), qPrintable(path));
    }
    QCOMPARE(settings.dataDir(), root + "/data/");
    QCOMPARE(settings.backupDir(), root + "/backup/");
    QVERIFY(settings.exportDir().endsWith("/VorelStudio/export/"));
    QCOMPARE(settings.settingsPath(), root + "/data/settings.dat");
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
