#pragma once

#include "quiz/FsrsFit.h"
#include "store/StudyLog.h"

#include <unordered_map>
#include <vector>

// The study log's reviews as histories for a fit: one per question and
// direction, each review its day and grade; a review taken back by 元に戻す
// is no review, and a seed (history from before the log) none either.
class ReviewHistories
{
public:
    // Takes one event of the log as Scan hands it (its text by id), in
    // order; day is the learner's day of it.
    void Add(const LogEvent& event, int day);
    // The histories in the order their questions first came.
    std::vector<Fsrs::History> Take();

private:
    // Where each question's history is, by its text id and direction.
    std::unordered_map<qint64, int> byQuestion;
    std::vector<Fsrs::History> histories;
};
