// The main window at work: page changes, the popup, the bottom bar, the refresh of the shown
// page, the device line and what stays off while no machine is known. The ticks are run by hand
// where their timing does not matter.
#include "deafwindow.h"
#include "app/mainwindow.h"
#include "windowwidgets.h"
#include "widgets/aboutdialog.h"
#include "widgets/dialognotes.h"

#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using DeviceNotices::Flags;
using DeviceNotices::MachineNotice;
using Widths = QList<int>;

namespace {

// Page changes are traced as debug lines of the application category; the test reads them.
QStringList *pageTrace = nullptr;
QtMessageHandler previousHandler = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;

void traceHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "vorel.app") == 0) {
        if (pageTrace)
            pageTrace->append(message);
        return;
    }
    if (type != QtDebugMsg)
        previousHandler(type, context, message);
}

void traceFilter(QLoggingCategory *category)
{
    if (previousFilter) // null while installFilter runs this over the existing categories
        previousFilter(category);
    if (qstrcmp(category->categoryName(), "vorel.app") == 0)
        category->setEnabled(QtDebugMsg, true);
}

// A click that arrives the way the platform delivers it, so a window shut out by another's
// modality does not get it.
void platformClick(QWidget *widget)
{
    QWindow *handle = widget->window()->windowHandle();
    QTest::mouseClick(handle, Qt::LeftButton, {}, widget->mapTo(widget->window(), widget->rect().center()));
}

QList<int> columnWidths(const QTableView *table)
{
    QList<int> widths;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        widths << table->columnWidth(c);
    return widths;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startupChangesFromPageZeroToPageZero();
    void startupSavesClientsAndLeavingWorkSavesMachines();
    void leavingAPageClearsItsSearch_data();
    void leavingAPageClearsItsSearch();
    void enteringASelectionPageShowsTheSourceFromTheSettings();
    void selectingTheCurrentPageRunsNothing();
    void workTabTitle();

    void popupLivesNineteenTicks();
    void secondPopupReplacesTheFirst();
    void infoBarFollowsTheWindow();
    void resizePostponesTheRefresh();

    void refreshFitsTheShownTable_data();
    void refreshFitsTheShownTable();
    void narrowProgramTableBreaksNothing_data();
    void narrowProgramTableBreaksNothing();
    void historyRowsFitTheirText();
    void selectionButtonsNeedAClient_data();
    void selectionButtonsNeedAClient();
    void withoutMachinesTransmitAndConnectionStayOff();

    void deviceNotices();
    void refreshTakesAnAcceptedNote();
    void aboutDialogIsReused();
    void windowShowsTheApplicationIcon();

private:
    template <typename T = QWidget>
    T *get(const char *name) const
    {
        return widgetOf<T>(window, name);
    }
    QTabWidget *pages() const { return get<QTabWidget>("MainPage"); }

    QTemporaryDir home;
    QStringList trace;
    MainWindow *window = nullptr;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    previousHandler = qInstallMessageHandler(traceHandler);
    previousFilter = QLoggingCategory::installFilter(traceFilter);
    pageTrace = &trace;
}

void TestMainWindow::init()
{
    trace.clear();
    window = new MainWindow(deafToDevices());
}

void TestMainWindow::cleanup()
{
    delete window;
    window = nullptr;
}

void TestMainWindow::startupChangesFromPageZeroToPageZero()
{
    QCOMPARE(trace, QStringList({"tab close 0", "new tab 0"}));
    QCOMPARE(window->currentPageIndex(), 0);
    QCOMPARE(pages()->currentIndex(), 0);
}

void TestMainWindow::startupSavesClientsAndLeavingWorkSavesMachines()
{
    const QString data = window->appSettings().dataDir();
    QVERIFY(QFile::exists(data + "clients.dat"));
    QFile::remove(data + "machines.dat");
    pages()->setCurrentIndex(6);
    QVERIFY(!QFile::exists(data + "machines.dat"));
    pages()->setCurrentIndex(7);
    QVERIFY(QFile::exists(data + "machines.dat"));
}

