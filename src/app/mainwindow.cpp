#include "app/mainwindow.h"

#include "pages/refreshsteps.h"
#include "pages/tabtitles.h"
#include "app/windowplacement.h"
#include "pages/clientpages.h"
#include "pages/clientreportpage.h"
#include "pages/devicepage.h"
#include "devices/devicetexts.h"
#include "library/filedownloader.h"
#include "library/genuinedownload.h"
#include "pages/presetpages.h"
#include "pages/programpages.h"
#include "pages/toolspage.h"
#include "settings/autobackup.h"
#include "store/logging.h"
#include "store/readahead.h"
#include "ui_mainwindow.h"
#include "widgets/aboutdialog.h"
#include "widgets/appidentity.h"
#include "widgets/desktopservices.h"
#include "widgets/dialognotes.h"
#include "widgets/infoprogramname.h"
#include "pages/workpage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int refreshMs = 250;
constexpr int pollMs = 25;
constexpr int quietTicksBeforeSleep = 8; // two seconds after the last input or news

// The window's paper colour behind every page, field, table and button, with the bevel shades
// drawn from it. A palette rather than a window-wide style sheet: that would give every widget a
// style-sheet style to be polished at start-up.
QPalette paperPalette(QPalette palette)
{
    const QColor paper(255, 252, 246);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, paper);
    palette.setColor(QPalette::Light, paper.lighter(115));
    palette.setColor(QPalette::Midlight, paper.lighter(107));
    palette.setColor(QPalette::Dark, paper.darker(150));
    palette.setColor(QPalette::Shadow, paper.darker(300));
    return palette;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : MainWindow(Seams{}, parent)
{
}

