#pragma once

#include "quiz/Module1.h"
#include "quiz/ReviewSchedule.h"

#include <QLine>
#include <QRect>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QLabel;
class QTableWidget;

// A text drawn in a picture, and where.
struct DrawnText
{
    QRect rect;
    QString text;
};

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

// 学習状況's 記録 tab: the calendar of answers (every file), today's streak,
// and for the loaded file the reviews due in the next 30 days and the true
// retention by month (reviews that came when due, and how many were right).
class StudyRecord : public QWidget
{
public:
    explicit StudyRecord(QWidget* parent = nullptr);

    void SetDays(const std::vector<std::pair<int, int>>& days, int today);
    // The loaded file's schedule; nothing while it is being read.
    void SetSchedule(const Module1& m, const ReviewSchedule* schedule, int today);

    AnswerCalendar* calendar = nullptr;
    QLabel* streak = nullptr;
    QLabel* dueTitle = nullptr;
    DueBars* due = nullptr;
    QTableWidget* retention = nullptr;
};
