#include "quiz/StudySession.h"

#include "answer/Judge.h"
#include "answer/Shuffle.h"

StudySession::StudySession(Module1& state, QObject* parent) : QObject(parent), m(state) {}

LoadOutcome StudySession::Take(PreparedQuestions&& prepared)
{
    const LoadOutcome outcome = TakeQuestionFile(m, std::move(prepared));
    if (outcome == LoadOutcome::Loaded) {
        EndReview();
        ForgetShowing();
        emit tableReset();
        emit loaded();
    }
    return outcome;
}

void StudySession::Drop()
{
    EndReview();
    // Without a table the old counters are never saved under another name,
    // and there is nothing to move over.
    m.Questions = QuestionFile::Gone();
    ForgetShowing();
    m.HistoryMovedFrom.clear();
    m.StaleHistory = {};
    m.Unsaved = false;
    m.EligibleCount = 0;
    m.CurrentIndex = 1;
    m.CurrentNumber = 1;
    emit tableReset();
}

void StudySession::ForgetShowing()
{
    last.reset();
    graded.reset();
}

void StudySession::Shown(MoveResult result)
{
    ForgetShowing();
    if (result == MoveResult::Found)
        emit questionShown(m.CurrentIndex);
}

MoveResult StudySession::Start()
{
    EndReview();
    const MoveResult result = StartMove(m);
    Shown(result);
    return result;
}

MoveResult StudySession::Next(std::optional<int> limit)
{
    if (review) {
        if (review->at + 1 >= review->queue.size()) {
            // Past the review's last question, as past the file's last line:
            // nothing is left on display to judge or grade again.
            EndReview();
            ForgetShowing();
            m.CurrentIndex = m.QuestionLineCount() + 1;
            return MoveResult::ReviewDone;
        }
        m.CurrentIndex = review->queue[++review->at];
        Shown(MoveResult::Found);
        emit reviewChanged();
        return MoveResult::Found;
    }
    const MoveResult result = NextMove(m, limit);
    Shown(result);
    return result;
}

MoveResult StudySession::Back()
{
    if (review) {
        if (review->at == 0)
            return MoveResult::AtFirst;
        m.CurrentIndex = review->queue[--review->at];
        Shown(MoveResult::Found);
        emit reviewChanged();
        return MoveResult::Found;
    }
    const MoveResult result = BackMove(m);
    Shown(result);
    return result;
}

bool StudySession::GoToLine(int line)
{
    for (int i = 1; i <= m.QuestionLineCount() && i < static_cast<int>(m.QuestionTable().size());
         ++i) {
        const QuestionRecord& r = m.QuestionTable()[static_cast<size_t>(i)];
        if (r.LineNo != line)
            continue;
        if (!IsEligible(r, m.Settings.DisplayMode))
            return false;
        m.CurrentIndex = i;
        ForgetShowing();
        emit questionShown(i);
        return true;
    }
    return false;
}

std::optional<QuestionView> StudySession::Current() const
{
    if (!m.HoldsRecord(m.CurrentIndex))
        return std::nullopt;
    const QStringView text = m.Current().Text;
    const auto rules = Rules();
    QuestionView v;
    v.english = EnglishPart(text);
    v.question = rules && rules->shown == QuestionSide::English ? v.english : JapanesePart(text);
    v.wordButtons = rules && rules->wordButtons;
    return v;
}

std::optional<bool> StudySession::Judge(const QString& answer)
{
    const QuestionRecord* r = m.CurrentRecord();
    if (!r)
        return std::nullopt;
    const bool correct = IsCorrectAnswer(answer, r->Text);
    return Count(correct, correct ? LogKind::Right : LogKind::Wrong);
}

std::optional<bool> StudySession::Grade(bool remembered)
{
    if (!m.CurrentRecord())
        return std::nullopt;
    return Count(remembered, remembered ? LogKind::Remembered : LogKind::NotYet);
}

bool StudySession::Count(bool correct, LogKind kind)
{
    QuestionRecord* r = m.CurrentRecord();
    int& counter = correct ? r->CorrectCount : r->WrongCount;
    const int before = counter;
    RaiseCounter(counter);
    last = Counted{m.CurrentIndex, correct, counter != before};
    graded = m.CurrentIndex;
    m.Unsaved = true;
    emit verdict(m.CurrentIndex, correct);
    emit recordChanged(m.CurrentIndex);
    emit logged(kind, m.CurrentIndex);
    return correct;
}

std::optional<bool> StudySession::Undo()
{
    if (!last || last->index != m.CurrentIndex || !m.HoldsRecord(last->index))
        return std::nullopt;
    const Counted undone = *last;
    last.reset();
    // The showing's grade is taken back with the verdict: a give-up may grade it anew.
    graded.reset();
    if (undone.raised) {
        QuestionRecord& r = m.QuestionTable()[static_cast<size_t>(undone.index)];
        --(undone.correct ? r.CorrectCount : r.WrongCount);
        // The lower count is what the next save must write.
        m.Unsaved = true;
        emit recordChanged(undone.index);
        emit logged(LogKind::Undo, undone.index);
    }
    return undone.correct;
}

std::optional<QString> StudySession::GiveUp()
{
    if (m.QuestionLineCount() < 1)
        return std::nullopt;
    // A showing grades the schedule once: a give-up after its verdict, or a
    // second one, shows the answer and records nothing.
    if (m.HoldsRecord(m.CurrentIndex) && graded != m.CurrentIndex) {
        graded = m.CurrentIndex;
        emit logged(LogKind::GiveUp, m.CurrentIndex);
    }
    return EnglishPart(m.Current().Text);
}

void StudySession::Mix()
{
    EndReview();
    ShuffleQuestions(m.QuestionLineCount(), m.QuestionTable());
    m.CurrentIndex = 1;
    m.CurrentNumber = 1;
    ForgetShowing();
    emit tableReset();
    emit logged(LogKind::Mix, 0);
}

void StudySession::Saved()
{
    m.Unsaved = false;
    emit logged(LogKind::Save, 0);
}

void StudySession::Discarded()
{
    emit logged(LogKind::Discard, 0);
}

void StudySession::Restored()
{
    m.Unsaved = true;
    // The counts the eligible number was taken from have changed.
    m.EligibleCount =
        CountEligible(m.QuestionTable(), m.QuestionLineCount(), m.Settings.DisplayMode, true);
    last.reset();
    emit tableReset();
}

void StudySession::Cleared()
{
    m.Unsaved = false;
    last.reset();
    emit logged(LogKind::Clear, 0);
    emit tableReset();
}

bool StudySession::StartReview(std::vector<int> queue)
{
    EndReview();
    std::erase_if(queue, [this](int i) { return !m.HoldsRecord(i); });
    if (queue.empty())
        return false;
    review = Review{std::move(queue), 0};
    m.CurrentIndex = review->queue.front();
    Shown(MoveResult::Found);
    emit reviewChanged();
    return true;
}

void StudySession::EndReview()
{
    if (!review)
        return;
    review.reset();
    emit reviewChanged();
}

int StudySession::ReviewLeft() const
{
    return review ? static_cast<int>(review->queue.size() - review->at) : 0;
}
