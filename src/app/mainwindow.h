#pragma once

#include "pages/devicenotices.h"
#include "clients/clientbase.h"
#include "devices/broadcastudp.h"
#include "devices/deviceslots.h"
#include "devices/machinelist.h"
#include "devices/vorel.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "settings/settings.h"
#include "store/damagereport.h"
#include "store/clock.h"
#include "work/sequencer.h"
#include "work/worklist.h"

#include <array>

#include <QDateTime>
#include <QMainWindow>

#include <memory>

class AboutDialog;
class AutoBackup;
class ClientPages;
class ClientReportPage;
class DevicePage;
class DialogNotes;
class FileDownloader;
class InfoProgramName;
class PageServices;
class PresetPages;
class ProgramPages;
class QLabel;
class QTimer;
class ToolsPage;
class WorkPage;

namespace Ui {
class MainWindow;
}

// The composition root: owns the data, the page objects and the two ticks. Page logic lives in
// the page classes; this class wires them together and runs the page change.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // What a test puts in place of the real thing: the clock the sequencers and sessions read,
    // where device announcements are heard (port 0: one the system picks, which no device around
    // sends to), and the dialogs, restart and presets address the pages use.
    struct Seams {
        const Clock *clock = nullptr; // the system clock when none
        quint16 discoveryPort = BroadcastUDP::DefaultPort;
        QHostAddress discoveryAddress = QHostAddress(QHostAddress::AnyIPv4);
        std::shared_ptr<PageServices> services; // the desktop's own when none
    };

    explicit MainWindow(QWidget *parent = nullptr);
    explicit MainWindow(Seams seams, QWidget *parent = nullptr);
    ~MainWindow() override;

    Settings &appSettings() { return settings; }
    int currentPageIndex() const { return currentPage; }
    MachineList &machineList() { return machines; }
    DeviceSlots &slotsOfDevices() { return machineSlots; }
    FileDownloader &fileDownloader() { return *downloader; }
    quint16 discoveryPort() const { return broadcastUdp.localPort(); }
    AutoBackup &dailyBackups() { return *autoBackup; }
    // The 25 ms poll tick runs only while a machine is listed or a session still has work.
    bool pollTickRunning() const;
    // The 250 ms refresh tick sleeps once there is nothing to count down or watch and no input
    // came for a while; input, a popup, a page change or a machine wakes it.
    bool refreshTickRunning() const;

    // Turns a program (from the base the code names) into the selected machine's work list and
    // shows the Work page; without a selected machine, or while it transmits, says why not. The
    // program pages and the history's Renew come here.
    void programToWork(const Program &program, int headerBase);

    // A short message near the mouse pointer and inside the window, gone after about 4.75 s.
    void showPopup(const QString &text);

    void setClientTabTitle(const QString &name);
    void setProgramTabTitle(const QString &name);
    // The Work tab names the selected machine only while there is more than one.
    void updateWorkTabTitle(int machineCount, const QString &selectedNickname);

    // Device news of one refresh, machines in list order, flags already taken from the sessions.
    void showDeviceNotices(const QList<DeviceNotices::MachineNotice> &machines);
    // Asks for a rebuild of the machine table on the next refresh of the device page.
    void markDeviceTableDirty() { deviceTableDirty = true; }

public slots:
    void onPollTick();
    void onRefreshTick();

    // Each device transmitting now (as its session last saw it on a live link, or with a run of
    // this window going on) is sent the stop, and the window waits, at most 2 s and without
    // blocking the event loop, until the frames are written. The shutdown runs it whatever
    // ended the application (a close, a signal, the restart after a restore).
    void stopTransmittingDevices();
    int transmittingDeviceCount() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Asks first when devices are transmitting; Cancel keeps the window.
    void closeEvent(QCloseEvent *event) override;

private:
    // Handlers keep the names of the widgets and signals they serve.
    void on_MainPage_currentChanged(int index);
    void on_pushButton_about_clicked();
    // A finished genuine preset download.
    void loadFile();

    void buildInfoBar();
    void buildPopup();
    void placeInfoBar();
    void restoreWindowGeometry(bool settingsRead);
    void leavePage();
    void enterPage(int page);
    void refreshPage(int page);
    void refreshWorkPage();
    void refreshDevicePage();
    void storeAcceptedNote();
    // Tells once which files were found damaged and where they were kept.
    void showDamageReport();
    // Today's daily backup, when it is on and missing, written in the background.
    void startDailyBackup();
    // The devices on air or about to be, by machine name.
    QStringList devicesOnAir() const;

    // The device side: the machine list, the five sessions and their sequencers.
    void saveMachines();
    void startDiscovery();
    // Announcements that arrive while the poll tick is stopped.
    void onAnnouncementsWaiting();
    // Starts or stops the poll tick as machines and sessions need it.
    void updatePollTick();
    void wakeRefreshTick();
    int knownMachineCount() const;
    // The selected machine's index in the list (-1 without machines). Its session and sequencer
    // are asked for through the device slots: a slot still letting go of another device has none.
    int selectedMachine() const;
    QList<DeviceNotices::MachineNotice> takeDeviceNotices();
    void resetSequencer(int slot);
    // A message about a device that matters now: on the bottom bar and at the pointer.
    void showDeviceMessage(const QString &text);
    bool sequencerRunning(int machine) const;

    FileDownloader *downloader = nullptr;
    std::shared_ptr<PageServices> services;
    std::unique_ptr<InfoProgramName> programNameDialog;
    std::unique_ptr<Ui::MainWindow> ui;
    DialogNotes *notesDialog = nullptr;
    std::unique_ptr<AboutDialog> aboutDialog;
    int currentPage = 0;
    DamageReport damageReport;
    Settings settings;
    PresetBase presets;
    PresetBase genuinePresets;
    ClientBase clients;
    ProgramBase programs;
    WorkList workList;
    QTimer *refreshTimer = nullptr;
    BroadcastUDP broadcastUdp;
    MachineList machines;
    std::array<Vorel, MachineList::SlotCount> devices;
    static constexpr int deviceSlots = MachineList::SlotCount;
    SystemClock systemClock;
    const Clock &clock;
    std::array<Sequencer, deviceSlots> sequencers{{Sequencer(clock), Sequencer(clock), Sequencer(clock),
                                                   Sequencer(clock), Sequencer(clock)}};
    DeviceSlots machineSlots{machines, devices, sequencers, broadcastUdp, clock};
    QTimer *pollTimer = nullptr;
    QWidget *infoBar = nullptr;
    QLabel *deviceInfoLabel = nullptr;
    QWidget *popup = nullptr;
    QLabel *popupLabel = nullptr;
    int popupCountdown = 0;
    int quietRefreshTicks = 0; // refresh ticks in a row with nothing to count down or watch
    QDateTime tableRebuildDue;
    bool deviceTableDirty = false;
    bool devicesStopped = false;
    // The last line of device news shown: the same news again does not push a message off the bar.
    QString lastNoticeLine;
    Seams seams;

    std::unique_ptr<ClientPages> clientPages;
    std::unique_ptr<ProgramPages> programPages;
    std::unique_ptr<PresetPages> presetPages;
    std::unique_ptr<WorkPage> workPage;
    std::unique_ptr<DevicePage> devicePage;
    std::unique_ptr<ToolsPage> toolsPage;
    std::unique_ptr<ClientReportPage> clientReportPage;
    AutoBackup *autoBackup = nullptr;
};
