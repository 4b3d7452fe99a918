#pragma once

#include "quiz/Module1.h"
#include "quiz/ReviewSchedule.h"
#include "ui/AnswerCalendar.h"
#include "ui/DueBars.h"

#include <QWidget>
#include <utility>
#include <vector>

class QLabel;
class QTableWidget;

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
