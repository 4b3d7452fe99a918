#pragma once

#include "quiz/FsrsFit.h"
#include "store/StudyLog.h"

#include <QHash>
#include <QString>
#include <vector>

// The study log's reviews as histories for a fit: one per question and
// direction, each review its day and grade; a review taken back by 元に戻す
// is no review, and a seed (history from before the log) none either.
class ReviewHistories
{
public:
    // Takes one event of the log, in order; day is the learner's day of it.
    void Add(const LogEvent& event, int day);
    std::vector<Fsrs::History> Take();

private:
    QHash<QString, Fsrs::History> byQuestion;
};
