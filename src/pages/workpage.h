#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class ClientBase;
class DevicePage;
class DeviceSlots;
class MachineList;
class PresetBase;
class ProgramBase;
class ProgressBarDelegate;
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

    WorkPage(Ui::MainWindow &ui, Data data, const DevicePage &devicePage, Popup popup);

    // Turns the program at a row of the program selection table into the selected machine's
    // work list and saves the machines. False, and nothing changed, without a machine, without a
    // program at that row, or while the machine transmits.
    bool programToWork(int row);

    void enter();
    void showWorkPage();
    void fillWorkTable();
    int selectedWorkRow() const { return m_selectedWorkRow; }

    // The 250 ms refresh while the page is shown: column widths, the progress of a running list
    // and the transmit buttons.
    void refresh();
    void refreshColumns();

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
    WorkList *selectedWork() const;
    void showProgress();
    bool readyToTransmit() const;
    void setTransmitButtons(bool startEnabled);
    void disableTransmit();

    Ui::MainWindow &ui;
    Data data;
    const DevicePage &devicePage;
    Popup popup;
    ProgressBarDelegate *progressDelegate = nullptr;
    TimelineWidget *timeline = nullptr;
    QList<int> timelineMachines; // the machine index of each bar
    int m_selectedWorkRow = 0;
    bool m_filling = false; // the fill's own selection changes are not the user's
    bool m_wasRunning = false;
};
