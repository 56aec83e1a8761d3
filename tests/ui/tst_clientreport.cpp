// The client's treatment report: the rows it prints, the PDF it writes (read back with the
// poppler tools), and the "Report…" flow through the real main window.
#include "deafwindow.h"
#include "app/mainwindow.h"
#include "clients/clientbase.h"
#include "settings/settings.h"
#include "widgets/clientreport.h"
#include "widgets/clientreportdialog.h"
#include "windowwidgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "testfiles.h"

namespace {

HistoryRecord record(int type, const QString &notes, const QString &stamp, int version = 0, int minutes = 0)
{
    HistoryRecord r;
    r.type = type;
    r.notes = notes;
    r.version = version;
    r.created = Fields::parseLocalDateTime(stamp, Fields::LibraryDateFormat);
    r.worktime = Fields::timeFromMinutes(minutes);
    return r;
}

// A run as the Start button records it: the program, then its lines, all with one stamp.
QList<HistoryRecord> run(const QString &program, const QString &stamp, const QList<std::pair<QString, int>> &lines)
{
    QList<HistoryRecord> out{record(HistoryType::Program, program, stamp, 3)};
    for (const auto &[name, minutes] : lines)
        out << record(HistoryType::PresetNote, name, stamp, 1, minutes);
    return out;
}

QString rowText(const ClientReport::Row &row)
{
    return QStringList{row.date, row.what, row.name, row.time, row.ended, row.note}.join('|');
}

// The text of a PDF, one entry per page; empty when pdftotext is not installed.
QStringList pdfPages(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

void verifyPdfEnvelope(const QString &path)
{
    const QByteArray bytes = TestFiles::readBytes(path);
    QVERIFY2(bytes.startsWith("%PDF-"), bytes.left(16).constData());
    QVERIFY2(bytes.trimmed().endsWith("%%EOF"), bytes.right(16).constData());
}

} // namespace

class TestClientReport : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void defaultFileName_data();
    void defaultFileName();
    void pdf_data();
    void pdf();
    void failedWriteSaysWhy();
    void reportButton();
    void reportButtonCancelled();
};

void TestClientReport::rows_data()
{
    QTest::addColumn<QList<HistoryRecord>>("history");
    QTest::addColumn<ClientReport::Range>("range");
    QTest::addColumn<QStringList>("expected");

    const QList<HistoryRecord> older = run("Detox", "01.03.2026 09:00", {{"A", 10}, {"B", 5}});
    const QList<HistoryRecord> newer = run("Calm", "05.03.2026 14:30", {{"C", 70}});
    const HistoryRecord ended = record(HistoryType::Notes, "Stopped by the operator at line 1 of 1 after 12:40",
                                       "05.03.2026 14:43");
    const HistoryRecord note = record(HistoryType::Notes, "Feels better", "03.03.2026 08:00");

    QTest::newRow("a run with its lines, time summed") << older << ClientReport::Range{}
        << QStringList{"01.03.2026 09:00|Program|Detox.v.3|15 min||", "01.03.2026 09:00|Preset|A.v.1|10 min||",
                       "01.03.2026 09:00|Preset|B.v.1|5 min||"};
    // Moved by hand below an older entry: the report still puts the newest first.
    QTest::newRow("newest first whatever the list order")
        << (QList<HistoryRecord>{note} + older + QList<HistoryRecord>{ended} + newer) << ClientReport::Range{}
        << QStringList{"05.03.2026 14:30|Program|Calm.v.3|1 h 10 min|Stopped by the operator at line 1 of 1 after 12:40|",
                       "05.03.2026 14:30|Preset|C.v.1|1 h 10 min||", "03.03.2026 08:00|Note||||Feels better",
                       "01.03.2026 09:00|Program|Detox.v.3|15 min||", "01.03.2026 09:00|Preset|A.v.1|10 min||",
                       "01.03.2026 09:00|Preset|B.v.1|5 min||"};
    QTest::newRow("an ending note belongs to the run below it only")
        << (QList<HistoryRecord>{ended, note} + older) << ClientReport::Range{}
        << QStringList{"05.03.2026 14:43|Note||||Stopped by the operator at line 1 of 1 after 12:40",
                       "03.03.2026 08:00|Note||||Feels better", "01.03.2026 09:00|Program|Detox.v.3|15 min||",
                       "01.03.2026 09:00|Preset|A.v.1|10 min||", "01.03.2026 09:00|Preset|B.v.1|5 min||"};
    QTest::newRow("from and to, both days included")
        << (newer + QList<HistoryRecord>{note} + older) << ClientReport::Range{QDate(2026, 3, 2), QDate(2026, 3, 3)}
        << QStringList{"03.03.2026 08:00|Note||||Feels better"};
    QTest::newRow("from only") << (newer + QList<HistoryRecord>{note} + older)
                               << ClientReport::Range{QDate(2026, 3, 4), QDate()}
                               << QStringList{"05.03.2026 14:30|Program|Calm.v.3|1 h 10 min||",
                                              "05.03.2026 14:30|Preset|C.v.1|1 h 10 min||"};
    QTest::newRow("undated entries last, left out by a range")
        << QList<HistoryRecord>{record(HistoryType::Notes, "no date", "garbage"), note} << ClientReport::Range{}
        << QStringList{"03.03.2026 08:00|Note||||Feels better", "|Note||||no date"};
    QTest::newRow("undated entries left out by a range")
        << QList<HistoryRecord>{record(HistoryType::Notes, "no date", "garbage"), note}
        << ClientReport::Range{QDate(), QDate(2026, 12, 31)} << QStringList{"03.03.2026 08:00|Note||||Feels better"};
    QTest::newRow("empty history") << QList<HistoryRecord>{} << ClientReport::Range{} << QStringList{};
}

