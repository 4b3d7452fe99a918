#pragma once

#include "quiz/ModeRules.h"
#include "quiz/ReviewSchedule.h"
#include "quiz/StudyEvent.h"

#include <QObject>
#include <array>
#include <vector>

class StudyJournal;
class StudySession;

// The review schedules of the loaded question file, one for each direction
// (producing the sentence, recognising it): read from the whole of the file's
// study log when the file is loaded (on the log's thread), then kept up to
// date by every answer the session gives, each in the schedule of its mode.
// Questions with a history the log has never seen start both schedules once
// it is read.
class ScheduleKeeper : public QObject
{
    Q_OBJECT

public:
    ScheduleKeeper(StudySession& session, StudyJournal& journal, QObject* parent = nullptr);

    // The loaded file's schedule for the mode in force once the log has been
    // read for it; nothing before.
    const ReviewSchedule* Schedule() const;
    // Reads the schedules again, as the memory model now in force has them.
    void Reread() { Loaded(); }
    // The question file the schedules are of.
    QString File() const;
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
    void Scanned(std::array<ReviewSchedule, 2> built);
    void Seed();

    StudySession& session;
    StudyJournal& journal;
    ReviewSchedule& Of(int mode) { return schedules[static_cast<size_t>(DirectionOf(mode))]; }

    std::array<ReviewSchedule, 2> schedules;
    bool ready = false;
    // Answers given while the log was read; and which read is the loaded file's.
    std::vector<StudyEvent> sinceScan;
    quint64 scans = 0;
};
