/*
 * Answers whether a position holds a record and whether there is a history to save; both need a
 * loaded file, and position 0 never holds a record.
 */
#include "quiz/Module1.h"

bool Module1::HoldsRecord(int i) const
{
    return Questions.state == QuestionFileState::Loaded && i >= 1 &&
           i < static_cast<int>(Questions.records.size());
}

const QuestionRecord& Module1::Current() const
{
    // A shared blank record, so callers get a reference even with no file loaded.
    static const QuestionRecord none;
    return HoldsRecord(CurrentIndex) ? Questions.records[static_cast<size_t>(CurrentIndex)] : none;
}

QuestionRecord* Module1::CurrentRecord()
{
    return HoldsRecord(CurrentIndex) ? &Questions.records[static_cast<size_t>(CurrentIndex)]
                                     : nullptr;
}

bool Module1::HasHistory() const
{
    return Questions.state == QuestionFileState::Loaded && !LoadedQuestionFile.isEmpty();
}
