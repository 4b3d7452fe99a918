#pragma once

#include "quiz/Module1.h"
#include "store/Questions.h"

#include <utility>

// The fingerprint a history section keeps of its file, and the study log of
// each row: the loaded file's question count and total length.
inline std::pair<int, qint64> Fingerprint(const Module1& m)
{
    return {CountQuestions(m.QuestionTable(), m.QuestionLineCount()),
            SumQuestionLengths(m.QuestionTable(), m.QuestionLineCount())};
}
