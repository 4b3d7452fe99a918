/*
 * Turns each answer and each file event that the session signals into one study-log row. Every row
 * is stamped with the loaded file's path and with the fingerprint taken at its latest load.
 */
#include "quiz/StudyJournal.h"

#include "quiz/Fingerprint.h"
#include "quiz/ModeRules.h"
#include "quiz/StudySession.h"

StudyJournal::StudyJournal(StudySession& studySession, StudyLog& studyLog, QObject* parent)
    : QObject(parent), session(studySession), log(studyLog)
{
    connect(&session, &StudySession::answered, this, &StudyJournal::Write);
    connect(&session, &StudySession::fileEvent, this, &StudyJournal::Write);
    connect(&session, &StudySession::loaded, this, &StudyJournal::Loaded);
    // Fingerprints a file that was loaded before the journal was built.
    Loaded();
}

void StudyJournal::Loaded()
{
    // Without history, the previous fingerprint stays in place; Write skips such files anyway.
    if (session.State().HasHistory())
        std::tie(lines, total) = Fingerprint(session.State());
}

void StudyJournal::Write(const StudyEvent& event)
{
    const Module1& m = session.State();
    // Rows belong to a file; without one there is nothing to keep them under.
    if (!m.HasHistory())
        return;
    LogEvent e;
    e.at = event.at;
    e.file = m.LoadedQuestionFile;
    e.lines = lines;
    e.total = total;
    // The logged mode combines the operation mode with whether the question was heard.
    e.mode = LoggedMode(event.mode, event.listening);
    e.kind = event.kind;
    e.line = event.line;
    e.text = event.text;
    e.seconds = event.seconds;
    e.correct = event.correct;
    e.wrong = event.wrong;
    log.Append(e);
}
