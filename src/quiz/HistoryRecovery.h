#pragma once

#include "store/History.h"
#include "store/StudyLog.h"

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

// Brings back, when a question file is loaded, what the study log knows of
// it beyond english.ini: the answers a run gave and never saved, and the
// history of the lines an edit of the file left as they were.
class HistoryRecovery : public QObject
{
    Q_OBJECT

public:
    HistoryRecovery(StudySession& session, StudyLog& log, QObject* parent = nullptr);

signals:
    // What came back from the log into the counts: answers an earlier run
    // did not save, and, for a file edited since its history was written, how
    // many questions kept theirs (0 when the file was not edited).
    void recovered(int answers, int kept);

private:
    void Loaded();
    void Recalled(const LogRecall& recall);

    StudySession& session;
    StudyLog& log;
    // The loaded file's counters at the load, by line, until the log has answered.
    std::vector<Counters> atLoad;
};
