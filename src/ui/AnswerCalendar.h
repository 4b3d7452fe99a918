#pragma once

#include "ui/DrawnText.h"

#include <QWidget>
#include <utility>
#include <vector>

// Answers per day over the last year, as a calendar of weeks whose cells
// darken with the count.
class AnswerCalendar : public QWidget
{
public:
    explicit AnswerCalendar(QWidget* parent = nullptr);
    // days holds (day, answers); today is the last cell.
    void SetDays(const std::vector<std::pair<int, int>>& days, int today);
    // The answers on day as shown, for tests.
    int AnswersOn(int day) const;
    // The month names over the weeks at the present width, left to right:
    // where a month begins, shortened to its number when the full names
    // crowd, and left out where even that would run into the next.
    std::vector<DrawnText> MonthLabels() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Pixels from one week (or day) to the next, and where the first week is.
    int Step() const;
    int Left() const;
    // The Monday of the first week shown.
    int FirstDay() const;
    int CellsTop() const;

    std::vector<int> counts; // the last 371 days, oldest first
    int today = 0;
};
