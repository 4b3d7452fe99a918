/*
 * Maps each operation mode to how the window behaves in it and to how the study log records it.
 * RulesFor gives a known mode's full row, while DirectionOf and LoggedMode translate between modes
 * and the log's numbers, folding listening into the logged mode.
 */
#include "quiz/ModeRules.h"

std::optional<ModeRules> RulesFor(Operation mode)
{
    switch (mode) {
    // Word buttons judge and count the built answer itself, so this mode is not graded, and Return
    // does nothing while the answer is being built.
    case Operation::WordButtons:
        return ModeRules{.controls = {.clear = true, .giveup = true, .check = false},
                         .shown = QuestionSide::Japanese,
                         .wordButtons = true,
                         .firstQuestionAtOnce = true,
                         .emptiedOnApply = false,
                         .check = CheckStep::Judge,
                         .returnBeforeAnswer = ReturnStep::Nothing};
    case Operation::PostcardJapaneseEnglish:
        return ModeRules{.controls = {.clear = false, .giveup = false, .check = true},
                         .shown = QuestionSide::Japanese,
                         .wordButtons = false,
                         .firstQuestionAtOnce = false,
                         .emptiedOnApply = true,
                         .check = CheckStep::RevealEnglish,
                         .graded = true,
                         .returnBeforeAnswer = ReturnStep::Check};
    case Operation::PostcardEnglishJapanese:
        // Default controls: none of the three buttons shows in this mode.
        return ModeRules{.controls = {},
                         .shown = QuestionSide::English,
                         .wordButtons = false,
                         .firstQuestionAtOnce = false,
                         .emptiedOnApply = true,
                         .check = CheckStep::RevealJapanese,
                         .graded = true,
                         .returnBeforeAnswer = ReturnStep::Check};
    }
    return std::nullopt;
}

Direction DirectionOf(int mode)
{
    // Only English→Japanese cards recognise; the logged listening modes 3 and 4 fall to Producing.
    return mode == static_cast<int>(Operation::PostcardEnglishJapanese) ? Direction::Recognising
                                                                        : Direction::Producing;
}

int LoggedMode(Operation mode, bool listening)
{
    // English→Japanese cards keep their own number even when listening.
    if (!listening || mode == Operation::PostcardEnglishJapanese)
        return static_cast<int>(mode);
    return mode == Operation::WordButtons ? 3 : 4;
}
