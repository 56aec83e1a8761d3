// Starts the real application on the offscreen platform in an empty home folder and closes it
// the way a logout would.
#include "testfiles.h"

#include <QCborMap>
#include <QCborValue>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// The normal geometry inside a QWidget::saveGeometry() blob.
QRect normalGeometry(const QByteArray &blob)
{
    QDataStream stream(blob);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    QRect frame, normal;
    stream >> magic >> major >> minor >> frame >> normal;
    return normal;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void debugLinesOnlyWhenAsked_data();
    void debugLinesOnlyWhenAsked();
    void firstAndSecondStart();
    void placementWithoutStoredGeometry_data();
    void placementWithoutStoredGeometry();

private:
    QString platform = QStringLiteral("offscreen");
    QProcessEnvironment environment(const QString &home) const;
    void runUntilStarted(const QString &home, bool firstStart, const QStringList &arguments = {});
};

QProcessEnvironment TestStartup::environment(const QString &home) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.remove("XDG_DOCUMENTS_DIR");
    env.insert("QT_QPA_PLATFORM", platform);
    return env;
}

void TestStartup::runUntilStarted(const QString &home, bool firstStart, const QStringList &arguments)
{
    const QString data = home + "/.local/share/VorelStudio/data/";
    QProcess app;
    app.setProcessEnvironment(environment(home));
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(VORELSTUDIO_BINARY, arguments);
    QVERIFY(app.waitForStarted(10000));
    // Start-up rewrites the clients; the machines and the settings wait for the exit. The quit
    // request is set up before the window is built, so it may come as soon as the clients are written.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(data + "clients.dat"), 10000);
    QCOMPARE(app.state(), QProcess::Running);
    QVERIFY(!QFile::exists(data + "machines.dat"));
    QCOMPARE(QFile::exists(data + "settings.dat"), !firstStart);
    app.terminate(); // handled as a normal quit
    QVERIFY(app.waitForFinished(20000));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    QVERIFY(QFile::exists(data + "machines.dat"));
    QVERIFY(QFile::exists(data + "settings.dat"));
}

void TestStartup::commandLine_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--version") << "--version" << "VorelStudio 6.9.2\n";
    QTest::newRow("-v") << "-v" << "VorelStudio 6.9.2\n";
    QTest::newRow("--help opens with the usage") << "--help" << "Usage: " VORELSTUDIO_BINARY " [options] file\nVorelStudio\n";
    QTest::newRow("--help lists the file") << "--help" << "The file to open.";
    QTest::newRow("--help lists where presets come from") << "--help" << "--presets-url <url>";
    QTest::newRow("--help names the variable") << "--help" << "$VOREL_PRESETS_URL";
}

void TestStartup::commandLine()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QTemporaryDir home;
    // As in a terminal over ssh or a script: no display of any kind.
    QProcessEnvironment env = environment(home.path());
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(VORELSTUDIO_BINARY, {option});
    QVERIFY(app.waitForFinished(20000));
    QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0, app.readAllStandardError().constData());
    const QString printed = QString::fromUtf8(app.readAllStandardOutput());
    if (expected.endsWith('\n'))
        QVERIFY2(printed.startsWith(expected), qPrintable(printed));
    else
        QVERIFY2(printed.contains(expected), qPrintable(printed));
    QVERIFY(!QDir(home.path() + "/.local").exists()); // printed and left before touching any folder
}

void TestStartup::debugLinesOnlyWhenAsked_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");
    const QString warning = "warning vorel.store: Removed what a broken-off save left";
    const QString storeDebug = "debug vorel.store: no programs.dat yet, starting empty";
    QTest::newRow("by default warnings only") << QString() << QStringList{warning} << QStringList{"debug "};
    QTest::newRow("all subsystems asked for") << "vorel.*.debug=true" << QStringList{warning, storeDebug, "debug vorel.app: new tab 0"}
                                               << QStringList{};
    QTest::newRow("one subsystem asked for") << "vorel.store.debug=true" << QStringList{warning, storeDebug}
                                              << QStringList{"debug vorel.app", "debug vorel.devices", "debug vorel.discovery"};
}