MainWindow::MainWindow(Seams seams, QWidget *parent)
    : QMainWindow(parent)
    , services(seams.services ? std::move(seams.services)
                              : std::make_shared<DesktopServices>(GenuineDownload::fromEnvironment()))
    , ui(std::make_unique<Ui::MainWindow>())
    , refreshTimer(new QTimer(this))
    , clock(seams.clock ? *seams.clock : systemClock)
    , pollTimer(new QTimer(this))
    , seams(std::move(seams))
{
    for (Vorel &session : devices)
        session.setClock(&clock);
    refreshTimer->setSingleShot(true); // each tick starts the next one when it is done
    connect(refreshTimer, &QTimer::timeout, this, &MainWindow::onRefreshTick);
    connect(pollTimer, &QTimer::timeout, this, &MainWindow::onPollTick);

    // The settings say where the data lives, so that the bases are read on another thread while
    // this one builds the window. Each is taken over where it is first needed.
    currentPage = 0;
    settings.initPaths(QStringLiteral("settings.dat"));
    settings.setDamageReport(&damageReport);
    const bool settingsRead = settings.readSettings();
    const QString data = settings.dataDir();
    presets.setPath(data + QStringLiteral("presets.dat"));
    genuinePresets.setPath(data + QStringLiteral("genpresets.dat"));
    programs.setPath(data + QStringLiteral("programs.dat"));
    clients.setDataDir(data);
    machines.setPath(data + QStringLiteral("machines.dat"));
    // The worker begins with the genuine presets, the largest and the last wanted; the rest
    // follow in the order this thread wants them, and this thread reads what it reaches first.
    ReadAhead ahead;
    auto genuineRead = ahead.read(genuinePresets);
    auto clientsRead = ahead.read(clients);
    auto presetsRead = ahead.read(presets);
    auto programsRead = ahead.read(programs);
    auto machinesRead = ahead.read(machines, [](MachineList &list) { list.load(); });
    auto iconRead = ahead.run(&AppIdentity::iconImages);
    auto leftoversRemoved = ahead.run([data] { return DataFile::removeLeftoverTemporaries(data); });
    ahead.start();

    // The tree is built with page 4 current; the page change is connected only after it.
    ui->setupUi(this);
    setPalette(paperPalette(palette()));
    QPalette workTable = ui->tableWidget_work->palette();
    workTable.setColor(QPalette::AlternateBase, Qt::white);
    ui->tableWidget_work->setPalette(workTable);
    // The pages lie on the paper, not on the tab frame's own lighter shade.
    for (int page = 0; page < ui->MainPage->count(); ++page)
        ui->MainPage->widget(page)->setAutoFillBackground(true);
    connect(ui->MainPage, &QTabWidget::currentChanged, this, &MainWindow::on_MainPage_currentChanged);
    connect(ui->pushButton_about, &QPushButton::clicked, this, &MainWindow::on_pushButton_about_clicked);
    // The one way pages show a transient message.
    const auto toPopup = [this](const QString &text) { showPopup(text); };
    clientPages = std::make_unique<ClientPages>(*ui, clients, ClientPages::Library{programs, presets});
    programPages = std::make_unique<ProgramPages>(*ui, settings, programs, clients, presets, genuinePresets);
    programPages->setToWork([this](const Program &program, int base) { programToWork(program, base); });
    programPages->setNameNotice([this] { programNameDialog->show(); });
    programPages->setPopup(toPopup);
    programPages->setServices(services.get());
    presetPages = std::make_unique<PresetPages>(*ui, settings, presets, genuinePresets, clients, *programPages);
    presetPages->setPopup(toPopup);
    presetPages->setServices(services.get());
    devicePage = std::make_unique<DevicePage>(
        *ui, machines, machineSlots,
        DevicePage::Host{[this] {
                             markDeviceTableDirty();
                             updatePollTick();
                         },
                         [this](int count, const QString &nickname) { updateWorkTabTitle(count, nickname); },
                         [this](const QString &title, const QString &question, const QString &acceptText) {
                             return services->confirm(this, title, question, acceptText);
                         }});
    workPage = std::make_unique<WorkPage>(
        *ui, WorkPage::Data{machines, machineSlots, clients, settings, programs, presets, genuinePresets},
        *devicePage, toPopup);

    buildInfoBar();
    buildPopup();
    tableRebuildDue = QDateTime::currentDateTime().addSecs(RefreshSteps::machineTableSeconds);

    setWindowModality(Qt::ApplicationModal);
    programNameDialog = std::make_unique<InfoProgramName>();
    programNameDialog->setWindowModality(Qt::WindowModal);
    notesDialog = new DialogNotes(this);
    notesDialog->setPalette(palette()); // a window of its own does not inherit the paper
    notesDialog->setWindowModality(Qt::WindowModal);
    clientPages->setNotesDialog(notesDialog);
    clientPages->setHooks({[this](const QString &name) { setClientTabTitle(name); },
                           [this] {
                               presetPages->clearEditor();
                               programPages->clearEditor();
                           },
                           [this](const Program &program, int base) { programToWork(program, base); },
                           toPopup});
    clientPages->setServices(services.get());

    workList.setPath(data + QStringLiteral("work.dat"));
    workList.setDamageReport(&damageReport);
    // The global work list starts empty in every run; the machines bring their own.
    clientsRead.takeInto(clients, &damageReport);
    presetsRead.takeInto(presets, &damageReport);
    programsRead.takeInto(programs, &damageReport);

    clientPages->loadFirstClient();

    machinesRead.takeInto(machines, &damageReport);
    machineSlots.bindSlots();
    devicePage->followMachines();
    startDiscovery();
    updatePollTick();

    setProgramTabTitle(QString());
    ui->MainPage->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 40px; }"));
    // A widget with a style sheet of its own no longer inherits the window's palette.
    ui->MainPage->tabBar()->setPalette(palette());
    downloader = new FileDownloader(this);
    connect(downloader, &FileDownloader::downloaded, this, &MainWindow::loadFile);
    toolsPage = std::make_unique<ToolsPage>(
        *ui, *this, *services, *downloader,
        Backup::Data{clients, programs, presets, genuinePresets, workList, machines, settings, &machineSlots},
        toPopup);
    toolsPage->setGenuineReplaced([this] { presetPages->genuineReplaced(); });
    clientReportPage = std::make_unique<ClientReportPage>(*ui, *this, clients, settings, *services, toPopup);
    toolsPage->setDevicesOnAir([this] { return devicesOnAir(); });
    toolsPage->setBackupSettingsChanged([this] { startDailyBackup(); });
    autoBackup = new AutoBackup(clock, this);
    autoBackup->setFolder(AutoBackup::folderIn(settings.backupDir()));
    connect(autoBackup, &AutoBackup::finished, this, [this](const QString &, const QString &failure) {
        if (!failure.isEmpty())
            showPopup(tr("Daily backup not written: %1").arg(failure));
    });
    setWindowIcon(AppIdentity::icon(iconRead.take()));

    // The genuine presets, the largest base, are needed from here on: by the preset and program
    // tables, and by the daily backup.
    genuineRead.takeInto(genuinePresets, &damageReport);
    presetPages->showSource(settings.presetsGenuine());
    programPages->showSource(settings.programsGenuine());
    presetPages->clearEditor();
    programPages->clearEditor();
    // Leaving from the designed page 4 to page 0 runs the leave and enter work of page 0 once.
    ui->MainPage->setCurrentIndex(0);
    clientPages->fillClientTable();

    refreshTimer->start(refreshMs);
    // Input anywhere in the application wakes the refresh tick.
    qApp->installEventFilter(this);
    leftoversRemoved.take(); // before anything is saved
    startDailyBackup();

    // Placed once the pages are filled: their two-line tab titles raise the minimum height.
    restoreWindowGeometry(settingsRead);
    showDamageReport();
}

