// The client pages through the real main window: the client list, the Client page, the history
// with its notes dialog, and Renew. Clients and their files are written with the application's
// own writers before the window starts, and read back with its readers afterwards.
#include "deafwindow.h"
#include "app/mainwindow.h"
#include "windowwidgets.h"
#include "pages/selectiontablemodel.h"
#include "widgets/dialognotes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "loopback.h"
#include "testfiles.h"

using namespace TestFiles;

namespace {

// One history entry as the tests write it: "type:notes:version:colour[:minutes]".
HistoryRecord entry(const QString &description)
{
    const QStringList parts = description.split(':');
    HistoryRecord record;
    record.created = Fields::LocalDateTime{QDate(2026, 3, 20), QTime(10, 15)};
    record.type = HistoryRecord::typeValue(parts.at(0), 0);
    record.notes = parts.at(1);
    record.version = parts.at(2).toInt();
    record.colour = parts.at(3).toInt();
    record.variable = QStringLiteral("0");
    record.worktime = Fields::timeFromMinutes(parts.size() > 4 ? parts.at(4).toInt() : 0);
    return record;
}

// "notes/colour" of every history record in a client file, read back with the readers.
QStringList historyIn(const QString &dataDir, const QString &fileId)
{
    ClientBase clients;
    clients.setDataDir(dataDir);
    ClientRecord client;
    client.file = fileId;
    clients.append(client);
    clients.loadHistory();
    QStringList out;
    for (const HistoryRecord &r : clients.history().records())
        out << QStringLiteral("%1/%2").arg(r.notes).arg(r.colour);
    return out;
}

QStringList namesIn(const QString &dataDir)
{
    ClientBase clients;
    clients.setDataDir(dataDir);
    clients.readBase();
    QStringList names;
    for (const ClientRecord &c : clients.records())
        names << c.name;
    return names;
}

} // namespace

class TestClientPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelRowsAreTheFilteredRecords();
    void startupLoadsTheFirstClient();
    void newClient_data();
    void newClient();
    void nameCheck();
    void renamedClientIsListedUnderItsNewName();
    void moveClient_data();
    void moveClient();
    void refusedRenameKeepsTheClient_data();
    void refusedRenameKeepsTheClient();
    void deleteClient();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteWithNothingSelectedDoesNothing_data();
    void deleteWithNothingSelectedDoesNothing();
    void deleteCurrentClientLeavesNothingStale();
    void searchAndClear();
    void moveUnderASearchKeepsTheSelection_data();
    void moveUnderASearchKeepsTheSelection();
    void historyCells();
    void historyDeleteWithSearch();
    void historyDeleteAfterAnEditUnderASearch();
    void historyMoves_data();
    void historyMoves();
    void notesDialog_data();
    void notesDialog();
    void notesEditOpensTheSelectedNote();
    void acceptedNoteGoesToItsEntryAfterAMove();
    void renewProgram();
    void renewPresetNote();
    void renewFollowsTheSequencer();
    void renewActsOnTheSelectedEntryUnderASearch();
    void keysOnTheClientList();

private:
    // Writes the clients, each with its history, and starts the window on them.
    void start(const QList<std::pair<QString, QStringList>> &clients);
    template <typename T = QWidget>
    T *get(const char *name) const
    {
        return widgetOf<T>(window, name);
    }
    QTabWidget *pages() const { return get<QTabWidget>("MainPage"); }
    QTableView *clientTable() const { return get<QTableView>("tableWidget_clientSelection"); }
    QTableWidget *historyTable() const { return get<QTableWidget>("tableWidget_clientHistory"); }
    QStringList shownClients() const;
    QStringList shownHistory() const;
    void click(const char *button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    void clickClientRow(int row);
    void clickHistoryRow(int row);
    void openClient(int row);
    DialogNotes *notes() const { return window->findChild<DialogNotes *>(); }
    QString file(const QString &name) const { return data + fileIds.value(name) + ".dat"; }
    QString popupText() const { return window->findChild<QLabel *>("popupLabel")->text(); }
    void addMachine();

    std::shared_ptr<TestServices> services;

    std::unique_ptr<QTemporaryDir> home;
    QString data;
    QMap<QString, QString> fileIds;
    MainWindow *window = nullptr;
};

void TestClientPages::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    qputenv("XDG_DATA_HOME", home->path().toLocal8Bit());
    Settings paths;
    paths.initPaths(QStringLiteral("settings.dat"));
    data = paths.dataDir();
    QVERIFY(data.startsWith(home->path()));
    fileIds.clear();
    services = std::make_shared<TestServices>();
}

void TestClientPages::cleanup()
{
    delete window;
    window = nullptr;
    home.reset();
}