void TestMainWindow::leavingAPageClearsItsSearch_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("search");
    QTest::newRow("client selection") << 0 << "lineEdit_clientSelection_search";
    QTest::newRow("client") << 1 << "lineEdit_history_search";
    QTest::newRow("program selection") << 2 << "lineEdit_programSelection_search";
    QTest::newRow("preset selection") << 4 << "lineEdit_presetSelection_search";
}

void TestMainWindow::leavingAPageClearsItsSearch()
{
    QFETCH(int, page);
    QFETCH(QString, search);
    pages()->setCurrentIndex(page);
    auto *box = get<QLineEdit>(qPrintable(search));
    box->setText("Anna");
    trace.clear();

    pages()->setCurrentIndex(8);
    QCOMPARE(trace, QStringList({QString("tab close %1").arg(page), "new tab 8"}));
    QCOMPARE(window->currentPageIndex(), 8);
    QCOMPARE(box->text(), QString());
}

void TestMainWindow::enteringASelectionPageShowsTheSourceFromTheSettings()
{
    Settings &settings = window->appSettings();
    settings.setPresetsGenuine(2);
    settings.setProgramsGenuine(true);
    pages()->setCurrentIndex(4);
    QVERIFY(get<QRadioButton>("radioButton_presetGenuine")->isChecked());
    pages()->setCurrentIndex(2);
    QVERIFY(get<QRadioButton>("radioButton_programGenuine")->isChecked());

    settings.setPresetsGenuine(1);
    settings.setProgramsGenuine(false);
    pages()->setCurrentIndex(4);
    QVERIFY(get<QRadioButton>("radioButton_presetGeneral")->isChecked());
    pages()->setCurrentIndex(2);
    QVERIFY(get<QRadioButton>("radioButton_programClient")->isChecked());
}

void TestMainWindow::selectingTheCurrentPageRunsNothing()
{
    pages()->setCurrentIndex(4);
    get<QLineEdit>("lineEdit_presetSelection_search")->setText("Liver");
    trace.clear();
    pages()->setCurrentIndex(4);
    QVERIFY(trace.isEmpty());
    QCOMPARE(get<QLineEdit>("lineEdit_presetSelection_search")->text(), QString("Liver"));
}

void TestMainWindow::workTabTitle()
{
    window->updateWorkTabTitle(1, "box 1");
    QCOMPARE(pages()->tabText(6), QString("Work"));
    window->updateWorkTabTitle(2, "box 1");
    QCOMPARE(pages()->tabText(6), QString("Work\nbox 1"));
    window->updateWorkTabTitle(1, "room 2"); // one machine: no name, and none of a machine gone
    QCOMPARE(pages()->tabText(6), QString("Work"));
    window->updateWorkTabTitle(3, "");
    QCOMPARE(pages()->tabText(6), QString("Work"));

    window->setClientTabTitle("Anna");
    QCOMPARE(pages()->tabText(1), QString("Client\nAnna"));
    window->setProgramTabTitle("Liver.v.2");
    QCOMPARE(pages()->tabText(3), QString("Program\nLiver.v.2"));
}

void TestMainWindow::popupLivesNineteenTicks()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *popup = get("popup");
    QVERIFY(popup->isHidden());
    QCOMPARE(popup->width(), 250);

    QCursor::setPos(window->mapToGlobal(QPoint(120, 140)));
    window->showPopup(" Added to program");
    QCOMPARE(get<QLabel>("popupLabel")->text(), QString(" Added to program"));
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->pos(), window->mapFromGlobal(QCursor::pos()));

    // A pointer outside the window, or at its edge, still gives a message that is whole inside it.
    for (const QPoint &outside : {QPoint(window->width() + 300, window->height() + 200), QPoint(-400, -300),
                                  QPoint(window->width() - 5, 60)}) {
        QCursor::setPos(window->mapToGlobal(outside));
        window->showPopup(" Added to program");
        QVERIFY2(window->rect().contains(popup->geometry()), qPrintable(QString("%1,%2").arg(outside.x()).arg(outside.y())));
    }

    for (int tick = 1; tick <= 18; ++tick) {
        window->onRefreshTick();
        QVERIFY2(popup->isVisible(), qPrintable(QString("tick %1").arg(tick)));
    }
    window->onRefreshTick();
    QVERIFY(!popup->isVisible());
}

