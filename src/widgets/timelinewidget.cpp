#include "widgets/timelinewidget.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

constexpr int margin = 4;
constexpr int spacing = 4;
constexpr int minSegment = 3; // a line of no time still shows
constexpr int minWarning = 24;

const QColor waitingColour(222, 228, 236);
const QColor doneColour(104, 168, 104);
const QColor warningColour(232, 120, 64);
const QColor markerColour(176, 24, 24);
const QColor endColour(200, 30, 30);

// Segment edges across a track: proportional to time beyond a small minimum each; a line that
// cannot run has no time of its own but must be seen, so it gets more.
QList<double> edgesOf(const TimelineBar &bar, double left, double width)
{
    const int n = int(bar.segments.size());
    QList<double> edges{left};
    if (n == 0)
        return edges;
    QList<double> minimum;
    double reserved = 0;
    for (const TimelineSegment &segment : bar.segments) {
        minimum << std::min<double>(segment.state == TimelineSegment::Warning ? minWarning : minSegment, width / n);
        reserved += minimum.last();
    }
    const double share = std::max(0.0, width - reserved);
    const int total = bar.totalSeconds();
    double x = left;
    for (int i = 0; i < n; ++i) {
        x += minimum.at(i) + (total > 0 ? share * bar.segments.at(i).seconds / total : share / n);
        edges << x;
    }
    return edges;
}

// Where a time from the bar's start lies on the track.
double xOfSeconds(const TimelineBar &bar, const QList<double> &edges, int seconds)
{
    int start = 0;
    for (int i = 0; i < bar.segments.size(); ++i) {
        const int length = bar.segments.at(i).seconds;
        if (seconds < start + length)
            return edges.at(i) + (edges.at(i + 1) - edges.at(i)) * (seconds - start) / length;
        start += length;
    }
    return edges.last();
}

} // namespace

TimelineWidget::TimelineWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("timeline_work"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(false);
}

void TimelineWidget::setTimeline(const RunTimeline &timeline)
{
    if (timeline == m_timeline)
        return;
    const bool reshaped = timeline.bars.size() != m_timeline.bars.size();
    m_timeline = timeline;
    if (reshaped)
        updateGeometry();
    update();
}

