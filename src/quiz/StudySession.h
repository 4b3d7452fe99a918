#pragma once

#include "answer/HardWords.h"
#include "quiz/ModeRules.h"
#include "quiz/Module1.h"
#include "quiz/QuestionLoad.h"
#include "quiz/Selection.h"
#include "quiz/StudyEvent.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Where the question on display stands. Only the session moves it; the
// window shows what it says.
enum class Phase
{
    Waiting,    // nothing on display, and the mode waits for 開始
    Idle,       // nothing on display: no file, or past the last question
    Asking,     // shown: the answer is being built, or the card is not yet turned
    Right,      // the built answer was judged right
    Wrong,      // judged wrong
    Revealed,   // the card was turned and waits for its grade
    Graded,     // the card was graded (the next one follows at once)
    GivenUp,    // the answer was shown after a give-up
    ReviewDone, // 次 went past the last question of 今日の復習
};

// The learner's commands, as far as the phase decides whether they do anything.
enum class Command
{
    Start,
    Next,
    Back,
    PickWord,
    Check,
    Grade,
    GiveUp,
    Clear,
    Undo,
    Mix,
    GoToLine,
    Review,
};
// Whether command does anything in phase (the session's rules in one place).
bool Allowed(Phase phase, Command command);

// What the window shows of the question on display, by the rules of the
// operation mode in force.
struct QuestionView
{
    QString question;         // the question label: Japanese, or English
    QString english;          // the right answer
    bool wordButtons = false; // the English comes as buttons to put in order
    // 聞き取り: the question is heard, and its Japanese held back until the
    // answer is judged, revealed or given up.
    bool heard = false;
};

// The word buttons of the question on display: their words in the shuffled
// order (from 1), the sentence's own order, and which went into the answer.
struct WordButtons
{
    QStringList words;    // element 0 is empty
    QStringList sentence; // element 0 is empty
    std::vector<bool> used;
    std::vector<int> chosen; // the order they were chosen in
    // The harder buttons (extra words, no capital, no ending): the answer is
    // complete with the sentence's number of words, and judged with what was
    // taken off put back.
    std::optional<HardWords> hard;
    bool Built() const { return words.size() > 1; }
    bool AllUsed() const;
    // The answer has all the words it takes.
    bool Complete() const;
};

// What a word pick did to the answer being built.
struct Picked
{
    QString answer;             // the answer after it
    std::optional<bool> judged; // the verdict when the pick completed the answer
};

// The study flow over the loaded question file: the Start, Next and Back
// moves, going to a line, building, judging, grading and giving up, taking a
// verdict back, mixing the order, and whether answers wait to be saved. Each
// command is allowed or not by the phase of the question on display and
// moves it; what happened comes back as signals: one value per answer for
// everything that records it. QtCore only: tests drive it without a window.
class StudySession : public QObject
{
    Q_OBJECT

public:
    explicit StudySession(Module1& state, QObject* parent = nullptr);

    Module1& State() { return m; }
    const Module1& State() const { return m; }
    std::optional<ModeRules> Rules() const { return RulesFor(m.Settings.OperationMode); }
    Phase CurrentPhase() const { return phase; }
    // 単語ボタンを難しくする: the next questions' word buttons are the harder ones.
    void SetHardWords(bool on) { hardWords = on; }
    // 聞き取り: in the modes that ask for the English (word buttons, the
    // Japanese→English cards) the question is heard instead of read.
    void SetListening(bool on) { listening = on; }
    bool Listening() const;
    bool Allows(Command command) const { return Allowed(phase, command); }
    // The question was answered, revealed or given up: Return goes on.
    bool Answered() const;

    // Takes a question file that was read (or found missing) into the state;
    // a refused one changes nothing.
    LoadOutcome Take(PreparedQuestions&& prepared);
    // Forgets the question table: nothing was read in its place.
    void Drop();
    // The settings were applied: nothing is on display until the first
    // question (開始 in the modes that wait for it).
    void Reset();

    MoveResult Start();
    // limit is the number in the question-limit box, when it holds one.
    MoveResult Next(std::optional<int> limit);
    MoveResult Back();
    // The question on line (from 1) of the file, when the display mode asks
    // it; false (nothing moves) otherwise.
    bool GoToLine(int line);

