/*
 * Decides whether an answer can be judged now, whether it matches the question's English part, and
 * raises history counters up to a cap.
 */
#include "answer/Judge.h"

#include "store/Questions.h"
#include "store/TextCompare.h"

JudgeRefusal JudgeRefusalFor(int questionLineCount, int wordButtonCount, Operation operationMode,
                             bool questionShown)
{
    // Checks run in order, so a missing file outranks every other refusal.
    if (questionLineCount < 1)
        return JudgeRefusal::NoFile;
    if (wordButtonCount < 1 && operationMode == Operation::WordButtons)
        return JudgeRefusal::NoWordButtons;
    // Word-button mode is judged without a displayed question.
    if (operationMode != Operation::WordButtons && !questionShown)
        return JudgeRefusal::NoQuestion;
    return JudgeRefusal::None;
}

bool IsCorrectAnswer(const QString& answer, QStringView questionText)
{
    return TextEquals(answer, EnglishPart(questionText));
}

void RaiseCounter(int& counter)
{
    // A counter already at MaxCounter stays there.
    if (counter < MaxCounter)
        ++counter;
}