QString TimelineWidget::durationText(int seconds)
{
    seconds = std::max(seconds, 0);
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    const QString rest = QStringLiteral("%1:%2").arg(minutes, hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + rest : rest;
}

int TimelineWidget::rowHeight() const
{
    return fontMetrics().height() + 12;
}

int TimelineWidget::nameWidth() const
{
    if (m_timeline.bars.size() < 2)
        return 0;
    int widest = 0;
    for (const TimelineBar &bar : m_timeline.bars)
        widest = std::max(widest, fontMetrics().horizontalAdvance(bar.machine));
    return std::min(widest + 4 * margin, width() / 5);
}

int TimelineWidget::tailWidth() const
{
    // Fixed for any time, so the bars do not move as the time counts down.
    const QString longest = durationText(359999);
    const int widest = std::max({fontMetrics().horizontalAdvance(tr("Interrupted at %1").arg(longest)),
                                 fontMetrics().horizontalAdvance(tr("%1 left").arg(longest)),
                                 fontMetrics().horizontalAdvance(tr("Completed"))});
    return std::min(widest + 2 * margin, width() / 3);
}

QString TimelineWidget::tailText(const TimelineBar &bar)
{
    const QString at = durationText(bar.elapsedSeconds);
    switch (bar.end) {
    case TimelineBar::Completed:
        return tr("Completed");
    case TimelineBar::Stopped:
        return tr("Stopped at %1").arg(at);
    case TimelineBar::Interrupted:
        return tr("Interrupted at %1").arg(at);
    case TimelineBar::NotEnded:
        break;
    }
    if (bar.running)
        return tr("%1 left").arg(durationText(bar.totalSeconds() - bar.elapsedSeconds));
    return durationText(bar.totalSeconds());
}

QRect TimelineWidget::barRect(int bar) const
{
    if (bar < 0 || bar >= m_timeline.bars.size())
        return {};
    const int top = margin + bar * (rowHeight() + spacing);
    const int left = margin + nameWidth();
    return QRect(left, top, std::max(0, width() - left - tailWidth() - margin), rowHeight());
}

QRect TimelineWidget::segmentRect(int bar, int segment) const
{
    const QRect track = barRect(bar);
    if (track.isEmpty() || segment < 0 || segment >= m_timeline.bars.at(bar).segments.size())
        return {};
    const QList<double> edges = edgesOf(m_timeline.bars.at(bar), track.left(), track.width());
    const int left = int(std::lround(edges.at(segment)));
    const int right = int(std::lround(edges.at(segment + 1)));
    return QRect(left, track.top(), std::max(1, right - left), track.height());
}

std::pair<int, int> TimelineWidget::hitAt(const QPoint &point) const
{
    for (int bar = 0; bar < m_timeline.bars.size(); ++bar) {
        const QRect track = barRect(bar);
        const QRect row(0, track.top(), width(), track.height());
        if (!row.contains(point))
            continue;
        for (int segment = 0; segment < m_timeline.bars.at(bar).segments.size(); ++segment)
            if (segmentRect(bar, segment).contains(point))
                return {bar, segment};
        return {bar, -1};
    }
    return {-1, -1};
}

QSize TimelineWidget::sizeHint() const
{
    const int rows = std::max<int>(1, int(m_timeline.bars.size()));
    return QSize(400, 2 * margin + rows * rowHeight() + (rows - 1) * spacing);
}

QSize TimelineWidget::minimumSizeHint() const
{
    return QSize(100, sizeHint().height());
}

void TimelineWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics metrics = fontMetrics();
    if (m_timeline.bars.isEmpty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect().adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         tr("No work list"));
        return;
    }
    const bool several = m_timeline.bars.size() > 1;
    for (int b = 0; b < m_timeline.bars.size(); ++b) {
        const TimelineBar &bar = m_timeline.bars.at(b);
        const QRect track = barRect(b);
        const QRect row(0, track.top() - 2, width(), track.height() + 4);
        if (several && b == m_timeline.selectedBar) {
            QColor highlight = palette().color(QPalette::Highlight);
            highlight.setAlpha(60);
            painter.fillRect(row, highlight);
            painter.setPen(palette().color(QPalette::Highlight));
            painter.drawRect(row.adjusted(0, 0, -1, -1));
        }
        if (several) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(margin, track.top(), nameWidth() - margin, track.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(bar.machine, Qt::ElideRight, nameWidth() - 2 * margin));
        }

        const QList<double> edges = edgesOf(bar, track.left(), track.width());
        for (int s = 0; s < bar.segments.size(); ++s) {
            const TimelineSegment &segment = bar.segments.at(s);
            const QRect box = segmentRect(b, s);
            if (segment.state == TimelineSegment::Warning) {
                painter.fillRect(box, warningColour);
            } else {
                painter.fillRect(box, waitingColour);
                const int filled = segment.state == TimelineSegment::Done ? box.width() : box.width() * segment.progress / 100;
                painter.fillRect(QRect(box.left(), box.top(), filled, box.height()), doneColour);
            }
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(box.adjusted(0, 0, -1, -1));

            // The name and frequency where they fit, the name alone where only it does.
            const QRect room = box.adjusted(3, 0, -3, 0);
            QString label = segment.name + QStringLiteral(" · ") + tr("%1 Hz").arg(segment.frequency);
            if (metrics.horizontalAdvance(label) > room.width())
                label = segment.name;
            if (metrics.horizontalAdvance(label) > room.width() && segment.state == TimelineSegment::Warning)
                label = QStringLiteral("!");
            if (metrics.horizontalAdvance(label) <= room.width()) {
                painter.setPen(Qt::black);
                painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, label);
            }
        }

        // Where the run is, or where it ended when it did not complete.
        if (bar.running || bar.end == TimelineBar::Stopped || bar.end == TimelineBar::Interrupted) {
            const int x = int(std::lround(xOfSeconds(bar, edges, bar.elapsedSeconds)));
            const bool ended = !bar.running;
            painter.setPen(QPen(ended ? endColour : markerColour, ended ? 4 : 2));
            painter.drawLine(x, track.top() - 2, x, track.bottom() + 2);
            if (ended) {
                // Nothing after the end will run: shade it.
                QColor shade = palette().color(QPalette::Window);
                shade.setAlpha(120);
                painter.fillRect(QRect(QPoint(x + 2, track.top()), track.bottomRight()), shade);
            }
        }

        painter.setPen(bar.end == TimelineBar::Interrupted ? endColour : palette().color(QPalette::WindowText));
        painter.drawText(QRect(track.right() + margin, track.top(), tailWidth(), track.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, tailText(bar));
    }
}

void TimelineWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const auto [bar, segment] = hitAt(event->position().toPoint());
    if (bar < 0)
        return;
    emit barClicked(bar);
    if (segment >= 0)
        emit segmentClicked(bar, segment);
}

QString TimelineWidget::toolTipAt(const QPoint &point) const
{
    const auto [b, s] = hitAt(point);
    if (b < 0)
        return {};
    const TimelineBar &bar = m_timeline.bars.at(b);
    if (s < 0)
        return bar.machine.isEmpty() ? tailText(bar) : bar.machine + QStringLiteral(": ") + tailText(bar);
    const TimelineSegment &segment = bar.segments.at(s);
    QString tip = tr("Line %1: %2").arg(s + 1).arg(segment.name) + QLatin1Char('\n')
        + tr("%1 Hz for %2").arg(segment.frequency, durationText(segment.seconds));
    if (segment.state == TimelineSegment::Warning)
        tip += QLatin1Char('\n') + segment.warning;
    else if (segment.progress > 0)
        tip += QLatin1Char('\n') + tr("%1% done").arg(segment.progress);
    return tip;
}

bool TimelineWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}
