#pragma once

#include "quiz/Fsrs.h"
#include "store/Questions.h"
#include "store/StudyLog.h"

#include <QDataStream>
#include <QHash>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// What the schedule knows of one question.
struct ReviewCard
{
    Fsrs::Memory memory;
    int lastDay = 0;  // the day of its last review
    int firstDay = 0; // the day it was first studied; 0 when its history was seeded
    int reviews = 0;
    // The day it is due: when its recall is expected to fall to 90 %.
    int DueDay() const { return lastDay + Fsrs::Interval(memory.stability); }
};

// Reviews of one month: those that came when the question was due, and how
// many of them were answered right (the true retention).
struct MonthRetention
{
    int due = 0;
    int right = 0;
};

// The review state of every question of a file, built from the study log's
// events in order and kept up to date as the learner answers. A question is
// named by its line in the loaded file; lines of the same text share the
// first one's state, and a text the file no longer holds (read from the log)
// is kept under a number past the last line, so that it still counts in the
// day's new questions and the retention. The schedule is read anew at each
// load, so a question keeps its state wherever its line moves.
class ReviewSchedule
{
public:
    // A review graded on day. Undo takes the last one of the question back.
    void Review(int question, Fsrs::Grade grade, int day);
    void Undo(int question);
    // Puts an event of the log into the schedule: verdicts, grades and
    // give-ups are reviews, an undo takes one back, a seed starts a question
    // studied before the log knew it. Other kinds change nothing.
    void Apply(int question, LogKind kind, int day, int correct, int wrong);

    const ReviewCard* Find(int question) const;
    int Size() const { return static_cast<int>(entries.size()); }
    // How many questions were studied for the first time on day.
    int FirstStudiedOn(int day) const;
    // Retention by month (year * 100 + month).
    const std::map<int, MonthRetention>& Retention() const { return months; }

    // Lines whose text an earlier line holds: each goes to that line's state.
    void ShareLines(QHash<int, int> sameAs);
    // Every question renamed by to(name), as a read of the log names them
    // first by the order their texts came in; to gives each name a different
    // one.
    template <typename To> void Rename(To&& to)
    {
        places.clear();
        for (size_t k = 0; k < entries.size(); ++k) {
            entries[k].key = to(entries[k].key);
            Slot(entries[k].key) = static_cast<int>(k) + 1;
        }
    }

    // The whole state, for a read of the log to go on from later: each
    // question written under idOf(its name) and read back under keyOf(that).
    // Read is false, the schedule left empty, for bytes that are not one.
    void Write(QDataStream& out, const std::function<qint64(int)>& idOf) const;
    bool Read(QDataStream& in, const std::function<int(qint64)>& keyOf);

private:
    int Key(int question) const
    {
        return sharing.isEmpty() ? question : sharing.value(question, question);
    }

    struct Entry
    {
        ReviewCard card;
        // The memory and day before its last review, while that can be taken
        // back (undoable); a card that did not exist before (no before) is
        // dropped by the undo.
        Fsrs::Memory beforeMemory;
        int beforeDay = 0;
        int month = 0; // the month whose retention the last review counted in
        int key = 0;
        bool before = false;
        bool undoable = false;
        bool right = false;
    };
    // The entry of a key, or nothing.
    Entry* At(int key);
    // Where the entry of a key is kept in entries, from 1; 0 for none.
    int& Slot(int key);
    int MonthOf(int day);

    // Every question's state, in the order they came, and each one's place
    // by its key (a line, mostly): a file of questions costs an int each,
    // and finding one no hashing. A deque, which never copies what it holds
    // as it grows: a year's log is read in the memory its questions take.
    std::deque<Entry> entries;
    std::vector<int> places;
    QHash<int, int> sharing;
    std::map<int, MonthRetention> months;
    int monthDay = 0; // the last day asked for its month, and that month
    int month = 0;
};

// The grade a seeded question starts with: more right than wrong is Good.
Fsrs::Grade SeedGrade(int correct, int wrong);
// The memory a question studied before the study log starts with, from its
// counters: a first review of SeedGrade, then a Good at each due day for
// each right answer beyond the first that outnumbers the wrong ones (at most
// three in all).
Fsrs::Memory SeedMemory(int correct, int wrong);
// The first due day (1 to days after today) of each seeded question of a
// file, given each one's own interval: the weakest first, spread so that no
// day holds more than its share. Without it every question seeded on one
// day would fall due within a day or two of each other.
inline constexpr int SeedSpreadDays = 14;
std::vector<int> SpreadSeeds(const std::vector<int>& intervals, int days = SeedSpreadDays);

// Today's review of a file: the due questions, least likely recalled first,
// then questions never studied in file order, as many as the day has left of
// newPerDay. Table indices.
struct ReviewPlan
{
    std::vector<int> due;
    std::vector<int> fresh;
};
ReviewPlan PlanReview(const QuestionList& table, int count, const ReviewSchedule& schedule,
                      int today, int newPerDay);
// How many questions of the table are due on day.
int DueOn(const QuestionList& table, int count, const ReviewSchedule& schedule, int day);
// How many questions fall due on each of days from today (those overdue count
// on today).
std::vector<int> DueForecast(const QuestionList& table, int count, const ReviewSchedule& schedule,
                             int today, int days);

// The days in a row, up to today, on which anything was answered (today
// itself may still be empty); days holds (day, answers) in any order.
int Streak(const std::vector<std::pair<int, int>>& days, int today);
