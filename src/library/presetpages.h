#pragma once

class Settings;

namespace Ui {
class MainWindow;
}

// The Preset Selection page (4) and the Preset editor page (5).
class PresetPages
{
public:
    PresetPages(Ui::MainWindow &ui, Settings &settings);

    void enterSelection();
    void leaveSelection();
    void enterEditor();
    void leaveEditor();
    void clearEditor();

    // Checks the radio button of the preset base the settings name (0 Client, 1 General,
    // 2 Genuine).
    void showSource(int selector);

    // The 250 ms refresh while the selection page is shown.
    void refreshSelection(bool clientNameEmpty);

private:
    Ui::MainWindow &ui;
    Settings &settings;
};
