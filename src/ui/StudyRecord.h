#pragma once

#include "quiz/Module1.h"
#include "quiz/ReviewSchedule.h"

#include <QWidget>
#include <utility>
#include <vector>

class QLabel;
class QTableWidget;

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
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> counts; // the last 371 days, oldest first
    int today = 0;
};

// Bars of the questions due on each of the next days.
class DueBars : public QWidget
{
public:
    explicit DueBars(QWidget* parent = nullptr);
    void SetDue(std::vector<int> perDay);
    const std::vector<int>& Due() const { return due; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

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
