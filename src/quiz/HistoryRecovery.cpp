/*
 * Restores question counters from the study log after a load. The constructor hooks the session's
 * load and the log's recall. Loaded snapshots each line's counters into atLoad and asks the log
 * about the file. Recalled, when the answer is for the file still loaded, first carries an edited
 * file's stale section over with CarryHistory, then replays unsaved events with ReplayEvents
 * against atLoad, then clears atLoad. Both free functions add to the counters rather than set
 * them, so answers given between the load and the recall survive.
 */
#include "quiz/HistoryRecovery.h"

#include "quiz/Fingerprint.h"
#include "quiz/Module1.h"
#include "quiz/StudySession.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace {

// Counters stay within 0 to MaxCounter whatever a replayed or carried difference adds; a negative
// difference can lower them, but not below 0.
void SetCounters(QuestionRecord& r, int correct, int wrong)
{
    r.CorrectCount = std::clamp(correct, 0, MaxCounter);
    r.WrongCount = std::clamp(wrong, 0, MaxCounter);
}

} // namespace

Replayed ReplayEvents(Module1& m, const std::vector<LogEvent>& events,
                      const std::vector<Counters>* atLoad)
{
    if (!m.HasHistory())
        return {};
    // Events count only when written against the same question count and total length; a file
    // edited since they were logged gets its history from CarryHistory instead.
    const auto [lines, total] = Fingerprint(m);
    std::vector<const LogEvent*> ours;
    for (const LogEvent& e : events) {
        if (Counts(e.kind) && e.file == m.LoadedQuestionFile && e.lines == lines &&
            e.total == total)
            ours.push_back(&e);
    }
    // After a run that saved, nothing is left to replay: the table of lines
    // is not made for nothing.
    if (ours.empty())
        return {};
    // Indexed by line number so an event finds its record at once; position 0 and lines with no
    // record stay null.
    std::vector<QuestionRecord*> byLine(static_cast<size_t>(m.QuestionLineCount()) + 1, nullptr);
    for (QuestionRecord& r : m.QuestionTable()) {
        if (r.LineNo > 0 && static_cast<size_t>(r.LineNo) < byLine.size())
            byLine[static_cast<size_t>(r.LineNo)] = &r;
    }
    // The counters each line's last event left.
    std::unordered_map<int, Counters> last;
    // Events come in log order, so a line's later event overwrites an earlier one and leaves the
    // counters of its last answer. An event whose text no longer matches its line's is dropped.
    for (const LogEvent* e : ours) {
        const QuestionRecord* r = e->line > 0 && static_cast<size_t>(e->line) < byLine.size()
                                      ? byLine[static_cast<size_t>(e->line)]
                                      : nullptr;
        if (r && r->Text == e->text)
            last[e->line] = {e->correct, e->wrong};
    }
    Replayed replayed;
    for (const auto& [line, counters] : last) {
        QuestionRecord& r = *byLine[static_cast<size_t>(line)];
        const size_t at = static_cast<size_t>(line);
        const Counters loaded =
            atLoad && at < atLoad->size() ? (*atLoad)[at] : Counters{r.CorrectCount, r.WrongCount};
        // What english.ini held at the load is there already; answers given
        // since stay on top.
        const int correct = counters.correct - loaded.correct;
        const int wrong = counters.wrong - loaded.wrong;
        if (correct == 0 && wrong == 0)
            continue;
        SetCounters(r, r.CorrectCount + correct, r.WrongCount + wrong);
        replayed.changed = true;
        // A fall in the counters changes them but adds no answers.
        replayed.answers += std::max(0, correct + wrong);
    }
    return replayed;
}