void TestClientReport::rows()
{
    QFETCH(QList<HistoryRecord>, history);
    QFETCH(ClientReport::Range, range);
    QFETCH(QStringList, expected);
    QStringList shown;
    for (const ClientReport::Row &row : ClientReport::rows(history, range))
        shown << rowText(row);
    QCOMPARE(shown, expected);
}

void TestClientReport::defaultFileName_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Anna Berg" << "Anna Berg 2026-03-05.pdf";
    QTest::newRow("no folders from the name") << "A/B: C?" << "A-B- C- 2026-03-05.pdf";
    QTest::newRow("no name") << "  " << "Client 2026-03-05.pdf";
}

void TestClientReport::defaultFileName()
{
    QFETCH(QString, client);
    QFETCH(QString, expected);
    QCOMPARE(ClientReport::defaultFileName(client, QDate(2026, 3, 5)), expected);
}

void TestClientReport::pdf_data()
{
    QTest::addColumn<int>("entries");
    QTest::newRow("no history") << 0;
    QTest::newRow("one run") << 3;
    QTest::newRow("300 entries") << 300;
}

void TestClientReport::pdf()
{
    QFETCH(int, entries);
    QTemporaryDir dir;
    QList<HistoryRecord> history;
    QDateTime stamp(QDate(2025, 1, 1), QTime(9, 0));
    for (int i = 0; i < entries; ++i) {
        // Every tenth entry a run, the rest notes, each a minute newer than the one before.
        const QString text = QStringLiteral("Entry%1").arg(i, 3, 10, QLatin1Char('0'));
        HistoryRecord r = record(i % 10 == 0 ? HistoryType::Program : HistoryType::Notes, text,
                                 Fields::dateTimeText(stamp.addSecs(60 * i), Fields::LibraryDateFormat), 2);
        history.prepend(r);
    }
    const QList<ClientReport::Row> rows = ClientReport::rows(history);
    const ClientReport::Client client{"Anna Berg", "Main street 1\n12345 Town", "Allergic to nothing"};
    const QString path = dir.filePath("report.pdf");
    QString error;
    const int pages = ClientReport::write(path, client, rows, {}, QDateTime(QDate(2026, 3, 5), QTime(10, 0)), &error);
    QVERIFY2(pages > 0, qPrintable(error));
    verifyPdfEnvelope(path);
    if (entries == 300)
        QVERIFY2(pages >= 5 && pages <= 12, qPrintable(QString::number(pages)));
    else
        QCOMPARE(pages, 1);

    if (!havePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed: the report's text is not checked. "
              "scripts/install-deps installs it.");
    const QStringList text = pdfPages(path);
    QCOMPARE(text.size(), pages);
    QVERIFY(text.first().contains("Anna Berg"));
    QVERIFY(text.first().contains("Main street 1"));
    QVERIFY(text.first().contains("Allergic to nothing"));
    QList<int> rowsOnPage;
    for (int page = 0; page < pages; ++page) {
        QVERIFY2(text.at(page).contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages)), qPrintable(text.at(page)));
        QVERIFY(text.at(page).contains("Printed"));
        rowsOnPage << int(text.at(page).count(QRegularExpression("Entry\\d\\d\\d")));
    }
    // Every entry printed once, whole: its date and name on one line of one page.
    for (int i = 0; i < entries; ++i) {
        const QString name = QStringLiteral("Entry%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString date = Fields::dateTimeText(stamp.addSecs(60 * i), Fields::LibraryDateFormat);
        int found = 0;
        for (const QString &page : text)
            for (const QString &line : page.split('\n'))
                if (line.contains(name)) {
                    ++found;
                    QVERIFY2(line.contains(date), qPrintable(line));
                }
        QCOMPARE(found, 1);
    }
    // Newest first.
    if (entries > 1) {
        const QString all = text.join('\f');
        QVERIFY(all.indexOf(QStringLiteral("Entry%1").arg(entries - 1, 3, 10, QLatin1Char('0')))
                < all.indexOf(QStringLiteral("Entry%1").arg(entries - 2, 3, 10, QLatin1Char('0'))));
    }
    if (entries == 300) {
        // Equal rows fill every full page alike: the pages are as many as the rows need.
        const int perPage = rowsOnPage.at(1);
        for (int page = 1; page + 1 < pages; ++page)
            QCOMPARE(rowsOnPage.at(page), perPage);
        QVERIFY(rowsOnPage.first() < perPage); // the client's block takes room
        QVERIFY(rowsOnPage.last() >= 1 && rowsOnPage.last() <= perPage);
        QCOMPARE(pages, 2 + (entries - rowsOnPage.first() - 1) / perPage);
    }
}

