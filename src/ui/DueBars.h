#pragma once

#include "ui/DrawnText.h"

#include <QLine>
#include <QRect>
#include <QWidget>
#include <vector>

// Bars of the questions due on each of the next days, today first.
class DueBars : public QWidget
{
public:
    explicit DueBars(QWidget* parent = nullptr);
    void SetDue(std::vector<int> perDay);
    const std::vector<int>& Due() const { return due; }
    QSize sizeHint() const override;

    // What is drawn at the present size: a bar a day with its count over it,
    // a tick under each day on the axis (longer each week), the days named
    // under the week ticks, and the band that marks today.
    struct Chart
    {
        std::vector<QRect> bars;
        std::vector<DrawnText> counts;
        std::vector<QLine> ticks;
        std::vector<DrawnText> labels;
        QRect today;
        int axis = 0; // the axis line's y
    };
    Chart Layout() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::vector<int> due;
};
