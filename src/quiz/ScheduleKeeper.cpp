#include "quiz/ScheduleKeeper.h"

#include "quiz/Clock.h"
#include "quiz/ScheduleRead.h"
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

const ReviewSchedule* ScheduleKeeper::Schedule() const
{
    const Direction inForce = DirectionOf(static_cast<int>(session.State().Settings.OperationMode));
    return ready ? &schedules[static_cast<size_t>(inForce)] : nullptr;
}

QString ScheduleKeeper::File() const
{
    return session.State().LoadedQuestionFile;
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
    schedules = {};
    sinceScan.clear();
    const quint64 scan = ++scans;
    ReadSchedules(journal.Log(), m.LoadedQuestionFile, m.Questions.lines, m.QuestionLineCount(),
                  this, [this, scan](std::array<ReviewSchedule, 2> built) {
                      if (scan == scans)
                          Scanned(std::move(built));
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
    Of(static_cast<int>(e.mode)).Apply(e.line, e.kind, DayOf(e.at), e.correct, e.wrong);
    emit changed();
}

void ScheduleKeeper::Scanned(std::array<ReviewSchedule, 2> built)
{
    schedules = std::move(built);
    for (const StudyEvent& e : sinceScan)
        Of(static_cast<int>(e.mode)).Apply(e.line, e.kind, DayOf(e.at), e.correct, e.wrong);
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
    const int today = Today();
    const int held =
        std::min(m.QuestionLineCount(), static_cast<int>(m.QuestionTable().size()) - 1);
    // A question the log has never seen in either direction is seeded in
    // both, from the counters they share; one the log knows was counted by
    // its answers, and is new to a direction it was never studied in.
    std::vector<int> seeded;
    std::vector<int> intervals;
    for (int i = 1; i <= held; ++i) {
        const QuestionRecord& r = m.QuestionTable()[static_cast<size_t>(i)];
        if (r.Length <= 0 || (r.CorrectCount == 0 && r.WrongCount == 0) ||
            schedules[0].Find(r.LineNo) || schedules[1].Find(r.LineNo))
            continue;
        seeded.push_back(i);
        intervals.push_back(Fsrs::Interval(SeedMemory(r.CorrectCount, r.WrongCount).stability));
    }
    const std::vector<int> due = SpreadSeeds(intervals);
    for (size_t k = 0; k < seeded.size(); ++k) {
        const QuestionRecord& r = m.QuestionTable()[static_cast<size_t>(seeded[k])];
        // The row is stamped with the day the question counts as last
        // reviewed, so that it falls due on its spread day, and reading the
        // log again gives the same schedule.
        const int lastDay = today + due[k] - intervals[k];
        for (const Direction direction : {Direction::Producing, Direction::Recognising}) {
            StudyEvent e;
            e.kind = LogKind::Seed;
            e.at = NoonOf(lastDay);
            e.index = seeded[k];
            e.line = r.LineNo;
            e.text = r.Text.toString();
            e.mode = direction == Direction::Recognising ? Operation::PostcardEnglishJapanese
                                                         : Operation::WordButtons;
            e.correct = e.correctBefore = r.CorrectCount;
            e.wrong = e.wrongBefore = r.WrongCount;
            schedules[static_cast<size_t>(direction)].Apply(e.line, LogKind::Seed, DayOf(e.at),
                                                            e.correct, e.wrong);
            journal.Write(e);
        }
    }
}
