#include "widgets/clientreport.h"

#include "store/logging.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <array>

namespace {

// How a run ended, as the note written at its end begins.
bool isRunEnding(const HistoryRecord &record)
{
    if (record.type != HistoryType::Notes)
        return false;
    for (const char *word : {"Completed", "Stopped", "Interrupted"})
        if (record.notes.startsWith(QLatin1StringView(word)))
            return true;
    return false;
}

QString minutesText(int minutes)
{
    if (minutes < 60)
        return ClientReport::tr("%1 min").arg(minutes);
    return ClientReport::tr("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString nameAndVersion(const HistoryRecord &record)
{
    return record.notes + QStringLiteral(".v.") + QString::number(record.version);
}

// Column widths as parts of the page width: date, what, name, time, ended, note.
constexpr std::array<double, 6> columnParts{0.17, 0.09, 0.20, 0.09, 0.19, 0.26};

struct Layout {
    QRectF page; // the printable area in device units
    double footerHeight = 0;
    double padding = 0;
    QFont title;
    QFont heading;
    QFont text;
    QFont small;

    double columnLeft(int column) const
    {
        double left = page.left();
        for (int c = 0; c < column; ++c)
            left += columnParts[c] * page.width();
        return left;
    }
    double columnWidth(int column) const { return columnParts[column] * page.width(); }
    double bodyBottom() const { return page.bottom() - footerHeight; }
};

QStringList cellsOf(const ClientReport::Row &row)
{
    return {row.date, row.what, row.name, row.time, row.ended, row.note};
}

constexpr int cellFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

double rowHeight(const Layout &layout, const QFont &font, QPaintDevice *device, const QStringList &cells)
{
    const QFontMetricsF metrics(font, device);
    double height = metrics.height();
    for (int c = 0; c < cells.size(); ++c) {
        const QRectF room(0, 0, layout.columnWidth(c) - 2 * layout.padding, 1e6);
        height = std::max(height, metrics.boundingRect(room, cellFlags, cells.at(c)).height());
    }
    return height + 2 * layout.padding;
}

void drawRow(QPainter &painter, const Layout &layout, const QStringList &cells, double top, double height)
{
    for (int c = 0; c < cells.size(); ++c) {
        const QRectF cell(layout.columnLeft(c) + layout.padding, top + layout.padding,
                          layout.columnWidth(c) - 2 * layout.padding, height - 2 * layout.padding);
        painter.save();
        painter.setClipRect(cell); // only a row taller than a page is cut
        painter.drawText(cell, cellFlags, cells.at(c));
        painter.restore();
    }
}

QStringList headings()
{
    return {ClientReport::tr("Date"), ClientReport::tr("What"), ClientReport::tr("Name"),
            ClientReport::tr("Time"), ClientReport::tr("Ended"), ClientReport::tr("Note")};
}

} // namespace

bool ClientReport::Range::holds(QDate day) const
{
    if (isOpen())
        return true;
    if (!day.isValid())
        return false;
    return (!from.isValid() || day >= from) && (!to.isValid() || day <= to);
}

QList<ClientReport::Row> ClientReport::rows(const QList<HistoryRecord> &history, const Range &range)
{
    // The note that ends a run sits above the run's entry (written later, inserted on top): the
    // nearest such note above a run, with only notes between them and written within a day of
    // the start (no run is longer), belongs to it.
    QList<QString> endings(history.size());
    QList<bool> folded(history.size(), false);
    for (int i = 0; i < history.size(); ++i) {
        if (history.at(i).type != HistoryType::Program)
            continue;
        for (int k = i - 1; k >= 0 && history.at(k).type == HistoryType::Notes; --k) {
            const QDateTime start = history.at(i).created.toDateTime();
            const QDateTime written = history.at(k).created.toDateTime();
            const bool sameRun = start.isValid() && written.isValid() && written >= start && written <= start.addDays(1);
            if (!folded.at(k) && sameRun && isRunEnding(history.at(k))) {
                endings[i] = history.at(k).notes;
                folded[k] = true;
                break;
            }
        }
    }

    QList<int> order;
    for (int i = 0; i < history.size(); ++i)
        if (!folded.at(i) && range.holds(history.at(i).created.date))
            order << i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QDateTime left = history.at(a).created.toDateTime();
        const QDateTime right = history.at(b).created.toDateTime();
        if (left.isValid() != right.isValid())
            return left.isValid(); // undated entries last
        return left > right;
    });

