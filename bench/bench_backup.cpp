// The daily backup and the restore on the start-up benchmark's data set (6,000 presets, 200
// programs of 10 lines, 300 clients with 50 history entries, 5 machines with 500 log lines), in a
// throw-away folder: what the window's thread spends on the snapshot, what the worker spends on
// the client files, the encoding and the atomic write, and what a restore's staged commit takes.
#include "benchdata.h"
#include "settings/backup.h"
#include "settings/settings.h"
#include "work/worklist.h"

#include <QCborValue>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace BenchData;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VorelStudio"));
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
    if (!writeDataSet(data, DataSet{}))
        return 1;
    genuine.readBase();
    general.readBase();
    programs.readBase();
    clients.readBase();
    machines.load();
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