void TestMainWindow::secondPopupReplacesTheFirst()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *popup = get("popup");
    QCursor::setPos(window->mapToGlobal(QPoint(100, 100)));
    window->showPopup("Presets downloaded");
    for (int tick = 0; tick < 12; ++tick)
        window->onRefreshTick();

    QCursor::setPos(window->mapToGlobal(QPoint(400, 300)));
    window->showPopup(" ERROR: client to global");
    QCOMPARE(get<QLabel>("popupLabel")->text(), QString(" ERROR: client to global"));
    QCOMPARE(popup->pos(), QPoint(400, 300));
    QCOMPARE(window->findChildren<QLabel *>("popupLabel").size(), 1);
    for (int tick = 1; tick <= 18; ++tick) {
        window->onRefreshTick();
        QVERIFY2(popup->isVisible(), qPrintable(QString("tick %1").arg(tick)));
    }
    window->onRefreshTick();
    QVERIFY(!popup->isVisible());
}

void TestMainWindow::infoBarFollowsTheWindow()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *bar = get("infoBar");
    auto *label = get<QLabel>("deviceInfoLabel");
    QCOMPARE(label->text(), QString("Vorel info"));
    QVERIFY(bar->isVisible());
    QCOMPARE(label->parentWidget(), bar);
    QCOMPARE(label->x(), 10);

    for (const QSize size : {QSize(1200, 800), QSize(1050, 640)}) {
        window->resize(size);
        QTRY_COMPARE(window->size(), size);
        QCOMPARE(bar->geometry(), QRect(0, size.height() - bar->height(), size.width(), bar->height()));
    }
}

void TestMainWindow::resizePostponesTheRefresh()
{
    QTimer *refresh = nullptr;
    for (QTimer *timer : window->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
        if (timer->interval() == 250)
            refresh = timer;
    QVERIFY(refresh);
    QVERIFY(refresh->isSingleShot());
    QVERIFY(refresh->isActive());

    refresh->stop();
    QResizeEvent resize(QSize(1100, 760), window->size());
    QApplication::sendEvent(window, &resize);
    QVERIFY(refresh->isActive());
    QVERIFY(refresh->remainingTime() > 200);

    refresh->stop();
    window->onRefreshTick(); // a tick always leaves the next one scheduled
    QVERIFY(refresh->isActive());
}

void TestMainWindow::refreshFitsTheShownTable_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("measured");
    QTest::addColumn<int>("width");
    QTest::addColumn<Widths>("expected");
    QTest::newRow("client selection 1000: Address a third")
        << 0 << "tableWidget_clientSelection" << "tableWidget_clientSelection" << 1000 << Widths{250, 320, 390};
    QTest::newRow("client history 800")
        << 1 << "tableWidget_clientHistory" << "tableWidget_clientHistory" << 800 << Widths{100, 650};
    QTest::newRow("program selection 1000: Name 300")
        << 2 << "tableWidget_programSelection" << "tableWidget_programSelection" << 1000 << Widths{300, 80, 500, 80};
    QTest::newRow("program lines 1000: Name half the rest")
        << 3 << "tableWidget_program" << "tableWidget_program" << 1000 << Widths{90, 360, 80, 270, 80, 90};
    QTest::newRow("preset selection 1000: Name 600")
        << 4 << "tableWidget_presetSelection" << "tableWidget_presetSelection" << 1000 << Widths{600, 80, 100, 90, 80};
    QTest::newRow("work 1000: Notes at its minimum")
        << 6 << "tableWidget_work" << "tableWidget_work" << 1000 << Widths{90, 300, 300, 90, 80, 80, 80};
    QTest::newRow("machines, by their group of 900")
        << 7 << "tableWidget_machinesSelection" << "groupBox_40" << 900 << Widths{165, 60, 90, 140, 150, 60, 170};
    QTest::newRow("device log, by the machines' group of 900")
        << 7 << "tableWidget_vorelLogs" << "groupBox_40" << 900 << Widths{210, 625};
}

