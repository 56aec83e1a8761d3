// The daily backup and the restore on the start-up benchmark's data set (6,000 presets, 200
// programs of 10 lines, 300 clients with 50 history entries, 5 machines with 500 log lines), in a
// throw-away folder: what the window's thread spends on the snapshot, what the worker spends on
// the client files, the encoding and the atomic write, and what a restore's staged commit takes.
#include "clients/clientbase.h"
#include "devices/loglist.h"
#include "devices/machinelist.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "settings/backup.h"
#include "settings/settings.h"
#include "work/worklist.h"

#include <QCborValue>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const Fields::LocalDateTime stamp{QDate(2025, 11, 3), QTime(9, 30)};

Preset preset(const QString &name, int i)
{
    Preset p;
    p.created = p.modified = stamp;
    p.name = name;
    p.version = i % 5;
    p.notes = QStringLiteral("Description of %1, used for the usual indications, line %2").arg(name).arg(i);
    p.worktime = QTime(0, 3 + i % 12);
    p.variable = QString::number(100 + (i * 37) % 20000) + QStringLiteral(".25");
    return p;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VorelStudio"));
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());

    Settings settings;
    settings.initPaths(QStringLiteral("settings.dat"));
    const QString data = settings.dataDir();
    PresetBase genuine;
    PresetBase general;
    ProgramBase programs;
    ClientBase clients;
    WorkList work;
    MachineList machines;
    genuine.setPath(data + QStringLiteral("genpresets.dat"));
    general.setPath(data + QStringLiteral("presets.dat"));
    programs.setPath(data + QStringLiteral("programs.dat"));
    clients.setDataDir(data);
    work.setPath(data + QStringLiteral("work.dat"));
    machines.setPath(data + QStringLiteral("machines.dat"));
    for (int i = 0; i < 5000; ++i)
        genuine.append(preset(QStringLiteral("Genuine preset %1").arg(i), i));
    for (int i = 0; i < 1000; ++i)
        general.append(preset(QStringLiteral("General preset %1").arg(i), i));
    for (int i = 0; i < 200; ++i) {
        Program program;
        program.name = QStringLiteral("Program %1").arg(i);
        for (int k = 0; k < 10; ++k) {
            ProgramLine line;
            line.name = QStringLiteral("General preset %1").arg((i * 10 + k) % 1000);
            program.lines.append(line);
        }
        programs.append(program);
    }
    for (int c = 0; c < 300; ++c) {
        ClientRecord client;
        client.name = QStringLiteral("Client %1 Surname").arg(c);
        client.file = ClientBase::newFileId();
        clients.append(client);
        clients.setCurrent(c);
        clients.startEmptyHistory();
        for (int h = 0; h < 50; ++h) {
            HistoryRecord record;
            record.created = stamp;
            record.notes = QStringLiteral("General preset %1").arg(h);
            record.variable = QStringLiteral("728");
            clients.history().append(record);
        }
        clients.saveHistory();
    }
    for (int m = 0; m < MachineList::SlotCount; ++m) {
        MachineRecord machine;
        machine.name = QStringLiteral("Room %1").arg(m + 1);
        for (int i = 0; i < LogList::MaxLines; ++i)
            appendLog(machine.logs, QStringLiteral("Status: Ready POW HV OSC Transmit %1").arg(i));
        machines.append(machine);
    }
    Backup::Data set{clients, programs, general, genuine, work, machines, settings};

    constexpr int Rounds = 7;
    std::vector<double> snapshot, worker, restore;
    qint64 size = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const Backup::Snapshot taken = Backup::taken(set);
        snapshot.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        const QJsonObject root = Backup::completed(taken);
        const QString path = home.filePath(QStringLiteral("daily.bkp"));
        if (!Backup::writeFile(path, root).isEmpty())
            return 1;
        worker.push_back(timer.nsecsElapsed() / 1e6);
        size = QFileInfo(path).size();

        timer.restart();
        if (!Backup::restore(set, root).isEmpty())
            return 1;
        restore.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("data set: 6000 presets, 200 programs x 10 lines, 300 clients x 50 history entries, 5 machines x 500 log lines; backup %lld bytes\n",
                size);
    std::printf("snapshot on the window's thread:          median %.1f ms, %d runs\n", median(snapshot), Rounds);
    std::printf("worker (client files, encode, write):     median %.1f ms\n", median(worker));
    std::printf("restore (plan, staged commit, adopt):     median %.1f ms\n", median(restore));
    return 0;
}