void TestClientPages::start(const QList<std::pair<QString, QStringList>> &list)
{
    ClientBase clients;
    clients.setDataDir(data);
    for (const auto &[name, history] : list) {
        ClientRecord client;
        client.name = name;
        client.notes1 = name + " street";
        client.notes2 = "about " + name;
        client.file = ClientBase::newFileId();
        fileIds.insert(name, client.file);
        clients.append(client);
        clients.setCurrent(clients.count() - 1);
        clients.startEmptyHistory();
        for (const QString &description : history)
            clients.history().append(entry(description));
        QVERIFY(clients.saveHistory());
    }
    QVERIFY(clients.saveBase());

    window = new MainWindow(deafToDevices(services));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestClientPages::addMachine()
{
    window->machineList().addMachine();
    QVERIFY(MachineRecord::parseAddress(Loopback::freeAddress(), window->machineList().records()[0].ip));
    window->slotsOfDevices().bindSlots();
}

QStringList TestClientPages::shownClients() const
{
    QStringList names;
    const QAbstractItemModel *model = clientTable()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        names << model->index(r, 0).data().toString();
    return names;
}

QStringList TestClientPages::shownHistory() const
{
    QStringList rows;
    QTableWidget *table = historyTable();
    for (int r = 0; r < table->rowCount(); ++r)
        rows << (table->item(r, 1) ? table->item(r, 1)->text() : QString());
    return rows;
}

void TestClientPages::clickClientRow(int row)
{
    QTableView *table = clientTable();
    QTRY_VERIFY(table->isVisible());
    const QRect rect = table->visualRect(table->model()->index(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), row);
}

void TestClientPages::clickHistoryRow(int row)
{
    QTableWidget *table = historyTable();
    QTRY_VERIFY(table->isVisible());
    const QRect rect = table->visualRect(table->model()->index(row, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(table->currentRow(), row);
}

void TestClientPages::openClient(int row)
{
    pages()->setCurrentIndex(0);
    clickClientRow(row);
    const QRect rect = clientTable()->visualRect(clientTable()->model()->index(row, 0));
    QTest::mouseDClick(clientTable()->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(pages()->currentIndex(), 1);
    QTRY_VERIFY(historyTable()->isVisible());
}

void TestClientPages::modelRowsAreTheFilteredRecords()
{
    ClientBase clients;
    for (const QString &name : QStringList{"Anna", QString::fromUtf8("\u00c5sa"), "Bob", "Hanna", "asa"}) {
        ClientRecord client;
        client.name = name;
        clients.append(client);
    }
    ClientTableModel model;
    model.setBase(&clients);
    model.refill();
    auto rowsFor = [&](const QString &filter) {
        model.setFilter(filter);
        clients.find("Bob"); // a lookup switches the base's own filter off: the rows do not follow it
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row) {
            const int record = model.recordAt(row);
            if (model.rowOf(record) != row || clients.records().at(record).name != model.index(row, 0).data().toString())
                return QStringList{"row " + QString::number(row) + " is not its record's row"};
            names << model.index(row, 0).data().toString();
        }
        return names;
    };
    QCOMPARE(rowsFor(""), QStringList({"Anna", QString::fromUtf8("\u00c5sa"), "Bob", "Hanna", "asa"}));
    QCOMPARE(rowsFor("ANN"), QStringList({"Anna", "Hanna"}));
    QCOMPARE(rowsFor("asa"), QStringList({QString::fromUtf8("\u00c5sa"), "asa"}));
    QCOMPARE(rowsFor("zz"), QStringList());
    QCOMPARE(model.rowOf(2), -1); // Bob is hidden
    // A renamed client is folded again.
    clients.records()[2].name = "Basa";
    model.refill();
    QCOMPARE(rowsFor("asa"), QStringList({QString::fromUtf8("\u00c5sa"), "Basa", "asa"}));
    clients.records().removeAt(0);
    model.refill();
    QCOMPARE(rowsFor("an"), QStringList({"Hanna"}));
    QCOMPARE(model.recordAt(1), -1);
}

void TestClientPages::startupLoadsTheFirstClient()
{
    start({{"Anna", {"Notes:first note:0:1"}}, {"Bob", {}}});
    QCOMPARE(pages()->currentIndex(), 0);
    QCOMPARE(shownClients(), QStringList({"Anna", "Bob"}));
    QCOMPARE(pages()->tabText(1), QString("Client\nAnna"));
    QCOMPARE(get<QLineEdit>("lineEdit_client_name")->text(), QString("Anna"));
    QCOMPARE(get<QPlainTextEdit>("plainTextEdit_client_notes1")->toPlainText(), QString("Anna street"));
    QCOMPARE(get<QPlainTextEdit>("plainTextEdit_client_notes2")->toPlainText(), QString("about Anna"));
    const QAbstractItemModel *model = clientTable()->model();
    QCOMPARE(model->index(0, 0).data(Qt::ToolTipRole).toString(), QString("Double click to edit"));
    QCOMPARE(model->index(0, 1).data(Qt::ToolTipRole).toString(), QString("Anna street"));
    QCOMPARE(model->index(1, 2).data().toString(), QString("about Bob"));
    pages()->setCurrentIndex(1);
    QCOMPARE(shownHistory(), QStringList({"first note"}));
}

void TestClientPages::newClient_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("files"); // clients.dat and the clients' files
    QTest::addColumn<bool>("note"); // a note written for the new client first
    QTest::newRow("left without a name") << "" << QStringList{"Anna", "Bob", "Eva"} << "Anna" << 4 << false;
    QTest::newRow("a note, then left without a name") << "" << QStringList{"Anna", "Bob", "Eva"} << "Anna" << 4 << true;
    QTest::newRow("a taken name") << "Eva" << QStringList{"Anna", "Bob", "Eva"} << "Anna" << 4 << false;
    QTest::newRow("a note, then a taken name") << "Bob" << QStringList{"Anna", "Bob", "Eva"} << "Anna" << 4 << true;
    QTest::newRow("named Zoe") << "Zoe" << QStringList{"Anna", "Zoe", "Bob", "Eva"} << "Zoe" << 5 << false;
    QTest::newRow("named Zoe, with a note") << "Zoe" << QStringList{"Anna", "Zoe", "Bob", "Eva"} << "Zoe" << 5 << true;
}

void TestClientPages::newClient()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    QFETCH(QString, current);
    QFETCH(int, files);
    QFETCH(bool, note);
    start({{"Anna", {"Notes:Anna's:0:0"}}, {"Bob", {"Notes:Bob's:0:0"}}, {"Eva", {}}});
    const QByteArray bob = readBytes(file("Bob"));
    const QByteArray listed0 = readBytes(data + "clients.dat");
    clickClientRow(1);
    click("pushButton_clientSelection_new");
    QCOMPARE(pages()->currentIndex(), 1);
    // Not on the list and not on disk until it has an accepted name.
    QCOMPARE(shownClients(), QStringList({"Anna", "Bob", "Eva"}));
    QCOMPARE(readBytes(data + "clients.dat"), listed0);
    QCOMPARE(get<QLineEdit>("lineEdit_client_name")->text(), QString());
    QCOMPARE(get<QPlainTextEdit>("plainTextEdit_client_notes1")->toPlainText(), QString());
    QCOMPARE(historyTable()->rowCount(), 0);
    if (note) {
        click("pushButton_history_new");
        QTRY_VERIFY(notes()->isVisible());
        notes()->findChild<QPlainTextEdit *>("plainTextEdit_notes")->setPlainText("first visit");
        QTest::mouseClick(notes()->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        window->onRefreshTick();
        QCOMPARE(shownHistory(), QStringList({"first visit"}));
    }

    QTest::keyClicks(get<QLineEdit>("lineEdit_client_name"), typed);
    QCOMPARE(pages()->tabText(1), QString("Client\n")); // a typed name is a draft
    pages()->setCurrentIndex(0);
    if (current == "Anna")
        QCOMPARE(popupText(), typed.isEmpty() ? QString("New client not saved: a client needs a name")
                                              : "New client not saved: a client named " + typed + " exists");
    QCOMPARE(shownClients(), listed);
    QCOMPARE(namesIn(data), listed);
    QCOMPARE(pages()->tabText(1), "Client\n" + current);
    QCOMPARE(get<QLineEdit>("lineEdit_client_name")->text(), current);
    QCOMPARE(readBytes(file("Bob")), bob);
    pages()->setCurrentIndex(1);
    QCOMPARE(shownHistory(), current == "Anna" ? QStringList{"Anna's"} : (note ? QStringList{"first visit"} : QStringList{}));
    pages()->setCurrentIndex(0);
    // Only the clients' own files and clients.dat; a dropped client leaves no file.
    QCOMPARE(QDir(data).entryList({"*.dat"}, QDir::Files).size(), files);
}

void TestClientPages::nameCheck()
{
    start({{"Anna", {"Notes:kept:0:0"}}, {"Bob", {}}});
    openClient(0);
    auto *name = get<QLineEdit>("lineEdit_client_name");
    auto *info = get<QLabel>("label_client_name_info");
    name->selectAll();
    QTest::keyClicks(name, "Bob");
    QCOMPARE(info->text(), QString("Will not be saved, client exist, please change name"));
    name->selectAll();
    QTest::keyClicks(name, "Anna");
    QCOMPARE(info->text(), QString());
    QCOMPARE(pages()->tabText(1), QString("Client\nAnna"));

    // Left with the refusal showing: only the name is dropped, with a word; the address and the
    // history changes are kept.
    name->selectAll();
    QTest::keyClicks(name, "Bob");
    get<QPlainTextEdit>("plainTextEdit_client_notes1")->setPlainText("changed street");
    clickHistoryRow(0);
    services->confirmAnswers << true;
    click("pushButton_history_delete");
    QCOMPARE(historyTable()->rowCount(), 0);
    pages()->setCurrentIndex(0);
    QCOMPARE(popupText(), QString("Name not saved: a client named Bob exists"));
    QCOMPARE(namesIn(data), QStringList({"Anna", "Bob"}));
    QCOMPARE(historyIn(data, fileIds.value("Anna")), QStringList());
    pages()->setCurrentIndex(1);
    QCOMPARE(name->text(), QString("Anna"));
    QCOMPARE(get<QPlainTextEdit>("plainTextEdit_client_notes1")->toPlainText(), QString("changed street"));
}

void TestClientPages::renamedClientIsListedUnderItsNewName()
{
    start({{"Anna", {"Notes:kept:0:0"}}, {"Bob", {}}});
    openClient(0);
    auto *name = get<QLineEdit>("lineEdit_client_name");
    name->selectAll();
    QTest::keyClicks(name, "Annabel");
    QCOMPARE(pages()->tabText(1), QString("Client\nAnna")); // not the typed draft
    pages()->setCurrentIndex(0);
    QCOMPARE(pages()->tabText(1), QString("Client\nAnnabel"));
    QCOMPARE(shownClients(), QStringList({"Annabel", "Bob"}));
    QCOMPARE(namesIn(data), QStringList({"Annabel", "Bob"}));
    QCOMPARE(historyIn(data, fileIds.value("Anna")), QStringList({"kept/0"}));
}

void TestClientPages::moveClient_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("selected");
    QTest::newRow("up on row 0 changes nothing") << 0 << "pushButton_clientSelection_moveUp" << QStringList{"Anna", "Bob", "Eva"} << 0;
    QTest::newRow("down on the last row changes nothing") << 2 << "pushButton_clientSelection_moveDown" << QStringList{"Anna", "Bob", "Eva"} << 2;
    QTest::newRow("up on row 2") << 2 << "pushButton_clientSelection_moveUp" << QStringList{"Anna", "Eva", "Bob"} << 1;
    QTest::newRow("down on row 0") << 0 << "pushButton_clientSelection_moveDown" << QStringList{"Bob", "Anna", "Eva"} << 1;
}

void TestClientPages::moveClient()
{
    QFETCH(int, row);
    QFETCH(QString, button);
    QFETCH(QStringList, order);
    QFETCH(int, selected);
    start({{"Anna", {"Notes:Anna's:0:0"}}, {"Bob", {"Notes:Bob's:0:0"}}, {"Eva", {"Notes:Eva's:0:0"}}});
    QMap<QString, QByteArray> before;
    for (const QString &name : QStringList{"Anna", "Bob", "Eva"})
        before.insert(name, readBytes(file(name)));
    clickClientRow(row);
    click(qPrintable(button));
    QCOMPARE(shownClients(), order);
    QCOMPARE(clientTable()->selectionModel()->selectedRows().value(0).row(), selected);

    // Saved when the page is left; the Client page still belongs to Anna, and her history is
    // saved into her own file, whoever now stands where she stood.
    pages()->setCurrentIndex(1);
    QCOMPARE(get<QLineEdit>("lineEdit_client_name")->text(), QString("Anna"));
    pages()->setCurrentIndex(0);
    QCOMPARE(namesIn(data), order);
    for (const QString &name : QStringList{"Anna", "Bob", "Eva"})
        QCOMPARE(readBytes(file(name)), before.value(name));
}

void TestClientPages::refusedRenameKeepsTheClient_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("another client's name, key by key") << "Anna" << "Name not saved: a client named Anna exists";
    QTest::newRow("an empty name") << "" << "Name not saved: a client needs a name";
}