void TestMainWindow::refreshFitsTheShownTable()
{
    QFETCH(int, page);
    QFETCH(QString, table);
    QFETCH(QString, measured);
    QFETCH(int, width);
    QFETCH(Widths, expected);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    pages()->setCurrentIndex(page);
    auto *shown = get<QTableView>(qPrintable(table));
    QTRY_VERIFY(shown->isVisible());
    get(qPrintable(measured))->setFixedWidth(width);
    QTRY_COMPARE(get(qPrintable(measured))->width(), width);
    window->onRefreshTick();
    QCOMPARE(columnWidths(shown), expected);
}

void TestMainWindow::narrowProgramTableBreaksNothing_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("notes");
    // Below zero the table keeps the width the column had; the other columns are set all the same.
    QTest::newRow("560: Notes -110, kept") << 560 << 123;
    QTest::newRow("670: Notes 0") << 670 << 0;
    QTest::newRow("700: Notes 30") << 700 << 30;
}

void TestMainWindow::narrowProgramTableBreaksNothing()
{
    QFETCH(int, width);
    QFETCH(int, notes);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    pages()->setCurrentIndex(3);
    auto *lines = get<QTableWidget>("tableWidget_program");
    lines->setFixedWidth(width);
    QTRY_COMPARE(lines->width(), width);
    lines->setRowCount(2);
    lines->setItem(0, 3, new QTableWidgetItem("Not found"));
    lines->setColumnWidth(3, 123);
    for (int c : {0, 1, 2, 4, 5})
        lines->setColumnWidth(c, 7);

    window->onRefreshTick();
    QCOMPARE(columnWidths(lines), (Widths{90, 300, 80, notes, 80, 90}));
    QVERIFY(!lines->grab().isNull());

    // Wide again, every column follows.
    lines->setFixedWidth(1000);
    QTRY_COMPARE(lines->width(), 1000);
    window->onRefreshTick();
    QCOMPARE(columnWidths(lines), (Widths{90, 360, 80, 270, 80, 90}));
}

void TestMainWindow::historyRowsFitTheirText()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    pages()->setCurrentIndex(1);
    auto *history = get<QTableWidget>("tableWidget_clientHistory");
    history->setRowCount(2);
    history->setItem(0, 1, new QTableWidgetItem("one line"));
    history->setItem(1, 1, new QTableWidgetItem("first\nsecond\nthird\nfourth"));
    history->setRowHeight(1, 10);
    window->onRefreshTick();
    QVERIFY(history->rowHeight(1) > 2 * history->rowHeight(0));
}

void TestMainWindow::selectionButtonsNeedAClient_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("programs of a client, none named") << 2 << "radioButton_programClient" << "" << false;
    QTest::newRow("programs of a client, Anna") << 2 << "radioButton_programClient" << "Anna" << true;
    QTest::newRow("general programs, none named") << 2 << "radioButton_programGenuine" << "" << true;
    QTest::newRow("presets of a client, none named") << 4 << "radioButton_presetClient" << "" << false;
    QTest::newRow("presets of a client, Anna") << 4 << "radioButton_presetClient" << "Anna" << true;
    QTest::newRow("general presets, none named") << 4 << "radioButton_presetGeneral" << "" << true;
    QTest::newRow("genuine presets, none named") << 4 << "radioButton_presetGenuine" << "" << true;
}

