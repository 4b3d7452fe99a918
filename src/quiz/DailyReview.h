#pragma once

#include <QObject>
#include <vector>

class QSettings;
class ScheduleKeeper;
class StudySession;

// 今日の復習: which questions of the loaded file today asks (those due,
// least likely recalled first, then the day's new ones), and how many new
// questions a day brings, kept in the settings store.
class DailyReview : public QObject
{
    Q_OBJECT

public:
    DailyReview(StudySession& session, QSettings& store, QObject* parent = nullptr);

    // The schedule to plan from; none while the study log is not kept.
    void SetSchedule(ScheduleKeeper* keeper);
    ScheduleKeeper* Keeper() const { return keeper; }

    enum class Status
    {
        NoLog,     // no study log: nothing is scheduled
        NoFile,    // no question file loaded
        Preparing, // the log is still being read; asked again when it is
        Ready,     // queue holds today's questions (none when nothing is due)
    };
    struct Plan
    {
        Status status = Status::NoLog;
        std::vector<int> queue; // table indices
    };
    // Today's questions. A review asked for while the log is read is asked
    // again (askAgain) once it is ready.
    Plan Today();
    // How many questions of the loaded file are due tomorrow.
    int DueTomorrow() const;

    int NewPerDay() const;
    void SetNewPerDay(int count);

signals:
    // The review asked for while the log was read can start now.
    void askAgain();

private:
    StudySession& session;
    QSettings& store;
    ScheduleKeeper* keeper = nullptr;
    bool asked = false; // asked before the schedule was ready
};