// Bob is opened and given a name he may not have: he stays the current client, under his own
// name, and what is written for the current client afterwards goes into his file.
void TestClientPages::refusedRenameKeepsTheClient()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    start({{"Anna", {"Notes:Anna's:0:0"}}, {"Bob", {"Notes:Bob's:0:0"}}});
    const QByteArray anna = readBytes(file("Anna"));
    openClient(1);
    auto *name = get<QLineEdit>("lineEdit_client_name");
    name->clear();
    QTest::keyClicks(name, typed);
    QCOMPARE(get<QLabel>("label_client_name_info")->text(),
             typed.isEmpty() ? QString("A client needs a name") : QString("Will not be saved, client exist, please change name"));
    QCOMPARE(pages()->tabText(1), QString("Client\nBob"));
    pages()->setCurrentIndex(0);
    QCOMPARE(popupText(), message);
    pages()->setCurrentIndex(2);
    pages()->setCurrentIndex(1);
    QCOMPARE(pages()->tabText(1), QString("Client\nBob"));
    QCOMPARE(name->text(), QString("Bob"));
    click("pushButton_history_new");
    QTRY_VERIFY(notes()->isVisible());
    notes()->findChild<QPlainTextEdit *>("plainTextEdit_notes")->setPlainText("for Bob");
    QTest::mouseClick(notes()->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    window->onRefreshTick();
    pages()->setCurrentIndex(0);
    QCOMPARE(namesIn(data), QStringList({"Anna", "Bob"}));
    QCOMPARE(readBytes(file("Anna")), anna);
    QCOMPARE(historyIn(data, fileIds.value("Bob")), QStringList({"for Bob/0", "Bob's/0"}));
}

