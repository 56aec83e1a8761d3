#pragma once

namespace Ui {
class MainWindow;
}

// The device page (7): the machine table, the selected machine's connection setup and its log.
class DevicePage
{
public:
    explicit DevicePage(Ui::MainWindow &ui);

    void enter();
    void leave();
    void rebuildMachineTable();
    // The table row naming the selected machine (0 when none is selected).
    int selectedRow() const;

    // The 250 ms refresh while the page is shown.
    void refreshColumns();
    // With a machine known the setup controls are on, and Connect and Disconnect follow whether
    // its session is active; without one everything is off.
    void enableControls(bool sessionActive);
    void disableControls();

private:
    void setSetupEnabled(bool on);

    Ui::MainWindow &ui;
};
