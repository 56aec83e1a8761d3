#pragma once

#include "work/runtimeline.h"

#include <QWidget>

// The run timeline: each machine's work list as one horizontal bar, a segment per line as long
// as its time, the finished part filled, the position marked and the time left at the bar's
// end. With more than one bar each is named and the selected one highlighted.
class TimelineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TimelineWidget(QWidget *parent = nullptr);

    // Repaints only when the timeline differs from the one shown.
    void setTimeline(const RunTimeline &timeline);
    const RunTimeline &timeline() const { return m_timeline; }

    // Where a bar and its segments lie, for clicks, tool tips and tests. An empty rectangle for
    // a bar or segment that is not there.
    QRect barRect(int bar) const;
    QRect segmentRect(int bar, int segment) const;
    // The bar and segment under a point: {-1, -1} off the bars, {bar, -1} beside the segments.
    std::pair<int, int> hitAt(const QPoint &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // "12:05" or "1:02:05".
    static QString durationText(int seconds);
    // What the bar's end says: the time left of a run, how a run ended, or the list's length.
    static QString tailText(const TimelineBar &bar);

signals:
    void segmentClicked(int bar, int segment);
    void barClicked(int bar);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    int rowHeight() const;
    int nameWidth() const; // 0 with a single bar
    int tailWidth() const; // room for the time left or the end
    QString toolTipAt(const QPoint &point) const;

    RunTimeline m_timeline;
};