void TestClientPages::deleteClient()
{
    start({{"Anna", {"Notes:Anna's:0:0"}}, {"Bob", {"Notes:Bob's:0:0"}}, {"Eva", {"Notes:Eva's:0:0"}}});
    const QByteArray anna = readBytes(file("Anna"));
    const QByteArray eva = readBytes(file("Eva"));
    clickClientRow(1);
    services->confirmAnswers << true;
    click("pushButton_clientSelection_delete");
    QCOMPARE(services->questions, QStringList({"Delete client Bob and their history?"}));
    QCOMPARE(shownClients(), QStringList({"Anna", "Eva"}));
    QCOMPARE(namesIn(data), QStringList({"Anna", "Eva"}));
    QVERIFY(!QFile::exists(file("Bob")));
    // Another client was deleted: Anna stays loaded.
    QCOMPARE(get<QLineEdit>("lineEdit_client_name")->text(), QString("Anna"));
    pages()->setCurrentIndex(1);
    QCOMPARE(shownHistory(), QStringList({"Anna's"}));
    pages()->setCurrentIndex(0);
    QCOMPARE(readBytes(file("Anna")), anna);
    QCOMPARE(readBytes(file("Eva")), eva);
}

void TestClientPages::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("history"); // a history entry, or a client
    QTest::addColumn<QString>("question");
    QTest::newRow("client") << false << "Delete client Bob and their history?";
    QTest::newRow("history entry") << true << "Delete the history entry \"pro: Detox.v.3\"?";
}

// Cancel, the default answer, deletes nothing; the question names the record.
void TestClientPages::deleteAsksFirst()
{
    QFETCH(bool, history);
    QFETCH(QString, question);
    start({{"Anna", {"Notes:Anna's:0:0"}}, {"Bob", {"Notes:Bob's:0:0", "Program:Detox:3:4"}}});
    const QByteArray list = readBytes(data + "clients.dat");
    const QByteArray bob = readBytes(file("Bob"));
    if (history) {
        openClient(1);
        clickHistoryRow(1);
        click("pushButton_history_delete");
        QCOMPARE(shownHistory(), QStringList({"Bob's", "pro: Detox.v.3"}));
    } else {
        clickClientRow(1);
        click("pushButton_clientSelection_delete");
        QCOMPARE(shownClients(), QStringList({"Anna", "Bob"}));
    }
    QCOMPARE(services->questions, QStringList({question}));
    pages()->setCurrentIndex(0);
    QCOMPARE(readBytes(data + "clients.dat"), list);
    QCOMPARE(readBytes(file("Bob")), bob);
}

void TestClientPages::deleteWithNothingSelectedDoesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("selection cleared") << "cleared";
    QTest::newRow("the selected client hidden by the search") << "search";
}

void TestClientPages::deleteWithNothingSelectedDoesNothing()
{
    QFETCH(QString, how);
    start({{"Anna", {}}, {"Bob", {}}, {"Annette", {}}});
    const QByteArray list = readBytes(data + "clients.dat");
    clickClientRow(1);
    if (how == "cleared")
        clientTable()->selectionModel()->clearSelection();
    else
        QTest::keyClicks(get<QLineEdit>("lineEdit_clientSelection_search"), "ann");
    services->confirmAnswers << true << true;
    click("pushButton_clientSelection_delete");
    click("pushButton_clientSelection_edit");
    QCOMPARE(pages()->currentIndex(), 0);
    QCOMPARE(services->questions, QStringList());
    QCOMPARE(clientTable()->model()->rowCount(), how == "cleared" ? 3 : 2);
    QCOMPARE(readBytes(data + "clients.dat"), list);
    QVERIFY(QFile::exists(file("Anna")));
    QVERIFY(QFile::exists(file("Annette")));
}