void TestClientReport::failedWriteSaysWhy()
{
    // The "folder" is a file: nothing can be written there (the tests may run as root, so a
    // read-only folder would not stop them).
    QTemporaryDir dir;
    TestFiles::writeBytes(dir.filePath("folder"), "not a folder");
    QString error;
    const int pages = ClientReport::write(dir.filePath("folder/report.pdf"), {"Anna", {}, {}}, {}, {}, {}, &error);
    QCOMPARE(pages, 0);
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"folder"});
}

namespace {

struct ReportWindow {
    std::unique_ptr<QTemporaryDir> home = std::make_unique<QTemporaryDir>();
    std::shared_ptr<TestServices> services = std::make_shared<TestServices>();
    std::unique_ptr<MainWindow> window;
    QString exportDir;

    void open()
    {
        qputenv("XDG_DATA_HOME", home->path().toLocal8Bit());
        qputenv("XDG_DOCUMENTS_DIR", home->path().toLocal8Bit());
        Settings paths;
        paths.initPaths(QStringLiteral("settings.dat"));
        exportDir = paths.exportDir();
        ClientBase clients;
        clients.setDataDir(paths.dataDir());
        ClientRecord client;
        client.name = "Anna Berg";
        client.notes1 = "Main street 1";
        client.notes2 = "Allergic to nothing";
        client.file = ClientBase::newFileId();
        clients.append(client);
        clients.setCurrent(0);
        clients.startEmptyHistory();
        for (const HistoryRecord &r : run("Detox", "01.03.2026 09:00", {{"A", 10}}) + run("Calm", "20.03.2026 09:00", {{"B", 5}}))
            clients.history().append(r);
        QVERIFY(clients.saveHistory());
        QVERIFY(clients.saveBase());
        window = std::make_unique<MainWindow>(deafToDevices(services));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        widgetOf<QTabWidget>(window.get(), "MainPage")->setCurrentIndex(1);
        QTRY_COMPARE(widgetOf<QLineEdit>(window.get(), "lineEdit_client_name")->text(), QString("Anna Berg"));
    }
    ClientReportDialog *dialog() const { return window->findChild<ClientReportDialog *>(); }
};

} // namespace

void TestClientReport::reportButton()
{
    ReportWindow rig;
    rig.open();
    const QString target = rig.home->filePath("chosen.pdf");
    rig.services->saveAnswers << target;
    // A name still being typed is a draft: the report is headed by the stored one.
    QLineEdit *name = widgetOf<QLineEdit>(rig.window.get(), "lineEdit_client_name");
    name->selectAll();
    QTest::keyClicks(name, "Zed");
    QTest::mouseClick(widgetOf<QPushButton>(rig.window.get(), "pushButton_client_report"), Qt::LeftButton);
    QTRY_VERIFY(rig.dialog() && rig.dialog()->isVisible());
    ClientReportDialog *dialog = rig.dialog();
    widgetOf<QCheckBox>(dialog, "checkBox_report_from")->setChecked(true);
    widgetOf<QDateEdit>(dialog, "dateEdit_report_from")->setDate(QDate(2026, 3, 10));
    dialog->accept();

    QTRY_VERIFY(QFile::exists(target));
    QCOMPARE(rig.services->asked.size(), 1);
    const QString asked = rig.services->asked.first();
    QVERIFY2(asked.contains(rig.exportDir + "Anna Berg " + QDate::currentDate().toString("yyyy-MM-dd") + ".pdf|"),
             qPrintable(asked));
    QVERIFY2(asked.endsWith("(*.pdf)"), qPrintable(asked));
    verifyPdfEnvelope(target);
    if (!havePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed: the report's text is not checked.");
    const QString text = pdfPages(target).join('\f');
    QVERIFY(text.contains("Anna Berg"));
    QVERIFY(!text.contains("Zed"));
    QVERIFY(text.contains("Calm.v.3"));
    QVERIFY2(!text.contains("Detox"), "the run before the range is left out");
}

void TestClientReport::reportButtonCancelled()
{
    ReportWindow rig;
    rig.open();
    // Cancelled at the dates, then at the file: nothing is written either time.
    QTest::mouseClick(widgetOf<QPushButton>(rig.window.get(), "pushButton_client_report"), Qt::LeftButton);
    QTRY_VERIFY(rig.dialog() && rig.dialog()->isVisible());
    rig.dialog()->reject();
    QVERIFY(rig.services->asked.isEmpty());
    QTest::mouseClick(widgetOf<QPushButton>(rig.window.get(), "pushButton_client_report"), Qt::LeftButton);
    QTRY_VERIFY(rig.dialog()->isVisible());
    rig.dialog()->accept();
    QCOMPARE(rig.services->asked.size(), 1);
    QVERIFY(QDir(rig.exportDir).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(TestClientReport)
#include "tst_clientreport.moc"
