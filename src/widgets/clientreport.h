#pragma once

#include "clients/historyrecord.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// A client's treatment report as an A4 PDF: the client's name, address and notes, then the
// history as a table, newest first, with page numbers and the print date in every footer. A row
// never breaks across pages; the table's heading is repeated on each page.
class ClientReport
{
    Q_DECLARE_TR_FUNCTIONS(ClientReport)

public:
    struct Client {
        QString name;
        QString address;
        QString notes;
    };
    // Either end may be left open (an invalid date). Both ends are included.
    struct Range {
        QDate from;
        QDate to;
        bool isOpen() const { return !from.isValid() && !to.isValid(); }
        bool holds(QDate day) const;
    };
    // One table row as printed.
    struct Row {
        QString date;
        QString what; // "Program", "Preset" or "Note"
        QString name; // name and version
        QString time;
        QString ended; // how the run ended, where the history says so
        QString note;
        bool operator==(const Row &) const = default;
    };

    // The rows of a history, newest first (entries of one stamp keep their order, so a run's
    // preset lines stay under it). A note that says how a run ended is shown in that run's row
    // rather than as a row of its own. With a range, entries without a date are left out.
    static QList<Row> rows(const QList<HistoryRecord> &history, const Range &range = {});

    // "<client> <yyyy-MM-dd>.pdf", with characters no file name may hold replaced.
    static QString defaultFileName(const QString &client, QDate day);

    // Writes the report in one replace, so a failed write keeps any file that was there. Returns
    // the number of pages, or 0 with the reason in `error`.
    static int write(const QString &path, const Client &client, const QList<Row> &rows, const Range &range,
                     const QDateTime &printed, QString *error = nullptr);
};