void TestClientPages::deleteCurrentClientLeavesNothingStale()
{
    start({{"Anna", {"Notes:Anna's:0:0"}}, {"Bob", {"Notes:Bob's:0:0"}}});
    const QByteArray bob = readBytes(file("Bob"));
    clickClientRow(0);
    services->confirmAnswers << true;
    click("pushButton_clientSelection_delete");
    QCOMPARE(shownClients(), QStringList({"Bob"}));
    QVERIFY(!QFile::exists(file("Anna")));
    QCOMPARE(get<QLineEdit>("lineEdit_client_name")->text(), QString());
    QCOMPARE(pages()->tabText(1), QString("Client\n"));

    // The Client page shows nobody; a note made there has no client file to go to.
    pages()->setCurrentIndex(1);
    QCOMPARE(historyTable()->rowCount(), 0);
    QCOMPARE(get<QPlainTextEdit>("plainTextEdit_client_notes1")->toPlainText(), QString());
    click("pushButton_history_new");
    QVERIFY(!notes()->isVisible());
    QCOMPARE(historyTable()->rowCount(), 0);
    pages()->setCurrentIndex(0);
    QVERIFY(!QFile::exists(file("Anna")));
    QCOMPARE(readBytes(file("Bob")), bob);
    QCOMPARE(namesIn(data), QStringList({"Bob"}));
    QCOMPARE(QDir(data).entryList({"*.dat"}, QDir::Files).size(), 2);
}

void TestClientPages::searchAndClear()
{
    start({{"Anna", {}}, {"Bob", {}}, {QString::fromUtf8("Ren\u00e9e"), {}}, {"Annette", {}}});
    auto *search = get<QLineEdit>("lineEdit_clientSelection_search");
    QTest::keyClicks(search, "ann");
    QCOMPARE(shownClients(), QStringList({"Anna", "Annette"}));
    search->clear();
    QTest::keyClicks(search, "renee");
    QCOMPARE(shownClients(), QStringList({QString::fromUtf8("Ren\u00e9e")}));
    // Row 0 of a filtered list is the matching client.
    clickClientRow(0);
    click("pushButton_clientSelection_edit");
    QCOMPARE(get<QLineEdit>("lineEdit_client_name")->text(), QString::fromUtf8("Ren\u00e9e"));
    pages()->setCurrentIndex(0);
    QCOMPARE(search->text(), QString());
    QTest::keyClicks(search, "b");
    QCOMPARE(shownClients(), QStringList({"Bob"}));
    click("pushButton_clientSelection_clear");
    QCOMPARE(search->text(), QString());
    QCOMPARE(shownClients().size(), 4);
}

void TestClientPages::moveUnderASearchKeepsTheSelection_data()
{
    QTest::addColumn<bool>("history");
    QTest::newRow("clients") << false;
    QTest::newRow("history") << true;
}

// The search hides the neighbour the selected entry swaps with: the selection stays on the
// moved entry, so a second Move moves the same one again.
void TestClientPages::moveUnderASearchKeepsTheSelection()
{
    QFETCH(bool, history);
    start({{"alpha", {"Notes:alpha:0:0", "Notes:beta one:0:0", "Notes:gamma:0:0", "Notes:beta two:0:0"}},
           {"beta one", {}}, {"gamma", {}}, {"beta two", {}}});
    const char *search = history ? "lineEdit_history_search" : "lineEdit_clientSelection_search";
    if (history)
        pages()->setCurrentIndex(1);
    QTest::keyClicks(get<QLineEdit>(search), "beta");
    history ? clickHistoryRow(1) : clickClientRow(1);
    click(history ? "pushButton_history_moveUp" : "pushButton_clientSelection_moveUp");
    const auto selectedText = [&] {
        if (history)
            return historyTable()->item(historyTable()->selectionModel()->selectedRows().value(0).row(), 1)->text();
        return clientTable()->selectionModel()->selectedRows().value(0).data().toString();
    };
    QCOMPARE(selectedText(), QString("beta two"));
    click(history ? "pushButton_history_moveUp" : "pushButton_clientSelection_moveUp");
    QCOMPARE(selectedText(), QString("beta two"));
    pages()->setCurrentIndex(history ? 0 : 1);
    const QStringList order{"alpha", "beta two", "beta one", "gamma"};
    if (history) {
        QStringList stored;
        for (const QString &n : order)
            stored << n + "/0";
        QCOMPARE(historyIn(data, fileIds.value("alpha")), stored);
    } else {
        QCOMPARE(namesIn(data), order);
    }
}

