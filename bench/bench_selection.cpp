// One search keystroke on the Preset Selection page with 10,000 presets, from the text change to
// the table painted (offscreen), against a QTableView over QStandardItemModel +
// QSortFilterProxyModel holding the same rows and given the same filter text. Also the first fill
// of each table. Run with QT_QPA_PLATFORM=offscreen.
#include "clients/clientbase.h"
#include "library/presetbase.h"
#include "pages/presetpages.h"
#include "library/programbase.h"
#include "pages/programpages.h"
#include "settings/settings.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int presetCount = 10000;
const QString typed = QStringLiteral("ka");

QString word(QRandomGenerator &rng, int minLength, int maxLength)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzéüøçàABCDEFGHIJ    ");
    const int length = minLength + rng.bounded(maxLength - minLength + 1);
    QString out;
    for (int i = 0; i < length; ++i)
        out += letters.at(rng.bounded(letters.size()));
    return out;
}

double ms(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Types the filter one key at a time, the table painted after each key; the times of every key.
std::vector<double> typeFilter(QLineEdit *search, QTableView *table)
{
    std::vector<double> times;
    search->clear();
    table->viewport()->repaint();
    for (const QChar c : typed) {
        times.push_back(ms([&] {
            QTest::keyClick(search, c.toLatin1());
            table->viewport()->repaint();
        }));
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QRandomGenerator rng(7);
    PresetBase general;
    for (int i = 0; i < presetCount; ++i) {
        Preset p;
        p.resetToDefaults();
        p.name = word(rng, 8, 30);
        p.version = rng.bounded(20);
        p.notes = word(rng, 0, 40);
        p.variable = QString::number(100 + rng.bounded(900000)) + QStringLiteral(".0");
        general.append(p);
    }

    // The page: the window's own form, with the page objects over the bases.
    QMainWindow host;
    Ui::MainWindow ui;
    ui.setupUi(&host);
    Settings settings;
    settings.setPresetsGenuine(1);
    PresetBase genuine;
    ClientBase clients;
    ProgramBase programs;
    ProgramPages programPages(ui, settings, programs, clients, general, genuine);
    PresetPages presetPages(ui, settings, general, genuine, clients, programPages);
    ui.MainPage->setCurrentIndex(4);
    host.resize(1100, 760);
    host.show();
    if (!QTest::qWaitForWindowExposed(&host))
        return 1;
    QTableView *pageTable = ui.tableWidget_presetSelection;
    QLineEdit *pageSearch = ui.lineEdit_presetSelection_search;

    // The baseline: a table in a window of the same size, with the same rows and filter text.
    QWidget baseWindow;
    baseWindow.resize(pageTable->size());
    QLineEdit baseSearch(&baseWindow);
    QTableView baseTable(&baseWindow);
    baseTable.setGeometry(0, 0, pageTable->width(), pageTable->height());
    baseTable.verticalHeader()->setDefaultSectionSize(50);
    baseTable.setSelectionBehavior(QAbstractItemView::SelectRows);
    baseWindow.show();
    if (!QTest::qWaitForWindowExposed(&baseWindow))
        return 1;
    QStandardItemModel *items = nullptr;
    QSortFilterProxyModel proxy;
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy.setFilterKeyColumn(0);
    QObject::connect(&baseSearch, &QLineEdit::textChanged, &proxy, &QSortFilterProxyModel::setFilterFixedString);

    const int runs = 9;
    std::vector<double> pageFill, baseFill, pageKeys, baseKeys;
    for (int run = 0; run < runs; ++run) {
        pageSearch->clear();
        pageFill.push_back(ms([&] {
            presetPages.enterSelection();
            pageTable->viewport()->repaint();
        }));
        baseFill.push_back(ms([&] {
            baseSearch.clear();
            auto *model = new QStandardItemModel(presetCount, 5, &baseWindow);
            model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Description"),
                                              QStringLiteral("Frequency"), QStringLiteral("Time\nmin")});
            const QList<Preset> &records = general.records();
            for (int row = 0; row < presetCount; ++row) {
                const Preset &p = records.at(row);
                model->setItem(row, 0, new QStandardItem(p.name));
                model->setItem(row, 1, new QStandardItem(QString::number(p.version)));
                model->setItem(row, 2, new QStandardItem(p.notes));
                model->setItem(row, 3, new QStandardItem(p.variable));
                model->setItem(row, 4, new QStandardItem(Fields::shownMinutes(p.worktime)));
            }
            proxy.setSourceModel(model);
            if (!baseTable.model())
                baseTable.setModel(&proxy);
            delete items;
            items = model;
            baseTable.viewport()->repaint();
        }));
        for (double t : typeFilter(pageSearch, pageTable))
            pageKeys.push_back(t);
        for (double t : typeFilter(&baseSearch, &baseTable))
            baseKeys.push_back(t);
    }
    const int pageRows = pageTable->model()->rowCount();
    const int baseRows = proxy.rowCount();

    const double fillPage = median(pageFill), fillBase = median(baseFill);
    const double keyPage = median(pageKeys), keyBase = median(baseKeys);
    std::printf("%d presets, filter \"%s\" typed key by key (%d rows listed by the page, %d by the baseline), median of %d runs\n",
                presetCount, qPrintable(typed), pageRows, baseRows, runs);
    std::printf("  first fill    page %8.2f ms   baseline %8.2f ms   ratio %.2f (target <= 1.5)\n", fillPage, fillBase,
                fillPage / fillBase);
    std::printf("  one keystroke page %8.2f ms   baseline %8.2f ms   ratio %.2f (target <= 1.0)\n", keyPage, keyBase,
                keyPage / keyBase);
    return 0;
}