void TestMainWindow::selectionButtonsNeedAClient()
{
    QFETCH(int, page);
    QFETCH(QString, source);
    QFETCH(QString, client);
    QFETCH(bool, enabled);
    get<QLineEdit>("lineEdit_client_name")->setText(client);
    pages()->setCurrentIndex(page);
    get<QRadioButton>(qPrintable(source))->setChecked(true);
    const QStringList buttons = page == 2
        ? QStringList{"new", "delete", "moveUp", "moveDown", "edit"}
        : QStringList{"new", "delete", "moveUp", "moveDown", "edit", "toProgram"};
    const QString prefix = page == 2 ? "pushButton_programSelection_" : "pushButton_presetSelection_";
    for (const QString &name : buttons)
        get(qPrintable(prefix + name))->setEnabled(!enabled);

    window->onRefreshTick();
    for (const QString &name : buttons)
        QVERIFY2(get(qPrintable(prefix + name))->isEnabled() == enabled, qPrintable(name));
}

void TestMainWindow::withoutMachinesTransmitAndConnectionStayOff()
{
    const char *const work[] = {"pushButton_work_start", "pushButton_work_stop"};
    const char *const device[] = {"lineEdit_workMachineName", "pushButton_copyNetIP", "lineEdit_MachineDirectIP",
                                  "pushButton_vorelAuto", "pushButton_machine_connect",
                                  "pushButton_machine_disconnect"};
    for (const char *name : work)
        get(name)->setEnabled(true);
    for (const char *name : device)
        get(name)->setEnabled(true);

    pages()->setCurrentIndex(6);
    window->onRefreshTick();
    for (const char *name : work)
        QVERIFY2(!get(name)->isEnabled(), name);
    pages()->setCurrentIndex(7);
    window->onRefreshTick();
    for (const char *name : device)
        QVERIFY2(!get(name)->isEnabled(), name);

    // The program-to-work buttons keep whatever state they had.
    for (bool on : {false, true}) {
        get("pushButton_program_programToWork")->setEnabled(on);
        get("pushButton_programSelection_toWork")->setEnabled(!on);
        window->onPollTick();
        QCOMPARE(get("pushButton_program_programToWork")->isEnabled(), on);
        QCOMPARE(get("pushButton_programSelection_toWork")->isEnabled(), !on);
    }
}

void TestMainWindow::deviceNotices()
{
    auto *info = get<QLabel>("deviceInfoLabel");
    auto *remaining = get<QLabel>("label_work_remainingTime");
    Flags none, ready, lost;
    ready.connected = ready.ready = true;
    lost.disconnected = true;

    Sequencer &first = window->slotsOfDevices().sequencer(0);
    first.start(); // no device bound: it waits for one
    QCOMPARE(first.state(), int(Sequencer::S_WAIT_RF_READY));

    remaining->setText("12:05");
    window->showDeviceNotices({{"box 1", 0, ready}, {"box 2", 1, none}});
    QCOMPARE(first.state(), int(Sequencer::S_WAIT_RF_READY));
    QCOMPARE(info->text(), QString("Vorel box 1 Ready "));
    QCOMPARE(remaining->text(), QString("12:05"));

    window->showDeviceNotices({{"box 1", 0, none}, {"box 2", 1, none}});
    QCOMPARE(info->text(), QString("Vorel box 1 Ready ")); // nothing new: kept

    window->showDeviceNotices({{"box 1", 0, lost}, {"box 2", 1, ready}});
    QCOMPARE(info->text(), QString("Vorel box 1 Disconnected Vorel box 2 Ready "));
    QCOMPARE(remaining->text(), QString("--"));
    // The run is over, interrupted; its stop waits for the device.
    QCOMPARE(first.state(), int(Sequencer::S_STOP_TRANSMIT));
    QVERIFY(!first.running());
    QCOMPARE(first.takeRunEnd().value().outcome, RunEnd::ConnectionLost);
    first.setState(Sequencer::S_IDLE);

    window->onRefreshTick(); // no sessions report anything yet
    QCOMPARE(info->text(), QString("Vorel box 1 Disconnected Vorel box 2 Ready "));

    // Lost and ready again within one refresh: the line says Ready, and the run is over all
    // the same.
    Flags lostThenReady;
    lostThenReady.disconnected = lostThenReady.ready = true;
    first.start();
    QCOMPARE(first.state(), int(Sequencer::S_WAIT_RF_READY));
    remaining->setText("3:10");
    window->showDeviceNotices({{"box 1", 0, lostThenReady}, {"box 2", 1, none}});
    QCOMPARE(info->text(), QString("Vorel box 1 Ready "));
    QCOMPARE(remaining->text(), QString("--"));
    QCOMPARE(first.state(), int(Sequencer::S_STOP_TRANSMIT));
    QVERIFY(!first.running());
}