    QList<Row> result;
    result.reserve(order.size());
    for (const int i : order) {
        const HistoryRecord &record = history.at(i);
        Row row;
        row.date = Fields::dateTimeText(record.created, Fields::LibraryDateFormat);
        switch (record.type) {
        case HistoryType::Program: {
            row.what = tr("Program");
            row.name = nameAndVersion(record);
            int minutes = 0;
            for (int k = i + 1; k < history.size() && history.at(k).type == HistoryType::PresetNote; ++k)
                minutes += Fields::countedMinutes(history.at(k).worktime);
            row.time = minutesText(minutes);
            row.ended = endings.at(i);
            break;
        }
        case HistoryType::Preset:
        case HistoryType::PresetNote:
            row.what = tr("Preset");
            row.name = nameAndVersion(record);
            row.time = minutesText(Fields::countedMinutes(record.worktime));
            break;
        case HistoryType::Notes:
            row.what = tr("Note");
            row.note = record.notes;
            break;
        default:
            row.note = record.notes;
            break;
        }
        result << row;
    }
    return result;
}

QString ClientReport::defaultFileName(const QString &client, QDate day)
{
    QString name = client.trimmed();
    for (QChar &c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    if (name.isEmpty())
        name = tr("Client");
    return name + QLatin1Char(' ') + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf");
}

int ClientReport::write(const QString &path, const Client &client, const QList<Row> &rows, const Range &range,
                        const QDateTime &printed, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        qCWarning(lcClients).noquote() << "report not written:" << path << file.errorString();
        return 0;
    }

    QPdfWriter writer(&file);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 15, 18, 12),
                                     QPageLayout::Millimeter));
    writer.setTitle(tr("Treatment report: %1").arg(client.name));
    writer.setCreator(QCoreApplication::applicationName());

    Layout layout;
    layout.page = QRectF(QPointF(0, 0), QSizeF(writer.pageLayout().paintRectPixels(writer.resolution()).size()));
    layout.title = QFont(QStringLiteral("Arial"));
    layout.title.setPointSizeF(16);
    layout.title.setBold(true);
    layout.heading = QFont(QStringLiteral("Arial"));
    layout.heading.setPointSizeF(9);
    layout.heading.setBold(true);
    layout.text = QFont(QStringLiteral("Arial"));
    layout.text.setPointSizeF(9);
    layout.small = QFont(QStringLiteral("Arial"));
    layout.small.setPointSizeF(8);
    const double mm = writer.resolution() / 25.4;
    layout.padding = 0.8 * mm;
    layout.footerHeight = QFontMetricsF(layout.small, &writer).height() + 3 * mm;

    // Lays the rows out on pages first, so every footer can say how many pages there are.
    const QStringList headingCells = headings();
    const double headingHeight = rowHeight(layout, layout.heading, &writer, headingCells);
    QList<double> heights;
    heights.reserve(rows.size());
    for (const Row &row : rows)
        heights << std::min(rowHeight(layout, layout.text, &writer, cellsOf(row)),
                            layout.bodyBottom() - layout.page.top() - headingHeight);

    // The first page opens with the client; at most half a page of it, the rest is cut.
    const QFontMetricsF textMetrics(layout.text, &writer);
    const QFontMetricsF titleMetrics(layout.title, &writer);
    const double blockWidth = (layout.page.width() - 4 * mm) / 2;
    const auto blockHeight = [&](const QString &text) {
        return textMetrics.boundingRect(QRectF(0, 0, blockWidth, 1e6), cellFlags, text.isEmpty() ? QStringLiteral(" ") : text)
            .height();
    };
    QString rangeText;
    if (!range.isOpen()) {
        const QString from = range.from.isValid() ? QLocale().toString(range.from, QLocale::ShortFormat) : QStringLiteral("…");
        const QString to = range.to.isValid() ? QLocale().toString(range.to, QLocale::ShortFormat) : QStringLiteral("…");
        rangeText = tr("History from %1 to %2").arg(from, to);
    }
    const double labelsHeight = QFontMetricsF(layout.heading, &writer).height();
    const double clientBlock = std::min(std::max(blockHeight(client.address), blockHeight(client.notes)),
                                        layout.page.height() / 2);
    const double firstTop = layout.page.top() + titleMetrics.height() * 2.2 + labelsHeight + clientBlock + 4 * mm
        + (rangeText.isEmpty() ? 0 : textMetrics.height() + 2 * mm);

    // The first row of each page. When the client leaves no room for the first row, the first
    // page holds the client only.
    QList<int> pageStarts{0};
    double y = firstTop + headingHeight;
    for (int r = 0; r < rows.size(); ++r) {
        if (y + heights.at(r) > layout.bodyBottom() && (r > pageStarts.last() || pageStarts.size() == 1)) {
            pageStarts << r;
            y = layout.page.top() + headingHeight;
        }
        y += heights.at(r);
    }
    const int pageCount = int(pageStarts.size());

    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = tr("The PDF could not be started.");
        file.cancelWriting();
        return 0;
    }
    const QString printedText = tr("Printed %1").arg(QLocale().toString(printed, QLocale::ShortFormat));
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            writer.newPage();
        y = layout.page.top();
        if (page == 0) {
            painter.setFont(layout.title);
            painter.drawText(QRectF(layout.page.left(), y, layout.page.width(), titleMetrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, tr("Treatment report"));
            y += titleMetrics.height() * 1.1;
            painter.drawText(QRectF(layout.page.left(), y, layout.page.width(), titleMetrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, client.name);
            y += titleMetrics.height() * 1.1;
            painter.setFont(layout.heading);
            const double right = layout.page.left() + blockWidth + 4 * mm;
            painter.drawText(QPointF(layout.page.left(), y + QFontMetricsF(layout.heading, &writer).ascent()), tr("Address"));
            painter.drawText(QPointF(right, y + QFontMetricsF(layout.heading, &writer).ascent()), tr("Notes"));
            y += labelsHeight;
            painter.setFont(layout.text);
            for (const auto &[left, text] : {std::pair{layout.page.left(), client.address}, std::pair{right, client.notes}}) {
                const QRectF block(left, y, blockWidth, clientBlock);
                painter.save();
                painter.setClipRect(block);
                painter.drawText(block, cellFlags, text);
                painter.restore();
            }
            y += clientBlock + 2 * mm;
            if (!rangeText.isEmpty()) {
                painter.drawText(QRectF(layout.page.left(), y, layout.page.width(), textMetrics.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, rangeText);
                y += textMetrics.height() + 2 * mm;
            }
            y += 2 * mm;
        }
        const int first = pageStarts.at(page);
        const int end = page + 1 < pageCount ? pageStarts.at(page + 1) : int(rows.size());
        if (first < end || rows.isEmpty()) {
            painter.setFont(layout.heading);
            painter.fillRect(QRectF(layout.page.left(), y, layout.page.width(), headingHeight), QColor(225, 225, 225));
            drawRow(painter, layout, headingCells, y, headingHeight);
            y += headingHeight;
            painter.setFont(layout.text);
            painter.setPen(QPen(QColor(190, 190, 190), 0.2 * mm));
            for (int r = first; r < end; ++r) {
                painter.drawLine(QPointF(layout.page.left(), y), QPointF(layout.page.right(), y));
                painter.setPen(Qt::black);
                drawRow(painter, layout, cellsOf(rows.at(r)), y, heights.at(r));
                painter.setPen(QPen(QColor(190, 190, 190), 0.2 * mm));
                y += heights.at(r);
            }
            painter.setPen(Qt::black);
            if (rows.isEmpty())
                painter.drawText(QRectF(layout.page.left() + layout.padding, y + layout.padding, layout.page.width(),
                                        textMetrics.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, tr("No history entries."));
        }
        painter.setFont(layout.small);
        const QRectF footer(layout.page.left(), layout.page.bottom() - QFontMetricsF(layout.small, &writer).height(),
                            layout.page.width(), QFontMetricsF(layout.small, &writer).height());
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, printedText);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, tr("Page %1 of %2").arg(page + 1).arg(pageCount));
    }
    if (!painter.end() || !file.commit()) {
        if (error)
            *error = file.errorString();
        qCWarning(lcClients).noquote() << "report not written:" << path << file.errorString();
        return 0;
    }
    return pageCount;
}
