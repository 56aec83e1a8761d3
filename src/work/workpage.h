#pragma once

namespace Ui {
class MainWindow;
}

// The Work page (6): the selected machine's work list and its transmit controls.
class WorkPage
{
public:
    explicit WorkPage(Ui::MainWindow &ui);

    void enter();

    // The 250 ms refresh while the page is shown.
    void refreshColumns();
    // Start and Stop are each other's opposite while a machine is known, and both off without one.
    void setTransmitButtons(bool startEnabled);
    void disableTransmit();

private:
    Ui::MainWindow &ui;
};
