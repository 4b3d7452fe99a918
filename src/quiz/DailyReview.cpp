/*
 * Plans today's review from the loaded question file and the schedule a ScheduleKeeper holds, and
 * keeps the daily count of new questions in the settings store. Today() says why it cannot plan
 * yet (no keeper, no history, schedule still being read). When it was asked too early, the
 * keeper's scheduled signal emits askAgain so the caller can ask again.
 */
#include "quiz/DailyReview.h"

#include "quiz/Clock.h"
#include "quiz/ScheduleKeeper.h"
#include "quiz/StudySession.h"

#include <QSettings>

namespace {
const QString NewPerDayKey = QStringLiteral("Study/NewPerDay");
constexpr int NewPerDayDefault = 20;
} // namespace

DailyReview::DailyReview(StudySession& studySession, QSettings& settingsStore, QObject* parent)
    : QObject(parent), session(studySession), store(settingsStore)
{}

void DailyReview::SetSchedule(ScheduleKeeper* scheduleKeeper)
{
    keeper = scheduleKeeper;
    // The flag is cleared as it is read, so askAgain fires once for each Preparing answer, and
    // never for a scheduled signal that nobody waited for.
    connect(keeper, &ScheduleKeeper::scheduled, this, [this] {
        if (std::exchange(asked, false))
            emit askAgain();
    });
}

DailyReview::Plan DailyReview::Today()
{
    const Module1& m = session.State();
    // NoLog is checked before NoFile, so a run without a log reports NoLog even with no file
    // loaded.
    if (!keeper)
        return {Status::NoLog, {}};
    if (!m.HasHistory())
        return {Status::NoFile, {}};
    const ReviewSchedule* schedule = keeper->Schedule();
    if (!schedule) {
        asked = true;
        return {Status::Preparing, {}};
    }
    const ReviewPlan plan =
        PlanReview(m.QuestionTable(), m.QuestionLineCount(), *schedule, ::Today(), NewPerDay());
    Plan today{Status::Ready, plan.due};
    // Due questions come first, in PlanReview's order, and the new ones follow them.
    today.queue.insert(today.queue.end(), plan.fresh.begin(), plan.fresh.end());
    return today;
}

int DailyReview::DueTomorrow() const
{
    const ReviewSchedule* schedule = keeper ? keeper->Schedule() : nullptr;
    const Module1& m = session.State();
    // This is 0 both without a keeper and while the schedule is still being read.
    return schedule ? DueOn(m.QuestionTable(), m.QuestionLineCount(), *schedule, ::Today() + 1) : 0;
}

int DailyReview::NewPerDay() const
{
    bool ok = false;
    const int n = store.value(NewPerDayKey, NewPerDayDefault).toInt(&ok);
    // A stored value that is not a number, is negative or is above MaxQuestionLines reads as 20.
    // SetNewPerDay stores its count unchecked, so this read is the only check.
    return ok && n >= 0 && n <= MaxQuestionLines ? n : NewPerDayDefault;
}

void DailyReview::SetNewPerDay(int count)
{
    store.setValue(NewPerDayKey, count);
}