MainWindow::~MainWindow()
{
    // No tick runs while the window waits for its stops to be written.
    refreshTimer->stop();
    pollTimer->stop();
    stopTransmittingDevices();
    leavePage();
    saveMachines();
    settings.setGeometry(saveGeometry());
    settings.saveSettings();
    // A day begun with the window open gets its backup now; shutdown waits for it only briefly.
    startDailyBackup();
    autoBackup->finish(std::chrono::seconds(3));
}

int MainWindow::transmittingDeviceCount() const
{
    int count = 0;
    for (int slot = 0; slot < deviceSlots; ++slot) {
        if (devices[slot].isOnAir() || sequencers[slot].running())
            ++count;
    }
    return count;
}

void MainWindow::stopTransmittingDevices()
{
    if (std::exchange(devicesStopped, true))
        return;
    if (workPage->stopEverythingNow() == 0)
        return;
    const QDeadlineTimer deadline(2000);
    const auto written = [this] {
        return std::none_of(devices.begin(), devices.end(), [](const Vorel &session) { return session.writePending(); });
    };
    if (written())
        return;
    QEventLoop loop;
    QTimer check;
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (written() || deadline.hasExpired())
            loop.quit();
    });
    check.start(5);
    loop.exec();
    if (!written())
        qCWarning(lcApp) << "A stop frame was not written within 2 s";
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    const int transmitting = transmittingDeviceCount();
    if (transmitting > 0
        && !services->confirm(this, tr("Quit"),
                              tr("%1 devices are transmitting. Stop them and quit?").arg(transmitting),
                              tr("Stop and quit"))) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::startDailyBackup()
{
    if (settings.dailyBackups() && !autoBackup->busy() && autoBackup->todaysMissing())
        autoBackup->start(Backup::taken({clients, programs, presets, genuinePresets, workList, machines, settings}),
                          settings.backupsKept());
}

QStringList MainWindow::devicesOnAir() const
{
    QStringList names;
    for (int i = 0; i < qMin(machines.count(), deviceSlots); ++i) {
        // A run that is starting counts: its device is about to transmit.
        const Vorel *session = machineSlots.sessionOf(i);
        const Sequencer *sequencer = machineSlots.sequencerOf(i);
        if ((session && session->isOnAir()) || (sequencer && sequencer->running()))
            names << machines.records().at(i).name;
    }
    return names;
}

void MainWindow::programToWork(const Program &program, int headerBase)
{
    // Without a machine there is no work list to fill, and the Work page would show nothing.
    if (selectedMachine() < 0) {
        showPopup(tr("Not sent to work: no machine is selected (choose one on the Vorel page)"));
        return;
    }
    if (!workPage->programToWork(program, headerBase)) {
        showPopup(tr("Not sent to work: the selected machine is transmitting"));
        return;
    }
    if (ui->MainPage->currentIndex() == 6)
        workPage->showWorkPage();
    else
        ui->MainPage->setCurrentIndex(6);
}

