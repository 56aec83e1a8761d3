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
        // Asks before something that cannot be undone; true only when the operator accepted.
        std::function<bool(const QString &title, const QString &question, const QString &acceptText)> confirm;
    };

    static constexpr quint16 DevicePort = 8888;
    static constexpr int RowHeight = 25;

    DevicePage(Ui::MainWindow &ui, MachineList &machines, DeviceSlots &machineSlots, Host host);

    void enter();
    void leave();
    void rebuildMachineTable();
    void rebuildLogTable();
    // The connection setup fields from the selected machine (empty without one), and the Work
    // tab title.
    void refreshDetails();
    // The selected machine is an identity, not a row: it stays the same machine when rows are
    // inserted, moved or removed, and is gone (nothing selected) when its machine is. This is
    // what every page asks: its index in the list now, -1 when no machine is selected.
    int selectedMachine() const;
    quint64 selectedMachineId() const;
    void selectMachine(quint64 id);
    // Selects that machine as a click on its row would (the table, the fields, the log);
    // nothing when it has left the list.
    void chooseMachine(quint64 id);
    // Keeps the selection with the list after the poll tick changed it: the first machine to
    // arrive in an empty list is selected; a selected machine that left the list leaves
    // nothing selected, and the fields and the Work tab title follow. Returns whether the
    // selection changed.
    bool followMachines();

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
    void setSetupEnabled(bool on);
    void applyDirectAddress(const QString &text);
    // "Vorel <name>" of each listed machine `goes` picks whose device transmits.
    QStringList transmittingNames(const std::function<bool(int index)> &goes) const;
    bool confirmRemoval(const QStringList &names, const QString &title, const QString &question,
                        const QString &acceptText);

    Ui::MainWindow &ui;
    MachineList &machines;
    DeviceSlots &machineSlots;
    Host host;
    CheckBoxDelegate *autoDelegate = nullptr;
    quint64 m_selectedId = 0;
    bool m_hadMachines = false;
    int m_selectedLogRow = 0;
    // Whose log the log table shows: the machine's index and serial number.
    int m_logMachine = -1;
    QString m_logSerial;
    bool m_rebuilding = false; // selection changes while the table is refilled are not the user's
    bool m_fillingDetails = false; // nor are name edits while the details are filled in
};