void TestStartup::debugLinesOnlyWhenAsked()
{
    QFETCH(QString, rules);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    QTemporaryDir home;
    const QString data = home.path() + "/.local/share/VorelStudio/data/";
    QVERIFY(QDir().mkpath(data));
    TestFiles::writeBytes(data + "presets.dat.AbCdEf", "what a killed save left"); // removed, with a warning

    // The test runner turns debug lines off; the child starts from what a user's terminal has.
    QProcessEnvironment env = environment(home.path());
    env.remove("QT_LOGGING_RULES");
    env.remove("QT_LOGGING_CONF");
    if (!rules.isEmpty())
        env.insert("QT_LOGGING_RULES", rules);
    env.insert("QT_MESSAGE_PATTERN", "%{type} %{category}: %{message}");
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(VORELSTUDIO_BINARY);
    QVERIFY(app.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(data + "clients.dat"), 10000);
    app.terminate();
    QVERIFY(app.waitForFinished(20000));
    QCOMPARE(app.exitCode(), 0);

    const QStringList lines = QString::fromUtf8(app.readAllStandardError()).split('\n');
    const auto printedLine = [&](const QString &start) {
        return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(start); });
    };
    for (const QString &line : printed)
        QVERIFY2(printedLine(line), qPrintable(line + "\nnot in\n" + lines.join('\n')));
    for (const QString &line : notPrinted)
        QVERIFY2(!printedLine(line), qPrintable(line + "\nin\n" + lines.join('\n')));
    // A first start finds no databases; that is no failure.
    QVERIFY2(!lines.join('\n').contains("Couldn't open save file."), qPrintable(lines.join('\n')));
}

void TestStartup::firstAndSecondStart()
{
    QTemporaryDir home;
    const QString data = home.path() + "/.local/share/VorelStudio/data/";

    // Neither a positional argument nor the presets address changes the start.
    runUntilStarted(home.path(), true, {"--presets-url", "https://127.0.0.1:9/info/genpresets.dat", "some-file.bkp"});
    QVERIFY(QFile::exists(data + "settings.dat"));
    const QCborMap first = TestFiles::readRoot(data + "settings.dat");
    QCOMPARE(first.value(QLatin1StringView("machineAutoconnect")).toString(), QString("1"));
    QCOMPARE(first.value(QLatin1StringView("operator")).toMap().value(QLatin1StringView("typ")).toString(), QString("noname"));
    const QByteArray geometry = QByteArray::fromHex(first.value(QLatin1StringView("geometry")).toString().toLatin1());
    QCOMPARE(normalGeometry(geometry).size(), QSize(1097, 753));

    // The second start restores what the settings hold.
    const QRect moved(40, 50, 1200, 650); // wider than the tab bar needs
    QWidget stand;
    stand.setGeometry(moved);
    QCborMap changed = first;
    changed.insert(QStringLiteral("geometry"), QString::fromLatin1(stand.saveGeometry().toHex()));
    {
        QFile f(data + "settings.dat");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QCborValue(changed).toCbor());
    }
    QFile::remove(data + "machines.dat");
    QFile::remove(data + "clients.dat");
    runUntilStarted(home.path(), false);
    const QByteArray second = QByteArray::fromHex(TestFiles::readRoot(data + "settings.dat").value(QLatin1StringView("geometry")).toString().toLatin1());
    QCOMPARE(normalGeometry(second).size(), moved.size());
}

void TestStartup::placementWithoutStoredGeometry_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("expected"); // empty: the pages' minimum size, centred
    QTest::newRow("large screen: a third by a half, centred") << QSize(3000, 2000) << QRect(1000, 500, 1000, 1000);
    QTest::newRow("800 x 800: the minimum size, centred") << QSize(800, 800) << QRect();
    QTest::newRow("smaller than the minimum: kept at the top left") << QSize(640, 360) << QRect();
}

void TestStartup::placementWithoutStoredGeometry()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, expected);
    QTemporaryDir home;
    const QString data = home.path() + "/.local/share/VorelStudio/data/";
    QVERIFY(QDir().mkpath(data));
    TestFiles::writeRoot(data + "settings.dat", QCborMap{{QStringLiteral("geometry"), QString()}});

    // One screen of the size asked for, without window frames so the geometry is the window's own.
    const QString config = home.filePath("screens.json");
    TestFiles::writeBytes(config, QStringLiteral(R"({"windowFrameMargins": false, "screens": [)"
                                                 R"({"name": "test", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
                                      .arg(screen.width())
                                      .arg(screen.height())
                                      .toUtf8());
    platform = "offscreen:configfile=" + config;
    runUntilStarted(home.path(), false);
    platform = "offscreen";

    const QRect placed = normalGeometry(QByteArray::fromHex(
        TestFiles::readRoot(data + "settings.dat").value(QLatin1StringView("geometry")).toString().toLatin1()));
    if (!expected.isEmpty()) {
        QCOMPARE(placed, expected);
        return;
    }
    // The pages need more than a third by a half here.
    QVERIFY2(placed.width() > screen.width() / 3 || placed.height() > screen.height() / 2, qPrintable(QString::number(placed.width())));
    QCOMPARE(placed.x(), qMax(0, (screen.width() - placed.width()) / 2));
    QCOMPARE(placed.y(), qMax(0, (screen.height() - placed.height()) / 2));
    if (placed.width() <= screen.width() && placed.height() <= screen.height())
        QVERIFY(QRect(QPoint(0, 0), screen).contains(placed));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
