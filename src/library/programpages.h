#pragma once

class Settings;

namespace Ui {
class MainWindow;
}

// The Program selection page (2) and the Program editor page (3).
class ProgramPages
{
public:
    ProgramPages(Ui::MainWindow &ui, Settings &settings);

    void enterSelection();
    void leaveSelection();
    void enterEditor();
    void leaveEditor();
    void clearEditor();

    // Checks the radio button of the program base the settings name (true: General).
    void showSource(bool general);

    // The 250 ms refresh while the page is shown.
    void refreshSelection(bool clientNameEmpty);
    void refreshEditor();

    // The two "Program to Work" buttons follow the selected machine's sequencer: a work list is
    // not replaced while it is being transmitted.
    void updateToWorkButtons(bool sequencerRunning, bool clientNameEmpty);

private:
    Ui::MainWindow &ui;
    Settings &settings;
};
