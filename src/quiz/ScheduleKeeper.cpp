#include "quiz/ScheduleKeeper.h"

#include "quiz/Clock.h"
#include "quiz/StudyJournal.h"
#include "quiz/StudySession.h"

#include <memory>

ScheduleKeeper::ScheduleKeeper(StudySession& studySession, StudyJournal& studyJournal,
                               QObject* parent)
    : QObject(parent), session(studySession), journal(studyJournal)
{
    connect(&session, &StudySession::answered, this, &ScheduleKeeper::Answered);
    connect(&session, &StudySession::loaded, this, &ScheduleKeeper::Loaded);
    Loaded();
}

StudyLog& ScheduleKeeper::Log()
{
    return journal.Log();
}

void ScheduleKeeper::Loaded()
{
    const Module1& m = session.State();
    if (!m.HasHistory())
        return;
    // What is answered while the log is read is put on top when it is ready.
    ready = false;
    schedule = {};
    sinceScan.clear();
    const quint64 scan = ++scans;
    auto built = std::make_shared<ReviewSchedule>();
    auto days = std::make_shared<DayCache>();
    journal.Log().Scan(
        m.LoadedQuestionFile,
        [built, days](const LogEvent& e) {
            built->Apply(e.text, e.kind, days->Day(e.at), e.correct, e.wrong);
        },
        this,
        [this, built, scan] {
            if (scan == scans)
                Scanned(std::move(*built));
        });
}

void ScheduleKeeper::Answered(const StudyEvent& e)
{
    if (!session.State().HasHistory() || e.line == 0)
        return;
    if (!ready) {
        sinceScan.push_back(e);
        return;
    }
    schedule.Apply(e.text, e.kind, DayOf(e.at), e.correct, e.wrong);
    emit changed();
}

void ScheduleKeeper::Scanned(ReviewSchedule built)
{
    schedule = std::move(built);
    for (const StudyEvent& e : sinceScan)
        schedule.Apply(e.text, e.kind, DayOf(e.at), e.correct, e.wrong);
    sinceScan.clear();
    ready = true;
    Seed();
    emit scheduled();
    emit changed();
}

void ScheduleKeeper::Seed()
{
    const Module1& m = session.State();
    if (!m.HasHistory())
        return;
    const qint64 now = NowMs();
    const int today = DayOf(now);
    const int held =
        std::min(m.QuestionLineCount(), static_cast<int>(m.QuestionTable().size()) - 1);
    for (int i = 1; i <= held; ++i) {
        const QuestionRecord& r = m.QuestionTable()[static_cast<size_t>(i)];
        if (r.Length <= 0 || (r.CorrectCount == 0 && r.WrongCount == 0) || schedule.Find(r.Text))
            continue;
        StudyEvent e;
        e.kind = LogKind::Seed;
        e.at = now;
        e.index = i;
        e.line = r.LineNo;
        e.text = r.Text.toString();
        e.mode = m.Settings.OperationMode;
        e.correct = e.correctBefore = r.CorrectCount;
        e.wrong = e.wrongBefore = r.WrongCount;
        schedule.Apply(e.text, LogKind::Seed, today, e.correct, e.wrong);
        journal.Write(e);
    }
}
