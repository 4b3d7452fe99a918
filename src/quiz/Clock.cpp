#include "quiz/Clock.h"

#include <QDateTime>
#include <algorithm>
#include <atomic>

namespace {

std::function<qint64()>& ClockFunction()
{
    static std::function<qint64()> now;
    return now;
}

// The hour the learner's day starts at: an answer before it counts for the
// evening before.
std::atomic<int> dayStart = DefaultDayStart;

constexpr qint64 HourMs = 3600 * 1000;

} // namespace

qint64 NowMs()
{
    const auto& now = ClockFunction();
    return now ? now() : QDateTime::currentMSecsSinceEpoch();
}

int DayOf(qint64 msSinceEpoch)
{
    // The local date of the moment the day-start hour earlier, each moment
    // by the local offset in force at it.
    return static_cast<int>(
        QDateTime::fromMSecsSinceEpoch(msSinceEpoch - dayStart * HourMs).date().toJulianDay());
}

int DayStart()
{
    return dayStart;
}

void SetDayStart(int hour)
{
    dayStart = std::clamp(hour, 0, 23);
}

qint64 NoonOf(int day)
{
    const QDateTime noon(QDate::fromJulianDay(day), QTime(12, 0));
    return noon.toMSecsSinceEpoch() + dayStart * HourMs;
}

int Today()
{
    return DayOf(NowMs());
}

void SetClock(std::function<qint64()> now)
{
    ClockFunction() = std::move(now);
}

int DayCache::Day(qint64 msSinceEpoch)
{
    // As DayOf: the local date of the moment the day-start hour earlier.
    const qint64 at = msSinceEpoch - dayStart * HourMs;
    const qint64 h = at >= 0 ? at / HourMs : (at - HourMs + 1) / HourMs;
    if (h != hour) {
        hour = h;
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(at).offsetFromUtc()) * 1000;
    }
    const qint64 local = at + offsetMs;
    constexpr qint64 Day = 24 * HourMs;
    // Julian day 2440588 is 1970-01-01.
    return static_cast<int>((local >= 0 ? local / Day : (local - Day + 1) / Day) + 2440588);
}