void MainWindow::buildInfoBar()
{
    infoBar = new QWidget(this);
    infoBar->setObjectName(QStringLiteral("infoBar"));
    auto *layout = new QHBoxLayout(infoBar);
    layout->setContentsMargins(10, 0, 0, 0);
    deviceInfoLabel = new QLabel(tr("Vorel info"), infoBar);
    deviceInfoLabel->setObjectName(QStringLiteral("deviceInfoLabel"));
    layout->addWidget(deviceInfoLabel);
    layout->addStretch();
    infoBar->adjustSize();
    placeInfoBar();
    infoBar->show();
}

void MainWindow::buildPopup()
{
    popup = new QWidget(this);
    popup->setObjectName(QStringLiteral("popup"));
    popup->setFixedWidth(250);
    auto *layout = new QHBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    popupLabel = new QLabel(QStringLiteral("Test"), popup);
    popupLabel->setObjectName(QStringLiteral("popupLabel"));
    popupLabel->setFixedWidth(250);
    popupLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    popupLabel->setWordWrap(true);
    // Stands out from the window's own background.
    popupLabel->setStyleSheet(QStringLiteral(
        "#popupLabel { background-color: rgb(255, 255, 225); border: 1px solid rgb(120, 120, 120); padding: 4px; }"));
    layout->addWidget(popupLabel);
    popup->hide();
}

void MainWindow::placeInfoBar()
{
    infoBar->setFixedWidth(width());
    infoBar->move(0, height() - infoBar->height());
    infoBar->raise();
}

void MainWindow::restoreWindowGeometry(bool settingsRead)
{
    if (!settingsRead)
        return; // keeps the designed size and the platform's position
    if (!settings.geometry().isEmpty()) {
        restoreGeometry(settings.geometry());
        return;
    }
    // The pages' layout decides how small the window can be; sized below it, the window would be
    // enlarged when shown and leave the screen.
    ensurePolished();
    const QRect placed = WindowPlacement::firstGeometry(screen()->availableGeometry(),
                                                        minimumSizeHint().expandedTo(minimumSize()));
    resize(placed.size());
    move(placed.topLeft());
}

void MainWindow::showPopup(const QString &text)
{
    if (!popup || !popupLabel)
        return;
    popupLabel->setText(text);
    popup->adjustSize();
    // Near the pointer, but always whole inside the window.
    const QPoint atPointer = mapFromGlobal(QCursor::pos());
    const QRect inside = rect().adjusted(4, 4, -4 - popup->width(), -4 - popup->height());
    popup->move(std::clamp(atPointer.x(), inside.left(), std::max(inside.left(), inside.right())),
                std::clamp(atPointer.y(), inside.top(), std::max(inside.top(), inside.bottom())));
    popup->show();
    popup->raise();
    popupCountdown = RefreshSteps::popupLife;
    wakeRefreshTick();
}

void MainWindow::setClientTabTitle(const QString &name)
{
    ui->MainPage->setTabText(1, TabTitles::client(name));
}

void MainWindow::setProgramTabTitle(const QString &name)
{
    ui->MainPage->setTabText(3, TabTitles::program(name));
}

void MainWindow::updateWorkTabTitle(int machineCount, const QString &selectedNickname)
{
    if (const std::optional<QString> title = TabTitles::workForMachines(machineCount, selectedNickname))
        ui->MainPage->setTabText(6, *title);
}

void MainWindow::on_MainPage_currentChanged(int index)
{
    qCDebug(lcApp) << "tab close" << currentPage;
    leavePage();
    qCDebug(lcApp) << "new tab" << index;
    currentPage = index;
    enterPage(index);
    wakeRefreshTick();
}

void MainWindow::on_pushButton_about_clicked()
{
    // Made at the first request: its images would slow every start-up.
    if (!aboutDialog) {
        aboutDialog = std::make_unique<AboutDialog>();
        aboutDialog->setWindowModality(Qt::WindowModal);
    }
    aboutDialog->show();
}

