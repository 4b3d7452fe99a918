#pragma once

#include "store/Settings.h"

#include <optional>

// The buttons that each operation mode shows.
struct ModeControls
{
    bool clear = false;  // BClear
    bool giveup = false; // BGiveup
    bool check = false;  // BCheck
};

// What the question label shows of a question.
enum class QuestionSide
{
    Japanese,
    English,
};
// What チェック (F2) does with the question on display.
enum class CheckStep
{
    Judge,          // the answer built from the word buttons is judged and counted
    RevealEnglish,  // the English appears in the answer box
    RevealJapanese, // the Japanese appears in the answer box
    Nothing,
};
// What Return does before the question on display was judged or revealed.
enum class ReturnStep
{
    Nothing, // the answer is still being built
    Check,   // as チェック
    Next,    // as 次
};

// One row per operation mode: everything the window does differently in it.
struct ModeRules
{
    ModeControls controls;
    QuestionSide shown = QuestionSide::Japanese;
    bool wordButtons = false;         // the English comes as buttons to put in order
    bool firstQuestionAtOnce = false; // shown on load; otherwise 開始 shows it
    bool emptiedOnApply = false;      // applying settings empties the question and answer
    CheckStep check = CheckStep::Nothing;
    // After the reveal the learner grades the card (まだ or 覚えた), which counts.
    bool graded = false;
    ReturnStep returnBeforeAnswer = ReturnStep::Nothing;
};
// The row of a mode; nothing for a mode the program does not know, whose
// controls then stay as they are and which shows no question.
std::optional<ModeRules> RulesFor(Operation mode);

// What a mode trains: producing the English sentence (word buttons, the
// Japanese→English cards, listening) or recognising it (English→Japanese
// cards). Each has a review schedule of its own.
enum class Direction
{
    Producing = 0,
    Recognising = 1,
};
// The direction of a mode as the study log stores it.
Direction DirectionOf(int mode);
// The mode as the study log stores it: the operation mode, or for 聞き取り
// 3 (word buttons by ear) and 4 (Japanese→English cards by ear).
int LoggedMode(Operation mode, bool listening);