void TestClientPages::historyCells()
{
    start({{"Anna", {"Program:Detox:3:4", "PresetNote:A:1:5:10", "PresetNote:B:2:5:0", "Notes:call back:0:2",
                     "Notes:plain:0:0", "Preset:C:4:0:15", "Notes:odd colour:0:6"}}});
    pages()->setCurrentIndex(1);
    QTableWidget *table = historyTable();
    QCOMPARE(shownHistory(), QStringList({"pro: Detox.v.3", " - A.v.1.tim:10", " - B.v.2", "call back", "plain",
                                          "pre: C.v.4.tim:15", "odd colour"}));
    QVERIFY(table->itemDelegate());
    QCOMPARE(table->item(0, 0)->text(), QString("20.03.2026 10:15"));
    QCOMPARE(table->item(0, 0)->background().color(), QColor(255, 180, 180));
    QCOMPARE(table->item(0, 1)->toolTip(), QString("Double click to load program Detox.v.3 to client program, not implemented yes"));
    QVERIFY(!table->item(1, 0)); // PresetNote rows have no date
    QVERIFY(!table->item(2, 0));
    QCOMPARE(table->item(1, 1)->toolTip(), QString("Double click to load preset A.v.1 to client program, preset, not implemented yet"));
    QCOMPARE(table->item(3, 0)->background().color(), QColor(255, 255, 200));
    QCOMPARE(table->item(3, 1)->background().color(), QColor(255, 255, 200));
    QCOMPARE(table->item(3, 1)->toolTip(), QString("Double click to edit"));
    QCOMPARE(table->item(4, 1)->background().style(), Qt::NoBrush);
    QCOMPARE(table->item(6, 0)->background().style(), Qt::NoBrush);
    QCOMPARE(table->item(6, 1)->background().style(), Qt::NoBrush);
}

void TestClientPages::historyDeleteWithSearch()
{
    start({{"Anna", {"Notes:alpha:0:0", "Notes:beta one:0:0", "Notes:gamma:0:0", "Notes:beta two:0:0"}}, {"Bob", {}}});
    const QByteArray bob = readBytes(file("Bob"));
    pages()->setCurrentIndex(1);
    QTest::keyClicks(get<QLineEdit>("lineEdit_history_search"), "beta");
    QCOMPARE(shownHistory(), QStringList({"beta one", "beta two"}));
    clickHistoryRow(0);
    services->confirmAnswers << true;
    click("pushButton_history_delete");
    QCOMPARE(shownHistory(), QStringList({"beta two"}));
    pages()->setCurrentIndex(0); // the file is written when the page is left
    QCOMPARE(historyIn(data, fileIds.value("Anna")), QStringList({"alpha/0", "gamma/0", "beta two/0"}));
    QCOMPARE(readBytes(file("Bob")), bob);
}

// Notes Edit, then Cancel, under a search: Delete then deletes the entry the operator selected.
void TestClientPages::historyDeleteAfterAnEditUnderASearch()
{
    start({{"Anna", {"Notes:alpha:0:0", "Notes:beta one:0:0", "Notes:gamma:0:0", "Notes:beta two:0:0"}}});
    pages()->setCurrentIndex(1);
    QTest::keyClicks(get<QLineEdit>("lineEdit_history_search"), "beta");
    clickHistoryRow(0);
    click("pushButton_history_edit");
    QTRY_VERIFY(notes()->isVisible());
    QTest::mouseClick(notes()->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QTRY_VERIFY(!notes()->isVisible());
    window->onRefreshTick();
    QCOMPARE(shownHistory(), QStringList({"beta one", "beta two"}));
    services->confirmAnswers << true;
    click("pushButton_history_delete");
    QCOMPARE(services->questions, QStringList({"Delete the history entry \"beta one\"?"}));
    QCOMPARE(shownHistory(), QStringList({"beta two"}));
    pages()->setCurrentIndex(0);
    QCOMPARE(historyIn(data, fileIds.value("Anna")), QStringList({"alpha/0", "gamma/0", "beta two/0"}));
}

void TestClientPages::historyMoves_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("up on row 0") << 0 << "pushButton_history_moveUp" << QStringList{"a", "b", "c"};
    QTest::newRow("down on the last row") << 2 << "pushButton_history_moveDown" << QStringList{"a", "b", "c"};
    QTest::newRow("up on row 1") << 1 << "pushButton_history_moveUp" << QStringList{"b", "a", "c"};
    QTest::newRow("down on row 1") << 1 << "pushButton_history_moveDown" << QStringList{"a", "c", "b"};
}

void TestClientPages::historyMoves()
{
    QFETCH(int, row);
    QFETCH(QString, button);
    QFETCH(QStringList, order);
    start({{"Anna", {"Notes:a:0:0", "Notes:b:0:0", "Notes:c:0:0"}}});
    pages()->setCurrentIndex(1);
    clickHistoryRow(row);
    click(qPrintable(button));
    QCOMPARE(shownHistory(), order);
    pages()->setCurrentIndex(0);
    QStringList stored;
    for (const QString &note : order)
        stored << note + "/0";
    QCOMPARE(historyIn(data, fileIds.value("Anna")), stored);
}

void TestClientPages::notesDialog_data()
{
    QTest::addColumn<QString>("open");   // the button that opens the dialog
    QTest::addColumn<QString>("typed");  // typed into the text area; "\n" breaks a line
    QTest::addColumn<QString>("colour"); // the colour button pressed, or none
    QTest::addColumn<QString>("close");  // ok, cancel, or clear then ok
    QTest::addColumn<QStringList>("history");
    const QStringList older{"older/6", "plain/0"};
    QTest::newRow("new, text, Yellow, OK") << "pushButton_history_new" << "call back" << "pushButton_notes_colorY" << "ok"
                                           << (QStringList{"call back/2"} + older);
    QTest::newRow("new, Cancel keeps the empty note") << "pushButton_history_new" << "not kept" << "" << "cancel"
                                                      << (QStringList{"/0"} + older);
    QTest::newRow("edit, Clear, OK stores an empty text") << "pushButton_history_edit" << "" << "" << "clear"
                                                          << QStringList{"/6", "plain/0"};
    QTest::newRow("edit, colour 6 survives OK") << "pushButton_history_edit" << " more" << "" << "ok"
                                                << QStringList{"older more/6", "plain/0"};
    QTest::newRow("new, Red, four lines") << "pushButton_history_new" << "one\ntwo\nthree\nfour" << "pushButton_notes_colorR" << "ok"
                                          << (QStringList{"one\ntwo\nthree\nfour/1"} + older);
}

