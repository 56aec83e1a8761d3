#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CheckBoxDelegate;
class DeviceSlots;
class MachineList;
class Vorel;
struct MachineRecord;

namespace Ui {
class MainWindow;
}

// The device page (7): the machine table, the selected machine's connection setup and its log,
// and the buttons that add, remove, reorder, connect and disconnect machines.
class DevicePage : public QObject
{
    Q_OBJECT

public:
    // What the page asks of the window.
    struct Host {
        std::function<void()> markTableDirty;
        std::function<void(int machineCount, const QString &nickname)> updateWorkTabTitle;
    };

    static constexpr quint16 DevicePort = 8888;
    static constexpr int RowHeight = 25;

    DevicePage(Ui::MainWindow &ui, MachineList &machines, DeviceSlots &machineSlots, Host host);

    void enter();
    void leave();
    void rebuildMachineTable();
    void rebuildLogTable();
    // The connection setup fields from the selected machine, and the Work tab title.
    void refreshDetails();
    // The table row naming the selected machine (0 when none was chosen).
    int selectedRow() const { return m_selectedRow; }
    // The selected machine's index in the list, -1 without machines.
    int selectedMachine() const;

    // The 250 ms refresh while the page is shown.
    void refreshColumns();
    // With a machine known the setup controls are on; Disconnect is offered while its session
    // connects or is online, Connect while it is neither. Without a machine everything is off.
    void refreshControls();

    // Handlers keep the names of the widgets and signals they serve.
    void on_tableWidget_machinesSelection_itemSelectionChanged();
    void on_pushButton_machine_connect_clicked();
    void on_pushButton_machine_disconnect_clicked();
    void on_pushButton_vorelAuto_clicked();
    void on_lineEdit_MachineDirectIP_editingFinished();
    void on_pushButton_copyNetIP_clicked();
    void on_lineEdit_workMachineName_textChanged(const QString &text);
    void on_pushButton_addMachine_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_machinesFluschTable_clicked();
    void on_pushButton_machinesDelUnresposive_clicked();
    void on_pushButton_workMoveUp_clicked();
    void on_pushButton_workMoveDown_clicked();
    void on_pushButton_workDelete_clicked();
    void on_tableWidget_vorelLogs_itemSelectionChanged();

private:
    MachineRecord *selectedRecord();
    Vorel *selectedSession() const;
    void selectMachineRow(int row);
    void setSetupEnabled(bool on);
    void applyDirectAddress(const QString &text);

    Ui::MainWindow &ui;
    MachineList &machines;
    DeviceSlots &machineSlots;
    Host host;
    CheckBoxDelegate *autoDelegate = nullptr;
    int m_selectedRow = 0;
    int m_selectedLogRow = 0;
    // Whose log the log table shows: the machine's index and serial number.
    int m_logMachine = -1;
    QString m_logSerial;
    bool m_rebuilding = false; // selection changes while the table is refilled are not the user's
    bool m_fillingDetails = false; // nor are name edits while the details are filled in
};
