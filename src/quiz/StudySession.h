#pragma once

#include "quiz/Module1.h"
#include "quiz/Selection.h"
#include "store/StudyLog.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

// What the window shows of the question on display, by the rules of the
// operation mode in force.
struct QuestionView
{
    QString question;         // the question label: Japanese, or English
    QString english;          // the right answer
    bool wordButtons = false; // the English comes as buttons to put in order
};

// The study flow over the loaded question file: the Start, Next and Back
// moves, going to a line, judging and giving up, mixing the order, and whether
// answers wait to be saved. The window asks it what to do and shows what it
// says; what changed comes back as signals, which the status bar and the
// progress window listen to. QtCore only: tests drive it without a window.
class StudySession : public QObject
{
    Q_OBJECT

public:
    explicit StudySession(Module1& state, QObject* parent = nullptr);

    Module1& State() { return m; }
    const Module1& State() const { return m; }
    std::optional<ModeRules> Rules() const { return RulesFor(m.Settings.OperationMode); }

    // Takes a question file that was read (or found missing) into the state;
    // a refused one changes nothing.
    LoadOutcome Take(PreparedQuestions&& prepared);
    // Forgets the question table: nothing was read in its place.
    void Drop();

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
    // Judges a word-button answer and counts it: whether it was right, or
    // nothing when no question is there to count.
    std::optional<bool> Judge(const QString& answer);
    // A card graded after its reveal: 覚えた (remembered) counts as a right
    // answer, まだ as a wrong one, on the same counters. Nothing when no
    // question is there to count.
    std::optional<bool> Grade(bool remembered);
    // Takes back the last verdict, when it was given to the question on
    // display and nothing moved since: its counter goes back down. Whether the
    // verdict taken back was right, or nothing when there is none.
    std::optional<bool> Undo();
    // The right answer, shown after a give-up; nothing is counted, and only
    // a showing not yet graded is logged as given up.
    std::optional<QString> GiveUp();
    // Mixes the order of the questions and goes back to the first.
    void Mix();

    // 今日の復習: Next and Back go through queue (table indices) instead of
    // the file; Start, a mix or a load leave it. Shows the first question;
    // false when the queue is empty.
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
    // The answer to the question at index was judged.
    void verdict(int index, bool correct);
    // The counters of the record at index changed.
    void recordChanged(int index);
    // The table was read, dropped, mixed or cleared: everything may differ.
    void tableReset();
    // A question file was read into the table.
    void loaded();
    // 今日の復習 began, moved or ended.
    void reviewChanged();
    // Something the study log keeps happened to the record at index (0: to
    // the whole file).
    void logged(LogKind kind, int index);

private:
    void Shown(MoveResult result);
    // Another question, or the same anew: no verdict to take back, no grade given.
    void ForgetShowing();
    // Raises the record on display's counter for a verdict, and says so.
    bool Count(bool correct, LogKind kind);

    // The last verdict, while it can still be taken back.
    struct Counted
    {
        int index = 0;
        bool correct = false;
        bool raised = false; // false when the counter was at its limit already
    };

    Module1& m;
    std::optional<Counted> last;
    // The question on display once its showing gave the schedule a grade (a
    // verdict or a give-up).
    std::optional<int> graded;
    struct Review
    {
        std::vector<int> queue;
        size_t at = 0;
    };
    std::optional<Review> review;
};