void TestClientPages::notesDialog()
{
    QFETCH(QString, open);
    QFETCH(QString, typed);
    QFETCH(QString, colour);
    QFETCH(QString, close);
    QFETCH(QStringList, history);
    start({{"Anna", {"Notes:older:0:6", "Notes:plain:0:0"}}, {"Bob", {"Notes:Bob's:0:0"}}});
    const QByteArray bob = readBytes(file("Bob"));
    pages()->setCurrentIndex(1);
    clickHistoryRow(0);

    DialogNotes *dialog = notes();
    auto *text = dialog->findChild<QPlainTextEdit *>("plainTextEdit_notes");
    text->setStyleSheet("background-color: rgb(1, 2, 3);"); // as a previous use left it
    click(qPrintable(open));
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QLabel *>("label_notes_date")->text().isEmpty(), false);
    if (open.endsWith("edit")) {
        QCOMPARE(text->toPlainText(), QString("older"));
        QCOMPARE(dialog->noteColour(), 6);
        QCOMPARE(text->styleSheet(), QString("background-color: rgb(1, 2, 3);"));
    }
    text->moveCursor(QTextCursor::End);
    for (const QString &part : typed.split('\n')) {
        if (part != typed.split('\n').first())
            QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, part);
    }
    if (!colour.isEmpty())
        QTest::mouseClick(dialog->findChild<QPushButton *>(colour), Qt::LeftButton);
    if (close == "clear")
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButton_notes_clear"), Qt::LeftButton);
    auto *buttons = dialog->findChild<QDialogButtonBox *>("buttonBox");
    QTest::mouseClick(buttons->button(close == "cancel" ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible());

    window->onRefreshTick(); // takes the accepted note
    QCOMPARE(historyIn(data, fileIds.value("Anna")), history);
    QCOMPARE(readBytes(file("Bob")), bob);
    QStringList shown;
    for (const QString &h : history)
        shown << h.left(h.lastIndexOf('/'));
    QCOMPARE(shownHistory(), shown);
    if (colour == "pushButton_notes_colorY") {
        QCOMPARE(historyTable()->item(0, 1)->background().color(), QColor(255, 255, 200));
        QCOMPARE(historyTable()->item(0, 0)->background().color(), QColor(255, 255, 200));
    }
    if (typed.contains('\n'))
        QVERIFY(historyTable()->rowHeight(0) > historyTable()->rowHeight(2));
}

// Two entries with the same text: Notes Edit opens the selected one, and a run record named like
// a note is never what it edits.
void TestClientPages::notesEditOpensTheSelectedNote()
{
    start({{"Anna", {"Notes:same:0:1", "Notes:other:0:0", "Notes:same:0:3", "Program:same:0:4"}}});
    pages()->setCurrentIndex(1);
    clickHistoryRow(0);
    click("pushButton_history_edit");
    DialogNotes *dialog = notes();
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->noteColour(), 1);
    auto *text = dialog->findChild<QPlainTextEdit *>("plainTextEdit_notes");
    text->setPlainText("changed");
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    window->onRefreshTick();
    QCOMPARE(historyIn(data, fileIds.value("Anna")), QStringList({"changed/1", "other/0", "same/3", "same/4"}));
}

// The entries move while the dialog is open: the accepted text still goes to its note.
void TestClientPages::acceptedNoteGoesToItsEntryAfterAMove()
{
    start({{"Anna", {"Notes:a:0:0", "Notes:b:0:0", "Notes:c:0:0"}}});
    pages()->setCurrentIndex(1);
    clickHistoryRow(1);
    click("pushButton_history_edit");
    DialogNotes *dialog = notes();
    QTRY_VERIFY(dialog->isVisible());
    get<QPushButton>("pushButton_history_moveUp")->click(); // b moves to the top
    dialog->findChild<QPlainTextEdit *>("plainTextEdit_notes")->setPlainText("b edited");
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    window->onRefreshTick();
    QCOMPARE(historyIn(data, fileIds.value("Anna")), QStringList({"b edited/0", "a/0", "c/0"}));
}

void TestClientPages::renewProgram()
{
    {
        ProgramBase programs;
        programs.setPath(data + "programs.dat");
        for (int version : {1, 3}) {
            Program program;
            program.name = "Detox";
            program.version = version;
            programs.append(program);
        }
        QVERIFY(programs.saveBase());
    }
    start({{"Anna", {"Program:Detox:3:4", "PresetNote:A:1:5:10", "Program:Gone:1:4", "Program:Own:2:4"}}});
    {
        // Anna's own program, found before any General one.
        ClientBase clients;
        clients.setDataDir(data);
        clients.readBase();
        clients.loadHistory();
        Program own;
        own.name = "Own";
        own.version = 2;
        own.notes = "Anna's own";
        clients.history().programs().append(own);
        QVERIFY(clients.saveHistory());
    }
    window->appSettings().setProgramsGenuine(false);
    pages()->setCurrentIndex(2); // reads the client's file again
    addMachine();

    pages()->setCurrentIndex(1);
    clickHistoryRow(2);
    window->onRefreshTick();
    QVERIFY(get<QPushButton>("pushButton_history_toWork")->isEnabled());
    click("pushButton_history_toWork"); // no such General program: nothing moves
    QCOMPARE(pages()->currentIndex(), 1);

    clickHistoryRow(0);
    click("pushButton_history_toWork");
    QCOMPARE(pages()->currentIndex(), 6);
    QVERIFY(!window->appSettings().programsGenuine()); // the Program page's choice stays

    const WorkList &work = window->machineList().records().at(0).work;
    QCOMPARE(work.headerName(), QString("Detox"));
    QCOMPARE(work.headerVersion(), 3);
    QCOMPARE(work.headerBase(), 1);

    pages()->setCurrentIndex(1);
    clickHistoryRow(3);
    window->onRefreshTick();
    click("pushButton_history_toWork");
    QCOMPARE(pages()->currentIndex(), 6);
    QCOMPARE(work.headerName(), QString("Own"));
    QCOMPARE(work.headerBase(), 0);
    QCOMPARE(get<QLabel>("label_programNotes")->text(), QString("Anna's own"));
}

