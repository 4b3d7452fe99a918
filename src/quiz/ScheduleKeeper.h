#pragma once

#include "quiz/ReviewSchedule.h"
#include "quiz/StudyEvent.h"

#include <QObject>
#include <vector>

class StudyJournal;
class StudySession;

// The review schedule of the loaded question file: read from the whole of
// the file's study log when the file is loaded (on the log's thread), then
// kept up to date by every answer the session gives. Questions with a history
// the log has never seen start their schedule once it is read.
class ScheduleKeeper : public QObject
{
    Q_OBJECT

public:
    ScheduleKeeper(StudySession& session, StudyJournal& journal, QObject* parent = nullptr);

    // The loaded file's schedule once the log has been read for it; nothing before.
    const ReviewSchedule* Schedule() const { return ready ? &schedule : nullptr; }
    // The study log the schedule is read from.
    StudyLog& Log();

signals:
    // The loaded file's schedule was read.
    void scheduled();
    // The schedule changed: read, or an answer applied.
    void changed();

private:
    void Loaded();
    void Answered(const StudyEvent& event);
    void Scanned(ReviewSchedule built);
    void Seed();

    StudySession& session;
    StudyJournal& journal;
    ReviewSchedule schedule;
    bool ready = false;
    // Answers given while the log was read; and which read is the loaded file's.
    std::vector<StudyEvent> sinceScan;
    quint64 scans = 0;
};
