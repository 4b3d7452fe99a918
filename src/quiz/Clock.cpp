#include "quiz/Clock.h"

#include <QDateTime>

namespace {

std::function<qint64()>& ClockFunction()
{
    static std::function<qint64()> now;
    return now;
}

} // namespace

qint64 NowMs()
{
    const auto& now = ClockFunction();
    return now ? now() : QDateTime::currentMSecsSinceEpoch();
}

int DayOf(qint64 msSinceEpoch)
{
    return static_cast<int>(QDateTime::fromMSecsSinceEpoch(msSinceEpoch).date().toJulianDay());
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
    constexpr qint64 Hour = 3600 * 1000;
    const qint64 h = msSinceEpoch >= 0 ? msSinceEpoch / Hour : (msSinceEpoch - Hour + 1) / Hour;
    if (h != hour) {
        hour = h;
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(msSinceEpoch).offsetFromUtc()) * 1000;
    }
    const qint64 local = msSinceEpoch + offsetMs;
    constexpr qint64 Day = 24 * Hour;
    // Julian day 2440588 is 1970-01-01.
    return static_cast<int>((local >= 0 ? local / Day : (local - Day + 1) / Day) + 2440588);
}
