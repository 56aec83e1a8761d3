#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class ClientBase;
class DevicePage;
class DeviceSlots;
class MachineList;
class PresetBase;
class ProgramBase;
class ProgressBarDelegate;
struct Program;
struct RunEnd;
class Settings;
class TimelineWidget;
class WorkList;

namespace Ui {
class MainWindow;
}

// The Work page (6): the selected machine's work list, made from a program, and its transmit
// controls. The selected machine is the one chosen on the device page.
class WorkPage : public QObject
{
    Q_OBJECT

public:
    // The data the page reads and writes; the window owns all of it.
    struct Data {
        MachineList &machines;
        DeviceSlots &machineSlots;
        ClientBase &clients;
        Settings &settings;
        ProgramBase &programs; // the general programs
        PresetBase &presets; // the general presets
        PresetBase &genuinePresets;
    };
    using Popup = std::function<void(const QString &text)>;

    WorkPage(Ui::MainWindow &ui, Data data, DevicePage &devicePage, Popup popup);

    // Turns a program (from the base the code names) into the selected machine's work list and
    // saves the machines. False, and nothing changed, without a machine or while it transmits.
    bool programToWork(const Program &program, int headerBase);

    void enter();
    void showWorkPage();
    void fillWorkTable();
    int selectedWorkRow() const { return m_selectedWorkRow; }

    // The 250 ms refresh while the page is shown: column widths, the machine it drives, the
    // progress of a running list and the transmit buttons. A page still showing another
    // machine's list than the selected one's is filled again first.
    void refresh();
    void refreshColumns();

    // Every refresh, whichever page is shown: each run that ended is written into the history of
    // the client its start was recorded for; returns what the operator must be told (a device
    // that stopped by itself, one that does not come on air, one found still transmitting).
    QStringList watchRuns();
    // Before the window goes: the runs going on are stopped and recorded as stopped by the
    // operator. Returns the sessions' count that were sent a stop.
    int stopEverythingNow();

    // Handlers keep the names of the widgets and signals they serve.
    void on_pushButton_work_start_clicked();
    void on_pushButton_work_stop_clicked();
    void on_tableWidget_work_itemSelectionChanged();
    void on_timeline_work_segmentClicked(int bar, int segment);
    void on_timeline_work_barClicked(int bar);

    // Builds the run timeline from the machines and their sequencers; the widget repaints only
    // when it changed.
    void updateTimeline();

private:
    // Where a run of one slot was recorded, so its end goes to the same client.
    struct Journal {
        QString historyPath;
        QString clientName;
        QString machineName;
    };

    WorkList *selectedWork() const;
    void showMachineLine();
    QString slotMachineName(int slot) const;
    void recordEnd(int slot, const RunEnd &end);
    void showProgress();
    bool readyToTransmit() const;
    void disableTransmit();

    Ui::MainWindow &ui;
    Data data;
    DevicePage &devicePage; // read for the selected machine; a timeline bar click chooses another
    Popup popup;
    ProgressBarDelegate *progressDelegate = nullptr;
    TimelineWidget *timeline = nullptr;
    QList<quint64> timelineMachines; // the machine of each bar
    int m_selectedWorkRow = 0;
    bool m_filling = false; // the fill's own selection changes are not the user's
    bool m_wasRunning = false;
    quint64 m_shownMachineId = 0;
    std::array<Journal, 5> m_journal;
};
