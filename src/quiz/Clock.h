#pragma once

#include <QtGlobal>
#include <functional>

// The program's clock: the time events are stamped with and the learner's
// day that reviews are scheduled by (the local calendar date of the moment
// the day-start hour earlier, as a Julian day number). Tests move it; a run under faketime moves it
// too.
qint64 NowMs();
int DayOf(qint64 msSinceEpoch);
int Today();
// The learner's day starts at this local hour (0 to 23; 4 unless the learner
// chose otherwise): an answer at 0:30 counts for the evening before.
inline constexpr int DefaultDayStart = 4;
int DayStart();
void SetDayStart(int hour);
// A moment in the middle of the learner's day (a Julian day number).
qint64 NoonOf(int day);
// Replaces the clock (nullptr: the system's again).
void SetClock(std::function<qint64()> now);

// DayOf for many times in order, as a log is read: the local offset is
// looked up once an hour of them.
class DayCache
{
public:
    int Day(qint64 msSinceEpoch);

private:
    qint64 hour = -1;
    qint64 offsetMs = 0;
};
