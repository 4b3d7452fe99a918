#pragma once

#include "quiz/Clock.h"
#include "quiz/Fsrs.h"
#include "quiz/ReviewSchedule.h"
#include "store/StudyLog.h"
#include "store/TextLines.h"

#include <QObject>
#include <QStringView>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// Builds a question file's two review schedules (one a direction) from its
// study log. The log hands its events by the id of their text, then each
// text once: the schedules are built by those ids, and the ids are turned
// into lines of the file at the end (Take). So a year of events costs no
// string, and a sentence is compared once. Event and Text run on the log's
// thread; Take where the schedules are wanted.
class ScheduleRead
{
public:
    // The file as loaded: lines 1..count are its questions.
    ScheduleRead(TextLines lines, int count);

    void Event(const LogEvent& event);
    void Text(qint64 id, QStringView text);
    std::array<ReviewSchedule, 2> Take();

    // The state after the events so far, for the log to keep (false, and
    // nothing worth keeping, when the model or the day start changed during
    // the read), and a read that starts from such a state: the ids of the
    // texts it names, or nothing (and nothing taken in) for bytes written
    // under another model, retention, day start or time zone, whose days and
    // intervals differ.
    bool Keep(QIODevice& bytes) const;
    std::optional<std::vector<qint64>> Resume(QIODevice& bytes);

private:
    // What the kept state depends on besides the events.
    static QByteArray Context();
    // As the read began.
    QByteArray context = Context();
    const Fsrs::InForce* model = &Fsrs::Current();
    int dayStart = DayStart();
    int NameOf(qint64 id);

    // The file's lines by a hash of their text, each line after the lines
    // of the same hash before it.
    void Index();
    // The first line holding text; 0 when no line does.
    int LineOf(QStringView text) const;

    TextLines lines;
    int count = 0;
    DayCache days;
    std::array<ReviewSchedule, 2> built;
    // The name each text id met has in built: 1, 2, ... in the order they
    // came; 0 for an id not met.
    std::vector<int> names;
    int named = 0;
    // Each name's question, once its text is known: the line, or a number
    // past the last line for a text the file no longer holds.
    std::vector<int> questions;
    int gone = 0;
    std::vector<std::pair<size_t, int>> byHash;
    bool indexed = false;
};

// Reads file's schedules from log on its thread and hands them to done on
// context's thread.
void ReadSchedules(StudyLog& log, const QString& file, const TextLines& lines, int count,
                   QObject* context, std::function<void(std::array<ReviewSchedule, 2>)> done);