void TestMainWindow::refreshTakesAnAcceptedNote()
{
    // A client with a file of her own, and the window started on her.
    const QString data = window->appSettings().dataDir();
    delete window;
    ClientBase written;
    written.setDataDir(data);
    ClientRecord anna;
    anna.name = "Anna";
    anna.file = ClientBase::newFileId();
    written.append(anna);
    written.startEmptyHistory();
    QVERIFY(written.saveHistory());
    QVERIFY(written.saveBase());
    window = new MainWindow(deafToDevices());

    auto *notes = window->findChild<DialogNotes *>();
    QVERIFY(notes);
    QCOMPARE(notes->parent(), window);
    QCOMPARE(notes->windowModality(), Qt::WindowModal);
    pages()->setCurrentIndex(1);
    get<QPushButton>("pushButton_history_new")->click();
    QVERIFY(notes->isVisible());
    notes->setNote("call back", "20.03.2026 10:15", 1);
    notes->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(!notes->isVisible());

    // Nothing is stored until the tick takes the accepted note.
    ClientBase back;
    back.setDataDir(data);
    QVERIFY(back.readBase());
    QVERIFY(back.loadHistory());
    QCOMPARE(back.history().records().value(0).notes, QString());
    window->onRefreshTick();
    QVERIFY(!notes->takeAccepted()); // the tick took it
    QVERIFY(back.loadHistory());
    QCOMPARE(back.history().count(), 1);
    QCOMPARE(back.history().records().at(0).notes, QString("call back"));
    QCOMPARE(back.history().records().at(0).colour, 1);
    QCOMPARE(get<QTableWidget>("tableWidget_clientHistory")->item(0, 1)->text(), QString("call back"));
    // The tests after this one start without clients again.
    QVERIFY(QFile::remove(back.historyPath()));
    QVERIFY(QFile::remove(data + "clients.dat"));
}

void TestMainWindow::windowShowsTheApplicationIcon()
{
    // Every size a desktop asks for comes from its own drawing, none scaled from another.
    const QIcon icon = window->windowIcon();
    const QList<int> drawn{16, 22, 24, 32, 48, 64, 128, 256};
    QCOMPARE(icon.availableSizes().size(), drawn.size());
    for (const int size : drawn) {
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // The corners are transparent around the rounded panel; the middle is drawn.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
}

void TestMainWindow::aboutDialogIsReused()
{
    auto abouts = [] {
        QList<AboutDialog *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *about = qobject_cast<AboutDialog *>(w))
                found << about;
        return found;
    };
    QVERIFY(abouts().isEmpty()); // made at the first click

    // Clicked through the platform, so a dialog shut out by the window's own modality would show here.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    pages()->setCurrentIndex(8);
    auto *open = get<QPushButton>("pushButton_about");
    QTRY_VERIFY(open->isVisible());
    platformClick(open);
    QTRY_COMPARE(abouts().size(), 1);
    AboutDialog *about = abouts().first();
    QVERIFY(!about->parent());
    QCOMPARE(about->windowModality(), Qt::WindowModal);
    QTRY_VERIFY(about->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(about));
    platformClick(open); // already shown: nothing more
    QCOMPARE(abouts(), QList<AboutDialog *>{about});

    platformClick(about->findChild<QPushButton *>("pushButton"));
    QTRY_VERIFY(!about->isVisible());
    platformClick(open);
    QTRY_VERIFY(about->isVisible());
    QCOMPARE(about->findChild<QLabel *>("label_release")->text(), QString("0.1.6"));
    about->close(); // the window's own close button
    QVERIFY(!about->isVisible());
    platformClick(open);
    QTRY_VERIFY(about->isVisible());
    QCOMPARE(abouts(), QList<AboutDialog *>{about});
    about->close();
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