void MainWindow::loadFile()
{
    toolsPage->loadFile();
    wakeRefreshTick();
}

void MainWindow::leavePage()
{
    switch (currentPage) {
    case 0:
        clientPages->leaveSelection();
        break;
    case 1:
        clientPages->leaveClient();
        break;
    case 2:
        programPages->leaveSelection();
        break;
    case 3:
        programPages->leaveEditor();
        break;
    case 4:
        presetPages->leaveSelection();
        break;
    case 5:
        presetPages->leaveEditor();
        break;
    case 6:
        saveMachines(); // each machine holds its work list
        break;
    case 7:
        devicePage->leave();
        break;
    default:
        break;
    }
}

void MainWindow::enterPage(int page)
{
    switch (page) {
    case 0:
        clientPages->enterSelection();
        break;
    case 1:
        clientPages->enterClient();
        break;
    case 2:
        programPages->enterSelection();
        break;
    case 3:
        programPages->enterEditor();
        break;
    case 4:
        presetPages->enterSelection();
        break;
    case 5:
        presetPages->enterEditor();
        break;
    case 6:
        workPage->enter();
        break;
    case 7:
        devicePage->enter();
        break;
    default:
        break;
    }
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // A burst of resize steps postpones the page refresh until the window has settled.
    refreshTimer->stop();
    wakeRefreshTick();
    if (infoBar)
        placeInfoBar();
}

void MainWindow::onPollTick()
{
    const DeviceSlots::PollReport report = machineSlots.poll(devicePage->selectedMachine());
    devicePage->followMachines();
    if (report.tableDirty)
        deviceTableDirty = true;
    if (!report.anyMachine) {
        updatePollTick(); // stops once the sessions of removed machines have let go
        return;
    }
    if (report.statusFresh)
        ui->label_work_remainingTime->setText(report.remainingText);
    programPages->updateToWorkButtons(sequencerRunning(report.selected), clientPages->clientNameEmpty());
}

void MainWindow::onRefreshTick()
{
    refreshTimer->stop();
    if (RefreshSteps::stepPopupCountdown(popupCountdown))
        popup->close();
    showDeviceNotices(takeDeviceNotices());
    for (const QString &message : workPage->watchRuns())
        showDeviceMessage(message);
    storeAcceptedNote();
    showDamageReport(); // client files are read later than the rest
    refreshPage(currentPage);
    updatePollTick(); // the machine list may have changed behind the device page (a restore)
    if (pollTimer->isActive() || popupCountdown > 0 || !damageReport.isEmpty())
        quietRefreshTicks = 0;
    else
        ++quietRefreshTicks;
    if (quietRefreshTicks < quietTicksBeforeSleep)
        refreshTimer->start(refreshMs);
}

bool MainWindow::refreshTickRunning() const
{
    return refreshTimer->isActive();
}

