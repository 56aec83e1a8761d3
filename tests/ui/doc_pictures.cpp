// Makes the README's pictures of the run timeline and the client's report, on the offscreen
// platform, in a throw-away data folder, with simulated devices on free loopback addresses:
//   QT_QPA_PLATFORM=offscreen build/tests/ui/doc_pictures timeline docs/work-timeline.png
//   QT_QPA_PLATFORM=offscreen build/tests/ui/doc_pictures report report.pdf
//   pdftoppm -png -r 60 -f 1 -l 1 -singlefile report.pdf docs/client-report
#include "app/mainwindow.h"
#include "clients/clientbase.h"
#include "library/basecode.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "settings/settings.h"
#include "simulateddevice.h"
#include "store/clock.h"
#include "widgets/clientreport.h"
#include "work/sequencer.h"

#include "loopback.h"
#include "testservices.h"

#include <QApplication>
#include <QFont>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

class ShiftedClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addSecs(offset); }
    qint64 offset = 0;
};

Preset preset(const QString &name, int minutes, const QString &frequency)
{
    Preset p;
    p.name = name;
    p.version = 1;
    p.worktime = Fields::timeFromMinutes(minutes);
    p.variable = frequency;
    p.notes = name + " notes";
    return p;
}

Program program(const QString &name, const QStringList &lines)
{
    Program p;
    p.name = name;
    p.version = 1;
    p.notes = name + " notes";
    for (const QString &line : lines) {
        ProgramLine l;
        l.name = line;
        l.version = 1;
        p.lines.append(l);
    }
    return p;
}

void writeLibrary(const QString &data)
{
    PresetBase presets;
    presets.setPath(data + "presets.dat");
    presets.append(preset("Lymph", 8, "125.5"));
    presets.append(preset("Liver", 12, "728"));
    presets.append(preset("Colon", 5, "802"));
    presets.append(preset("Spleen", 15, "20"));
    presets.append(preset("Kidney", 6, "1550"));
    presets.append(preset("Calm", 10, "7.83"));
    presets.saveBase();
    ProgramBase programs;
    programs.setPath(data + "programs.dat");
    programs.append(program("Detox", {"Lymph", "Liver", "Colon", "Spleen", "Kidney", "Calm"}));
    programs.append(program("Evening", {"Calm", "Spleen", "Missing", "Lymph"}));
    programs.saveBase();
    ClientBase clients;
    clients.setDataDir(data);
    clients.insertNew();
    clients.setName("Anna Berg");
    clients.saveBase();
}

int timelinePicture(QApplication &app, const QString &out)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", home.path().toLocal8Bit());
    Settings paths;
    paths.initPaths(QStringLiteral("settings.dat"));
    writeLibrary(paths.dataDir());

    ShiftedClock clock;
    MainWindow::Seams seams;
    seams.clock = &clock;
    seams.discoveryPort = 0;
    seams.discoveryAddress = QHostAddress::LocalHost;
    seams.services = std::make_shared<TestServices>();
    MainWindow window(seams);
    window.appSettings().setProgramsGenuine(true);
    window.resize(1097, 753);
    window.show();

    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    for (quint32 serial : {20002u, 20001u}) {
        SimulatedDevice::Config config;
        config.address = QHostAddress(Loopback::freeAddress());
        config.serialNumber = serial;
        config.announceTo = QHostAddress::LocalHost;
        config.announcePort = window.discoveryPort();
        config.announceIntervalMs = 3600 * 1000;
        config.warmUpMs = 200;
        devices.push_back(std::make_unique<SimulatedDevice>(config));
        if (!devices.back()->start())
            return 1;
        if (!QTest::qWaitFor([&] { return window.machineList().count() == int(devices.size()); }, 30000))
            return 1;
    }
    auto *machineTable = window.findChild<QTableWidget *>(QStringLiteral("tableWidget_machinesSelection"));
    if (!QTest::qWaitFor([&] { return devices.front()->phase() == SimulatedDevice::Phase::Ready
                                      && devices.back()->phase() == SimulatedDevice::Phase::Ready; }, 30000))
        return 1;
    // Start is offered once the window's sessions have brought both devices up.
    DeviceSlots &machineSlots = window.slotsOfDevices();
    if (!QTest::qWaitFor([&] { return machineSlots.sessionOf(0)->isUp() && machineSlots.sessionOf(1)->isUp(); }, 30000))
        return 1;
    // The lower machine gets a list with a line that cannot run; the upper one runs Detox.
    ProgramBase programs;
    programs.setPath(paths.dataDir() + "programs.dat");
    programs.readBase();
    window.findChild<QTabWidget *>(QStringLiteral("MainPage"))->setCurrentIndex(7);
    machineTable->selectRow(1);
    window.programToWork(programs.records().at(1), BaseCode::General);
    window.findChild<QTabWidget *>(QStringLiteral("MainPage"))->setCurrentIndex(7);
    machineTable->selectRow(0);
    window.programToWork(programs.records().at(0), BaseCode::General);
    auto *start = window.findChild<QPushButton *>(QStringLiteral("pushButton_work_start"));
    if (!QTest::qWaitFor([&] { return start->isEnabled(); }, 10000))
        return 1;
    start->click();
    Sequencer *sequencer = window.slotsOfDevices().sequencerOf(0);
    if (!QTest::qWaitFor([&] { return sequencer->state() == Sequencer::S_SEND_LF; }, 10000))
        return 1;
    // Into the third line: two done, the third a third through.
    for (int minutes : {8, 12, 2}) {
        clock.offset += minutes * 60;
        QTest::qWait(400);
    }
    QTest::qWait(600);
    const bool saved = window.grab().save(out);
    Q_UNUSED(app);
    return saved ? 0 : 1;
}