int CarryHistory(QuestionList& table, int count, const StaleSection& stale, const LogRecall& recall,
                 std::vector<Counters>* carried)
{
    // The old file's lines as the section and the log knew them.
    struct OldLine
    {
        bool held = false;
        int length = 0;
        int reserved = 0;
        int correct = 0;
        int wrong = 0;
    };
    // Indexed by old line number, with position 0 unused; lines the section does not hold stay
    // unheld.
    std::vector<OldLine> old(1);
    for (const StaleRecord& s : stale.records) {
        if (s.line >= static_cast<int>(old.size()))
            old.resize(static_cast<size_t>(s.line) + 1);
        old[static_cast<size_t>(s.line)] = {true, s.length, s.reserved, s.correct, s.wrong};
    }
    QHash<int, QString> texts = recall.texts;
    // Unsaved events written against the old file's fingerprint are newer than the section, so
    // their counters and texts replace what it held.
    for (const LogEvent& e : recall.unsaved) {
        if (!Counts(e.kind) || e.lines != stale.questions || e.total != stale.total || e.line < 1 ||
            e.line >= static_cast<int>(old.size()) || !old[static_cast<size_t>(e.line)].held)
            continue;
        OldLine& o = old[static_cast<size_t>(e.line)];
        o.correct = e.correct;
        o.wrong = e.wrong;
        texts.insert(e.line, e.text);
    }

    // Only lines that the new table both counts and holds a record for are visited.
    const int held = std::min(count, static_cast<int>(table.size()) - 1);
    // Lines are the same up to the first that differs.
    int firstDifference = 1;
    while (firstDifference <= held && firstDifference < static_cast<int>(old.size())) {
        const OldLine& o = old[static_cast<size_t>(firstDifference)];
        const QuestionRecord& r = table[static_cast<size_t>(firstDifference)];
        const auto text = texts.constFind(firstDifference);
        if (!o.held || o.length != r.Length || (text != texts.cend() && *text != r.Text))
            break;
        ++firstDifference;
    }
    // A text that stands twice goes to its lines in order.
    QHash<QString, std::deque<int>> linesOfText;
    // Built in ascending line order, so the first new line with a repeated text takes the first
    // old line that had it.
    for (int k = 1; k < static_cast<int>(old.size()); ++k) {
        const auto text = texts.constFind(k);
        if (text != texts.cend() && !text->isEmpty() && old[static_cast<size_t>(k)].held)
            linesOfText[*text].push_back(k);
    }

    int kept = 0;
    for (int j = 1; j <= held; ++j) {
        QuestionRecord& r = table[static_cast<size_t>(j)];
        if (r.Length <= 0)
            continue;
        int from = 0;
        if (const auto same = linesOfText.find(r.Text.toString());
            same != linesOfText.end() && !same->empty()) {
            from = same->front();
            same->pop_front();
        } else if (j < firstDifference && !texts.contains(j)) {
            from = j;
        }
        Counters gained;
        if (from != 0) {
            const OldLine& o = old[static_cast<size_t>(from)];
            r.Reserved = o.reserved;
            gained = {o.correct, o.wrong};
        } else if (const auto last = recall.lastCounters.constFind(r.Text.toString());
                   last != recall.lastCounters.cend()) {
            // A line that came back: the log has what it was last answered
            // under this path, whatever the file was like then.
            gained = {last->first, last->second};
        }
        if (gained.correct == 0 && gained.wrong == 0)
            continue;
        // Answers given since the load stay on top.
        SetCounters(r, r.CorrectCount + gained.correct, r.WrongCount + gained.wrong);
        // carried is sized from the table at load; a LineNo beyond it is left out of carried, but
        // its counters still rise.
        if (carried && static_cast<size_t>(r.LineNo) < carried->size())
            (*carried)[static_cast<size_t>(r.LineNo)] = gained;
        ++kept;
    }
    return kept;
}

HistoryRecovery::HistoryRecovery(StudySession& studySession, StudyLog& studyLog, QObject* parent)
    : QObject(parent), session(studySession), log(studyLog)
{
    connect(&session, &StudySession::loaded, this, &HistoryRecovery::Loaded);
    connect(&log, &StudyLog::recalled, this, &HistoryRecovery::Recalled);
    // Called here as well, so a file already loaded when this object is made gets its snapshot and
    // recall.
    Loaded();
}

void HistoryRecovery::Loaded()
{
    const Module1& m = session.State();
    if (!m.HasHistory())
        return;
    // Position 0 and lines without a record stay zero; a count of -1 still leaves one slot.
    atLoad.assign(static_cast<size_t>(std::max(m.QuestionLineCount(), 0)) + 1, Counters{});
    for (const QuestionRecord& r : m.QuestionTable()) {
        if (r.LineNo > 0 && static_cast<size_t>(r.LineNo) < atLoad.size())
            atLoad[static_cast<size_t>(r.LineNo)] = {r.CorrectCount, r.WrongCount};
    }
    const StaleSection& stale = m.StaleHistory;
    // A question count of 0 means there is no old section to match unsaved events against.
    log.Recall(m.LoadedQuestionFile, stale.Empty() ? 0 : stale.questions, stale.total);
}

void HistoryRecovery::Recalled(const LogRecall& recall)
{
    Module1& m = session.State();
    // An answer for a file no longer loaded waits for that file's next load.
    if (!m.HasHistory() || recall.file != m.LoadedQuestionFile)
        return;
    // Stays -1 when there is no stale section, so then only replayed answers can raise the signal.
    int kept = -1;
    if (!m.StaleHistory.Empty()) {
        std::vector<Counters> carried(atLoad.size());
        kept = CarryHistory(m.QuestionTable(), m.QuestionLineCount(), m.StaleHistory, recall,
                            &carried);
        // Cleared so that a later recall does not carry the same section twice.
        m.StaleHistory = {};
        // Answers of an unsaved run on this version of the file hold the
        // carried counters already: they rise from there.
        for (size_t line = 0; line < atLoad.size(); ++line) {
            atLoad[line].correct += carried[line].correct;
            atLoad[line].wrong += carried[line].wrong;
        }
    }
    const Replayed replayed = ReplayEvents(m, recall.unsaved, &atLoad);
    // The snapshot serves one recall; a later recall replays against the counters held then.
    atLoad = {};
    if (replayed.changed || kept > 0) {
        session.Restored();
        emit recovered(replayed.answers, kept);
    }
}