    // The question on display as the mode shows it; nothing when no record is
    // there.
    std::optional<QuestionView> Current() const;
    // The word buttons of the question on display (none in the card modes).
    const WordButtons& Words() const { return buttons; }
    // Word button index picked into answer (the answer box as it stands), or
    // taken back out of it when it was used; the last word completes the
    // answer, which is judged and counted. Nothing when the phase allows no pick.
    std::optional<Picked> PickWord(int index, const QString& answer);
    // Judges a built answer and counts it: whether it was right, or nothing
    // when no question is there to count or the phase allows no verdict.
    std::optional<bool> Judge(const QString& answer);
    // The answer as it was judged (with the harder buttons, with the capital
    // and the ending put back).
    const QString& JudgedAnswer() const { return judgedAnswer; }
    // Turns the card on display: the side it reveals. Nothing when there is
    // no card to turn.
    std::optional<QString> Reveal();
    // Whether the card turned waits for a grade.
    bool AwaitsGrade() const;
    // A revealed card graded: 覚えた (remembered) counts as a right answer,
    // まだ as a wrong one, on the same counters. Nothing when no card waits.
    std::optional<bool> Grade(bool remembered);
    // Takes back the last verdict, when it was given to the question on
    // display and nothing moved since: its counter goes back down. Whether the
    // verdict taken back was right, or nothing when there is none.
    std::optional<bool> Undo();
    // The answer as 元に戻す left it: the judged one without its last word,
    // when the buttons were still as judged; nothing otherwise.
    const std::optional<QString>& RestoredAnswer() const { return restored; }
    // The right answer, shown after a give-up; nothing is counted, and only
    // a showing not yet graded is logged as given up. Nothing when the phase
    // allows no give-up (after a right verdict, or a second time).
    std::optional<QString> GiveUp();
    // Every word button available again; false when there are none.
    bool Clear();
    // Mixes the order of the questions and goes back to the first.
    void Mix();

    // 今日の復習: Next and Back go through queue (table indices) instead of
    // the file; Start, a mix or a load leave it. A question answered wrong,
    // given up or graded まだ comes back after five others (or last), until it
    // is answered right. Shows the first question; false when the queue is empty.
    bool StartReview(std::vector<int> queue);
    void EndReview();
    bool Reviewing() const { return review.has_value(); }
    // The questions of the review not yet gone past, the one on display
    // included.
    int ReviewLeft() const;

    bool Unsaved() const { return m.Unsaved; }
    // The history as it is now was written.
    void Saved();
    // The answers since the last save were dropped at the end of the run.
    void Discarded();
    // Answers of an earlier run came back into the counts: they wait to be saved.
    void Restored();
    // The loaded file's counters were cleared.
    void Cleared();

signals:
    // A move put the question at index (in the table) on display.
    void questionShown(int index);
    // A question was answered, graded, given up, or its verdict taken back:
    // the one value the log, the schedule and the views take it from.
    void answered(const StudyEvent& event);
    // Something happened to the whole file (saved, mixed, cleared, dropped).
    void fileEvent(const StudyEvent& event);
    // The table was read, dropped, mixed, cleared or restored: everything
    // may differ.
    void tableReset();
    // A question file was read into the table.
    void loaded();
    // 今日の復習 began, moved or ended.
    void reviewChanged();

private:
    void Shown(MoveResult result);
    // Another question, or the same anew: no verdict to take back, no grade given.
    void ForgetShowing();
    void BuildWords();
    void BuildHardWords();
    // Raises the record on display's counter for a verdict, and says so.
    bool Count(bool correct, LogKind kind);
    StudyEvent EventOf(LogKind kind, int index) const;
    void FileEvent(LogKind kind);
    // The question on display goes back into today's review a few questions on.
    void Requeue();
    // Nothing on display: 開始 is next in a mode that waits for it.
    Phase Empty() const;

    // The last verdict, while it can still be taken back.
    struct Counted
    {
        int index = 0;
        bool correct = false;
        bool raised = false; // false when the counter was at its limit already
        Phase before = Phase::Asking;
    };

    Module1& m;
    Phase phase = Phase::Idle;
    std::optional<Counted> last;
    // The showing gave the schedule a grade (a verdict or a give-up).
    bool graded = false;
    WordButtons buttons;
    QString judgedAnswer;
    QString builtAnswer; // as the buttons built it
    std::optional<QString> restored;
    bool hardWords = false;
    bool listening = false;
    // The words the loaded file always writes with a capital, once asked for.
    std::optional<QSet<QString>> capitalised;
    QElapsedTimer shown; // since the question on display was shown
    struct Review
    {
        std::vector<int> queue;
        size_t at = 0;
    };
    std::optional<Review> review;
    // Where this showing put its question back into the review, while an
    // undo can take that back.
    std::optional<size_t> requeued;
};