void MainWindow::wakeRefreshTick()
{
    quietRefreshTicks = 0;
    if (!refreshTimer->isActive())
        refreshTimer->start(refreshMs);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
        wakeRefreshTick();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showDeviceNotices(const QList<DeviceNotices::MachineNotice> &machines)
{
    const DeviceNotices::Line line = DeviceNotices::buildLine(machines);
    for (int index : line.disconnected) {
        ui->label_work_remainingTime->setText(remainingUnknownText());
        resetSequencer(machines.at(index).slot);
    }
    if (line.changed && line.text != lastNoticeLine) {
        deviceInfoLabel->setText(line.text);
        lastNoticeLine = line.text;
    }
}

void MainWindow::showDeviceMessage(const QString &text)
{
    deviceInfoLabel->setText(text);
    showPopup(text);
}

void MainWindow::storeAcceptedNote()
{
    if (notesDialog->takeAccepted())
        clientPages->storeNote(notesDialog->noteText(), notesDialog->noteColour());
}

void MainWindow::showDamageReport()
{
    if (damageReport.isEmpty())
        return;
    showPopup(damageReport.takeMessage());
    // Inside the window whatever the pointer does, and longer than a usual note: there is a path to read.
    popup->move(12, 60);
    popupCountdown = RefreshSteps::popupLife * 3;
}

void MainWindow::refreshPage(int page)
{
    switch (page) {
    case 0:
        clientPages->refreshSelection();
        break;
    case 1:
        clientPages->refreshClient(knownMachineCount() > 0 && !sequencerRunning(selectedMachine()));
        break;
    case 2:
        programPages->refreshSelection(clientPages->clientNameEmpty());
        break;
    case 3:
        programPages->refreshEditor();
        break;
    case 4:
        presetPages->refreshSelection(clientPages->clientNameEmpty());
        break;
    case 6:
        refreshWorkPage();
        break;
    case 7:
        refreshDevicePage();
        break;
    default:
        break;
    }
}

void MainWindow::refreshWorkPage()
{
    workPage->refresh();
}

void MainWindow::refreshDevicePage()
{
    devicePage->refreshColumns();
    devicePage->refreshControls();
    if (RefreshSteps::takeMachineTableRebuild(QDateTime::currentDateTime(), tableRebuildDue, deviceTableDirty))
        devicePage->rebuildMachineTable();
}

// The device side: the machine list, the five sessions and their sequencers.

void MainWindow::saveMachines()
{
    machines.saveBase();
}

void MainWindow::startDiscovery()
{
    connect(&broadcastUdp, &BroadcastUDP::announcementsWaiting, this, &MainWindow::onAnnouncementsWaiting);
    broadcastUdp.listen(seams.discoveryPort, seams.discoveryAddress);
}

void MainWindow::onAnnouncementsWaiting()
{
    if (pollTimer->isActive())
        return; // the tick reads them
    if (machineSlots.mergeAnnouncements())
        deviceTableDirty = true;
    updatePollTick();
}

bool MainWindow::pollTickRunning() const
{
    return pollTimer->isActive();
}

void MainWindow::updatePollTick()
{
    // A session still connecting, online or letting go of a removed machine's device is stepped
    // to its end even with no machine left.
    bool needed = machines.count() > 0;
    for (int slot = 0; slot < deviceSlots && !needed; ++slot) {
        const Vorel &session = devices[slot];
        needed = machineSlots.isReleasing(slot) || session.state() != Vorel::M_IDLE || session.isConnected()
            || session.sessionActive();
    }
    if (needed && !pollTimer->isActive()) {
        pollTimer->start(pollMs);
        wakeRefreshTick(); // the notices of the sessions
    }
    else if (!needed && pollTimer->isActive())
        pollTimer->stop();
}

int MainWindow::knownMachineCount() const
{
    return machines.count();
}

int MainWindow::selectedMachine() const
{
    return devicePage->selectedMachine();
}

QList<DeviceNotices::MachineNotice> MainWindow::takeDeviceNotices()
{
    QList<DeviceNotices::MachineNotice> notices;
    for (int i = 0; i < qMin(machines.count(), deviceSlots); ++i) {
        Vorel *session = machineSlots.sessionOf(i);
        if (!session)
            continue;
        const MachineRecord &machine = machines.records().at(i);
        DeviceNotices::MachineNotice notice{machine.name, machine.slot, {}};
        notice.flags.tryConnect = session->takeNotifyTryConnect();
        notice.flags.connecting = session->takeNotifyConnecting();
        notice.flags.connected = session->takeNotifyConnected();
        notice.flags.disconnected = session->takeNotifyDisconnected();
        notice.flags.ready = session->takeNotifyReady();
        notice.flags.warming = session->takeNotifyWarming();
        notice.flags.transmitting = session->takeNotifyTransmitting();
        // What the session said before it knew the link was down no longer holds.
        if (!session->isConnected())
            notice.flags.warming = notice.flags.transmitting = false;
        notices << notice;
    }
    return notices;
}

void MainWindow::resetSequencer(int slot)
{
    // A run cut off from its device ends as interrupted; its stop waits in the session for the
    // link to come back.
    if (slot >= 0 && slot < deviceSlots)
        sequencers[slot].interrupt(RunEnd::ConnectionLost);
}

bool MainWindow::sequencerRunning(int machine) const
{
    const Sequencer *sequencer = machineSlots.sequencerOf(machine);
    return sequencer && sequencer->running();
}
