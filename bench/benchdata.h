#pragma once

// The benchmarks' data set: presets, programs, clients with their histories and machines with
// full logs, written into a data folder the way the application writes them.
#include "clients/clientbase.h"
#include "devices/loglist.h"
#include "devices/machinelist.h"
#include "library/presetbase.h"
#include "library/programbase.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <vector>

namespace BenchData {

inline const Fields::LocalDateTime stamp{QDate(2025, 11, 3), QTime(9, 30)};

inline Preset preset(const QString &name, int i)
{
    Preset p;
    p.created = p.modified = stamp;
    p.name = name;
    p.version = i % 5;
    p.notes = QStringLiteral("Description of %1, used for the usual indications, line %2").arg(name).arg(i);
    p.worktime = QTime(0, 3 + i % 12);
    p.variable = QString::number(100 + (i * 37) % 20000) + QStringLiteral(".25");
    p.author = QStringLiteral("Operator");
    return p;
}

struct DataSet {
    int genuine = 5000;
    int general = 1000;
    int programs = 200;
    int clients = 300;
    int history = 50;
};

inline bool writeDataSet(const QString &data, const DataSet &set)
{
    bool ok = true;
    PresetBase genuine;
    genuine.setPath(data + QStringLiteral("genpresets.dat"));
    for (int i = 0; i < set.genuine; ++i)
        genuine.append(preset(QStringLiteral("Genuine preset %1").arg(i), i));
    ok &= genuine.saveBase();

    PresetBase general;
    general.setPath(data + QStringLiteral("presets.dat"));
    for (int i = 0; i < set.general; ++i)
        general.append(preset(QStringLiteral("General preset %1").arg(i), i));
    ok &= general.saveBase();

    ProgramBase programs;
    programs.setPath(data + QStringLiteral("programs.dat"));
    for (int i = 0; i < set.programs; ++i) {
        Program program;
        program.created = program.modified = stamp;
        program.name = QStringLiteral("Program %1").arg(i);
        program.version = i % 3;
        program.notes = QStringLiteral("A program of ten lines for the usual course, number %1").arg(i);
        program.time = QTime(1, 10);
        program.author = QStringLiteral("Operator");
        for (int k = 0; k < 10; ++k) {
            ProgramLine line;
            line.name = QStringLiteral("General preset %1").arg((i * 10 + k) % set.general);
            line.version = (i * 10 + k) % 5;
            line.time = k % 2 ? QTime(0, 7) : QTime();
            program.lines.append(line);
        }
        programs.append(program);
    }
    ok &= programs.saveBase();

    ClientBase clients;
    clients.setDataDir(data);
    for (int c = 0; c < set.clients; ++c) {
        ClientRecord client;
        client.name = QStringLiteral("Client %1 Surname").arg(c);
        client.notes1 = QStringLiteral("Street %1, 1000 Town").arg(c);
        client.notes2 = QStringLiteral("Seen since 2020; prefers the morning.");
        client.file = ClientBase::newFileId();
        clients.append(client);
        clients.setCurrent(c);
        clients.startEmptyHistory();
        ClientHistory &history = clients.history();
        for (int h = 0; h < set.history; ++h) {
            HistoryRecord record;
            record.created = stamp;
            record.type = h % 11 == 0 ? HistoryType::Program : (h % 7 == 0 ? HistoryType::Notes : HistoryType::PresetNote);
            record.notes = record.type == HistoryType::Notes ? QStringLiteral("Felt better after the last run.\nCall back next week.")
                                                             : QStringLiteral("General preset %1").arg(h);
            record.version = h % 5;
            record.colour = record.type == HistoryType::Program ? 4 : (record.type == HistoryType::Notes ? 2 : 5);
            record.variable = QStringLiteral("728");
            record.worktime = QTime(0, 5);
            history.append(record);
        }
        ok &= clients.saveHistory();
    }
    ok &= clients.saveBase();

    MachineList machines;
    machines.setPath(data + QStringLiteral("machines.dat"));
    for (int m = 0; m < MachineList::SlotCount; ++m) {
        MachineRecord machine;
        machine.name = QStringLiteral("Room %1").arg(m + 1);
        machine.serialNumber = QString::number(20001 + m);
        machine.type = 7;
        machine.ip = machine.sip = 0x7F000001; // loopback, and never connected: auto-connect is off
        machine.autoconnect = false;
        for (int i = 0; i < LogList::MaxLines; ++i)
            appendLog(machine.logs, QStringLiteral("Status: Ready POW HV OSC Transmit %1").arg(i));
        machines.append(machine);
    }
    ok &= machines.saveBase();
    return ok;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace BenchData
