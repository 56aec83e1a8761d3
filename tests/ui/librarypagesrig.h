#pragma once

// The real window on the offscreen platform over bases written into a folder of its own, with
// the helpers the preset and program page tests share.
#include "deafwindow.h"
#include "app/mainwindow.h"
#include "windowwidgets.h"
#include "clients/clientbase.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "testfiles.h"

#include <QApplication>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>


struct P {
    QString name;
    int version;
    QString variable = QStringLiteral("1000.0");
    int minutes = 5;
};

inline Preset makePreset(const P &p)
{
    Preset preset;
    preset.resetToDefaults();
    preset.created = preset.modified = {QDate(2025, 3, 1), QTime(10, 0)};
    preset.name = p.name;
    preset.version = p.version;
    preset.variable = p.variable;
    preset.worktime = Fields::timeFromMinutes(p.minutes);
    return preset;
}

inline void writePresets(const QString &path, const QList<P> &presets)
{
    PresetBase base;
    base.setPath(path);
    for (const P &p : presets)
        base.append(makePreset(p));
    QVERIFY(base.saveBase());
}

struct Line {
    QString name;
    int version;
    int minutes = -1; // own time; -1 follows the preset
};

inline Program makeProgram(const QString &name, int version, const QList<Line> &lines = {})
{
    Program program;
    program.resetToDefaults();
    program.created = program.modified = {QDate(2025, 3, 1), QTime(10, 0)};
    program.name = name;
    program.version = version;
    for (const Line &l : lines) {
        ProgramLine line;
        line.name = l.name;
        line.version = l.version;
        line.time = l.minutes < 0 ? QTime() : Fields::timeFromMinutes(l.minutes);
        program.lines.append(line);
    }
    return program;
}

inline void writePrograms(const QString &path, const QList<Program> &programs)
{
    ProgramBase base;
    base.setPath(path);
    for (const Program &p : programs)
        base.append(p);
    QVERIFY(base.saveBase());
}

inline QStringList keysIn(const PresetBase &base)
{
    QStringList keys;
    for (const Preset &p : base.records())
        keys << p.name + '.' + QString::number(p.version);
    return keys;
}

inline PresetBase readPresets(const QString &path)
{
    PresetBase base;
    base.setPath(path);
    base.readBase();
    return base;
}

inline ProgramBase readPrograms(const QString &path)
{
    ProgramBase base;
    base.setPath(path);
    base.readBase();
    return base;
}

class LibraryPagesRig : public QObject
{
protected:
    template <typename T = QWidget>
    T *get(const char *name) const
    {
        return widgetOf<T>(window, name);
    }
    QTabWidget *pages() const { return get<QTabWidget>("MainPage"); }
    void click(const char *button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    void typeInto(const char *field, const QString &text)
    {
        auto *edit = get<QLineEdit>(field);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void selectRow(const char *table, int row) { get<QTableView>(table)->selectRow(row); }

    void initRig()
    {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        qputenv("XDG_DATA_HOME", home->path().toLocal8Bit());
        Settings settings;
        settings.initPaths(QStringLiteral("settings.dat"));
        data = settings.dataDir();
        QVERIFY(data.startsWith(home->path()));
        clientFile.clear();
        services = std::make_shared<TestServices>();
    }

    void cleanupRig()
    {
        delete window;
        window = nullptr;
        home.reset();
    }

    void start()
    {
        window = new MainWindow(deafToDevices(services));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void showPresets(int selector)
    {
        window->appSettings().setPresetsGenuine(selector);
        pages()->setCurrentIndex(4);
        QCOMPARE(window->currentPageIndex(), 4);
    }

    void showPrograms(bool general)
    {
        window->appSettings().setProgramsGenuine(general);
        pages()->setCurrentIndex(2);
        QCOMPARE(window->currentPageIndex(), 2);
    }

    // A client "Anna" with a file holding these presets and programs; the window loads her first.
    void writeClient(const QList<P> &presets, const QList<Program> &programs = {})
    {
        ClientBase clients;
        clients.setDataDir(data);
        clients.insertNew();
        clients.setName(QStringLiteral("Anna"));
        QVERIFY(clients.saveBase());
        clients.loadHistory();
        for (const P &p : presets)
            clients.history().presets().append(makePreset(p));
        for (const Program &program : programs)
            clients.history().programs().append(program);
        QVERIFY(clients.saveHistory());
        clientFile = clients.historyPath();
    }

    std::unique_ptr<QTemporaryDir> home;
    QString data;
    QString clientFile;
    std::shared_ptr<TestServices> services; // answers the questions (Cancel unless told)
    MainWindow *window = nullptr;
};
