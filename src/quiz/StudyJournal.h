#pragma once

#include "quiz/StudyEvent.h"
#include "store/StudyLog.h"

#include <QObject>
#include <QString>

class StudySession;

// Keeps the study log of a session: every answer and every event of the file
// the session signals becomes one row, stamped with the loaded file's path
// and fingerprint.
class StudyJournal : public QObject
{
    Q_OBJECT

public:
    StudyJournal(StudySession& session, StudyLog& log, QObject* parent = nullptr);

    // Writes one row for event of the loaded file; nothing without one.
    void Write(const StudyEvent& event);
    StudyLog& Log() { return log; }

private:
    void Loaded();

    StudySession& session;
    StudyLog& log;
    // The loaded file's fingerprint, taken at load.
    int lines = 0;
    qint64 total = 0;
};