// A preset of a past run goes to the selected machine's Work page as a one-line work list.
void TestClientPages::renewPresetNote()
{
    {
        PresetBase presets;
        presets.setPath(data + "presets.dat");
        Preset a;
        a.resetToDefaults();
        a.name = "A";
        a.version = 1;
        a.variable = "1234.5";
        presets.append(a);
        QVERIFY(presets.saveBase());
    }
    start({{"Anna", {"Program:Detox:3:4", "PresetNote:A:1:5:10"}}});
    addMachine();
    pages()->setCurrentIndex(1);
    clickHistoryRow(1);
    window->onRefreshTick();
    click("pushButton_history_toWork");
    QCOMPARE(pages()->currentIndex(), 6);
    QCOMPARE(get<QTableWidget>("tableWidget_work")->rowCount(), 1);
    QCOMPARE(get<QTableWidget>("tableWidget_work")->item(0, 3)->text(), QString("1234.5"));
    QCOMPARE(get<QLabel>("label_workSelectionDB")->text(), QString("General"));
    QVERIFY(!QFile::exists(data + "work.dat"));
    MachineList machines;
    machines.setPath(data + "machines.dat");
    machines.load();
    QCOMPARE(machines.count(), 1);
    const WorkList &work = machines.records().at(0).work;
    QCOMPARE(work.count(), 1);
    QCOMPARE(work.headerName(), QString("A"));
    const WorkLine &line = work.records().at(0);
    QCOMPARE(line.name, QString("A"));
    QCOMPARE(line.version, 1);
    QCOMPARE(line.type, LineType::Preset);
    QCOMPARE(line.minutes(), 10);
}

void TestClientPages::renewFollowsTheSequencer()
{
    start({{"Anna", {"Program:Detox:3:4", "PresetNote:A:1:5:10", "Notes:note:0:0", "Preset:C:4:0:15"}}});
    auto *renew = get<QPushButton>("pushButton_history_toWork");
    pages()->setCurrentIndex(1);
    clickHistoryRow(0);
    window->onRefreshTick();
    QVERIFY(!renew->isEnabled()); // no machine: no work list to fill

    addMachine();
    const QList<std::pair<int, bool>> rows{{0, true}, {1, true}, {2, false}, {3, false}};
    for (const auto &[row, enabled] : rows) {
        clickHistoryRow(row);
        window->onRefreshTick();
        QVERIFY2(renew->isEnabled() == enabled, qPrintable(QString::number(row)));
    }

    clickHistoryRow(0);
    Sequencer *sequencer = window->slotsOfDevices().sequencerOf(0);
    QVERIFY(sequencer);
    sequencer->start(); // no device answers: it stays running, waiting
    window->onRefreshTick();
    QVERIFY(!renew->isEnabled());
    sequencer->stop();
    window->onRefreshTick();
    QVERIFY(renew->isEnabled());
}

// After a Notes Edit under a search, Renew's enabling and Renew itself follow the selected entry.
void TestClientPages::renewActsOnTheSelectedEntryUnderASearch()
{
    {
        ProgramBase programs;
        programs.setPath(data + "programs.dat");
        Program program;
        program.name = "beta prog";
        program.version = 1;
        programs.append(program);
        QVERIFY(programs.saveBase());
    }
    start({{"Anna", {"Notes:alpha note:0:0", "Notes:beta note:0:0", "Program:beta prog:1:4"}}});
    addMachine();
    pages()->setCurrentIndex(1);
    QTest::keyClicks(get<QLineEdit>("lineEdit_history_search"), "beta");
    clickHistoryRow(0);
    click("pushButton_history_edit");
    QTRY_VERIFY(notes()->isVisible());
    QTest::mouseClick(notes()->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QTRY_VERIFY(!notes()->isVisible());
    clickHistoryRow(1);
    window->onRefreshTick();
    QVERIFY(get<QPushButton>("pushButton_history_toWork")->isEnabled());
    click("pushButton_history_toWork");
    QCOMPARE(pages()->currentIndex(), 6);
    QCOMPARE(window->machineList().records().at(0).work.headerName(), QString("beta prog"));
}

// Delete asks for the selected client, Enter opens it, Ctrl+F goes to the search and Esc empties it.
void TestClientPages::keysOnTheClientList()
{
    start({{"Anna", {}}, {"Bob", {}}, {"Eva", {}}});
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    clickClientRow(1);
    clientTable()->setFocus();
    QTest::keyClick(clientTable(), Qt::Key_Delete);
    QCOMPARE(services->questions, QStringList({"Delete client Bob and their history?"}));
    QCOMPARE(shownClients(), QStringList({"Anna", "Bob", "Eva"})); // answered Cancel
    QTest::keyClick(clientTable(), Qt::Key_F, Qt::ControlModifier);
    auto *search = get<QLineEdit>("lineEdit_clientSelection_search");
    QVERIFY(search->hasFocus());
    QTest::keyClicks(search, "ev");
    QCOMPARE(shownClients(), QStringList({"Eva"}));
    QTest::keyClick(search, Qt::Key_Escape);
    QCOMPARE(search->text(), QString());
    clickClientRow(2);
    QTest::keyClick(clientTable(), Qt::Key_Return);
    QCOMPARE(pages()->currentIndex(), 1);
    QCOMPARE(get<QLineEdit>("lineEdit_client_name")->text(), QString("Eva"));
}

QTEST_MAIN(TestClientPages)
#include "tst_clientpages.moc"
