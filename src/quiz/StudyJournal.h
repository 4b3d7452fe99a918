#pragma once

#include "quiz/ReviewSchedule.h"
#include "store/History.h"
#include "store/StudyLog.h"

#include <QElapsedTimer>
#include <QObject>
#include <vector>

class StudySession;
struct Module1;

// A question's two counters.
struct Counters
{
    int correct = 0;
    int wrong = 0;
};

// Puts counted events back into a question table: each line whose text is
// that of its events rises by what its last event left beyond the counters
// it had at the load (atLoad, by line; the counters it has now when not
// given), so answers given since the load stay. Only for a file whose
// fingerprint (question count, total length) is the events'.
struct Replayed
{
    bool changed = false; // some counter changed
    int answers = 0;      // how many answers came back: the counters' rise
};
Replayed ReplayEvents(Module1& m, const std::vector<LogEvent>& events,
                      const std::vector<Counters>* atLoad = nullptr);

// Carries the history of an edited file's old section over to its new table.
// A line whose text the old file had (as the log saw it) takes that line's
// counters wherever it stands now; a line the log never saw keeps its
// counters when it stands before the first line that differs (by length, or
// by a text the log saw). Answers given to the old file and never saved count
// as its counters. They are added to what the table holds (nothing, unless
// answers were given since the load). A line that takes nothing from the old
// section but whose text the log saw answered under this path before (a line
// put back) takes the counters its text was last left with. Returns how many
// questions came away with a history; carried, when given, gets what each
// line (by line number) took.
int CarryHistory(QuestionList& table, int count, const StaleSection& stale, const LogRecall& recall,
                 std::vector<Counters>* carried = nullptr);

// Keeps the study log of a session: every event the session signals becomes a
// row, and when a question file is loaded, what the log knows of it comes
// back: the answers beyond its last save, and the history of the lines an
// edit left as they were.
class StudyJournal : public QObject
{
    Q_OBJECT

public:
    StudyJournal(StudySession& session, StudyLog& log, QObject* parent = nullptr);

    // The review schedule of the loaded file, once the log has been read for
    // it; nothing before.
    const ReviewSchedule* Schedule() const { return scheduleReady ? &schedule : nullptr; }
    StudyLog& Log() { return log; }

signals:
    // The loaded file's review schedule is ready.
    void scheduled();
    // What came back from the log into the counts: answers an earlier run
    // did not save, and, for a file edited since its history was written, how
    // many questions kept theirs (0 when the file was not edited).
    void recovered(int answers, int kept);

private:
    void Logged(LogKind kind, int index);
    // The row of an event of the record at index (0: the whole file).
    LogEvent Event(LogKind kind, int index, qint64 at) const;
    void Loaded();
    void Recalled(const LogRecall& recall);
    void Scanned(ReviewSchedule built);
    // Questions with a history the log has never seen start their schedule.
    void Seed();

    StudySession& session;
    StudyLog& log;
    QElapsedTimer shown; // since the question on display was shown
    // The loaded file's fingerprint, taken at load.
    int lines = 0;
    qint64 total = 0;
    // Its counters at the load, by line, until the log has answered.
    std::vector<Counters> atLoad;
    ReviewSchedule schedule;
    bool scheduleReady = false;
    // Events given while the log was read for the schedule; and which read
    // is the loaded file's.
    std::vector<LogEvent> sinceScan;
    quint64 scans = 0;
};