int reportSample(const QString &out)
{
    QList<HistoryRecord> history;
    const auto add = [&](int type, const QString &notes, const QString &stamp, int version, int minutes, int colour) {
        HistoryRecord r;
        r.type = type;
        r.notes = notes;
        r.version = version;
        r.colour = colour;
        r.created = Fields::parseLocalDateTime(stamp, Fields::LibraryDateFormat);
        r.worktime = Fields::timeFromMinutes(minutes);
        history << r;
    };
    const QStringList lines{"Lymph", "Liver", "Colon", "Spleen", "Kidney", "Calm"};
    const QList<int> minutes{8, 12, 5, 15, 6, 10};
    for (int day = 20; day >= 2; day -= 3) {
        const QString stamp = QStringLiteral("%1.03.2026 10:15").arg(day, 2, 10, QLatin1Char('0'));
        if (day % 2 == 0)
            add(HistoryType::Notes, "Completed 56:00", QStringLiteral("%1.03.2026 11:11").arg(day, 2, 10, QLatin1Char('0')), 0, 0, 3);
        else
            add(HistoryType::Notes, "Stopped by the operator at line 4 of 6 after 31:40",
                QStringLiteral("%1.03.2026 10:47").arg(day, 2, 10, QLatin1Char('0')), 0, 0, 2);
        add(HistoryType::Program, "Detox", stamp, 3, 0, 4);
        for (int i = 0; i < lines.size(); ++i)
            add(HistoryType::PresetNote, lines.at(i), stamp, 1, minutes.at(i), 5);
        if (day % 4 == 0)
            add(HistoryType::Notes, "Slept better after the last session; keep the evening slot.",
                QStringLiteral("%1.03.2026 09:50").arg(day, 2, 10, QLatin1Char('0')), 0, 0, 0);
    }
    const ClientReport::Client client{"Anna Berg", "Main street 12\n12345 Springfield", "Prefers mornings. Allergic to nothing known."};
    QString error;
    const int pages = ClientReport::write(out, client, ClientReport::rows(history), {},
                                          QDateTime(QDate(2026, 3, 21), QTime(9, 30)), &error);
    if (pages == 0)
        qWarning("%s", qPrintable(error));
    return pages > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VorelStudio"));
    QApplication::setFont(QFont(QStringLiteral("Arial"), 13));
    const QStringList args = QApplication::arguments();
    if (args.size() == 3 && args.at(1) == QLatin1StringView("timeline"))
        return timelinePicture(app, args.at(2));
    if (args.size() == 3 && args.at(1) == QLatin1StringView("report"))
        return reportSample(args.at(2));
    qWarning("usage: doc_pictures timeline <out.png> | report <out.pdf>");
    return 2;
}
