#include "quiz/StudySession.h"

#include "answer/Judge.h"
#include "answer/Shuffle.h"
#include "answer/WordSplit.h"
#include "quiz/Clock.h"
#include "store/Questions.h"

#include <array>

namespace {

constexpr size_t PhaseCount = static_cast<size_t>(Phase::ReviewDone) + 1;
constexpr size_t CommandCount = static_cast<size_t>(Command::Review) + 1;

// Which command does anything in which phase. Commands that only report
// (no file, no question) are allowed where nothing is on display, so the
// window can say why.
constexpr std::array<std::array<bool, PhaseCount>, CommandCount> Table = {{
    //            Waiting Idle   Asking Right  Wrong  Reveal Graded GaveUp RevDone
    /* Start    */ {true, true, true, true, true, true, true, true, true},
    /* Next     */ {true, true, true, true, true, true, true, true, true},
    /* Back     */ {true, true, true, true, true, true, true, true, true},
    /* PickWord */ {false, false, true, true, true, false, false, false, false},
    /* Check    */ {false, false, true, false, false, false, false, false, false},
    /* Grade    */ {false, false, false, false, false, true, false, false, false},
    // After a wrong verdict a give-up still shows the answer (and records
    // nothing); after a right one, or a second time, it does nothing.
    /* GiveUp   */ {true, true, true, false, true, false, false, false, false},
    /* Clear    */ {true, true, true, true, true, false, false, false, false},
    /* Undo     */ {false, false, true, true, true, false, false, true, false},
    /* Mix      */ {true, true, true, true, true, true, true, true, true},
    /* GoToLine */ {true, true, true, true, true, true, true, true, true},
    /* Review   */ {true, true, true, true, true, true, true, true, true},
}};

} // namespace

bool Allowed(Phase phase, Command command)
{
    return Table[static_cast<size_t>(command)][static_cast<size_t>(phase)];
}

bool WordButtons::AllUsed() const
{
    for (size_t i = 1; i < used.size(); ++i) {
        if (!used[i])
            return false;
    }
    return Built();
}

bool WordButtons::Complete() const
{
    return hard ? Built() && static_cast<int>(chosen.size()) == hard->needed : AllUsed();
}

StudySession::StudySession(Module1& state, QObject* parent) : QObject(parent), m(state) {}

bool StudySession::Answered() const
{
    return phase == Phase::Right || phase == Phase::Wrong || phase == Phase::Revealed ||
           phase == Phase::GivenUp;
}

Phase StudySession::Empty() const
{
    const auto rules = Rules();
    return rules && !rules->firstQuestionAtOnce ? Phase::Waiting : Phase::Idle;
}

LoadOutcome StudySession::Take(PreparedQuestions&& prepared)
{
    const LoadOutcome outcome = TakeQuestionFile(m, std::move(prepared));
    if (outcome == LoadOutcome::Loaded) {
        EndReview();
        capitalised.reset();
        ForgetShowing();
        phase = Empty();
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
    capitalised.reset();
    ForgetShowing();
    phase = Empty();
    m.HistoryMovedFrom.clear();
    m.StaleHistory = {};
    m.Unsaved = false;
    m.EligibleCount = 0;
    m.CurrentIndex = 1;
    m.CurrentNumber = 1;
    emit tableReset();
}

void StudySession::Reset()
{
    ForgetShowing();
    phase = Empty();
}

void StudySession::ForgetShowing()
{
    requeued.reset();
    last.reset();
    graded = false;
    buttons = {};
    judgedAnswer.clear();
    builtAnswer.clear();
}

void StudySession::BuildWords()
{
    if (hardWords) {
        BuildHardWords();
        return;
    }
    bool hasTab = false;
    QStringList words = SplitWords(m.Current().Text.toString(), &hasTab);
    if (!hasTab)
        return;
    words.prepend(QString());
    buttons.sentence = words;
    ShuffleWords(words);
    buttons.words = words;
    buttons.used.assign(static_cast<size_t>(words.size()), false);
}

void StudySession::BuildHardWords()
{
    const QStringView text = m.Current().Text;
    if (!HasTab(text))
        return;
    if (!capitalised) {
        // The English parts where they lie in the file's text, not copied.
        std::vector<QStringView> english;
        for (int i = 1; i <= m.QuestionLineCount() && m.HoldsRecord(i); ++i) {
            const QStringView line = m.QuestionTable()[static_cast<size_t>(i)].Text;
            english.push_back(line.left(line.indexOf(u'\t')));
        }
        capitalised = AlwaysCapitalised(english);
    }
    // A word of another question of the file, drawn at random.
    const auto extra = [this]() -> QString {
        const int i = 1 + RandomBelow(m.QuestionLineCount());
        if (i == m.CurrentIndex || !m.HoldsRecord(i))
            return {};
        const QStringList words = EnglishPart(m.QuestionTable()[static_cast<size_t>(i)].Text)
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return words.isEmpty() ? QString() : words[RandomBelow(static_cast<int>(words.size()))];
    };
    HardWords hard = MakeHardWords(EnglishPart(text), *capitalised, extra);
    if (hard.needed == 0)
        return;
    buttons.words = hard.words;
    buttons.sentence = hard.sentence;
    buttons.used.assign(static_cast<size_t>(hard.words.size()), false);
    buttons.hard = std::move(hard);
}

void StudySession::Shown(MoveResult result)
{
    ForgetShowing();
    if (result != MoveResult::Found) {
        phase = result == MoveResult::ReviewDone ? Phase::ReviewDone : Empty();
        return;
    }
    phase = Phase::Asking;
    shown.start();
    if (const auto rules = Rules(); rules && rules->wordButtons)
        BuildWords();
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
            m.CurrentIndex = m.QuestionLineCount() + 1;
            Shown(MoveResult::ReviewDone);
            return MoveResult::ReviewDone;
        }
        m.CurrentIndex = review->queue[++review->at];
        Shown(MoveResult::Found);
        emit reviewChanged();
        return MoveResult::Found;
    }
    const MoveResult result = NextMove(m, limit);
    // A move that stopped short (a limit reached) leaves the question on
    // display as it was.
    if (result == MoveResult::Found || result == MoveResult::PastEnd)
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
    if (result == MoveResult::Found)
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
        Shown(MoveResult::Found);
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
    v.heard = Listening() && !Answered();
    return v;
}

bool StudySession::Listening() const
{
    return listening && m.Settings.OperationMode != Operation::PostcardEnglishJapanese;
}

std::optional<Picked> StudySession::PickWord(int index, const QString& answer)
{
    if (!Allows(Command::PickWord) || index < 1 || index >= buttons.words.size())
        return std::nullopt;
    const size_t at = static_cast<size_t>(index);
    const QString& word = buttons.words[index];
    Picked picked{answer, std::nullopt};
    // A judged answer gives words back; it takes no more (an extra word).
    if (!buttons.used[at] && (phase == Phase::Right || phase == Phase::Wrong))
        return std::nullopt;
    if (!buttons.used[at]) {
        picked.answer = answer + word;
        buttons.used[at] = true;
        buttons.chosen.push_back(index);
    } else if (const auto shorter = TakeBackWord(answer, word)) {
        picked.answer = *shorter;
        buttons.used[at] = false;
        std::erase(buttons.chosen, index);
        // A word taken out of a judged answer: it is being built again.
        phase = Phase::Asking;
    }
    if (phase == Phase::Asking && buttons.Complete())
        picked.judged = Judge(picked.answer);
    return picked;
}

std::optional<bool> StudySession::Judge(const QString& answer)
{
    const QuestionRecord* r = m.CurrentRecord();
    if (!r || !Allows(Command::Check))
        return std::nullopt;
    builtAnswer = answer;
    judgedAnswer = buttons.hard ? RestoreAnswer(answer, *buttons.hard) : answer;
    const bool correct = IsCorrectAnswer(judgedAnswer, r->Text);
    Count(correct, correct ? LogKind::Right : LogKind::Wrong);
    phase = correct ? Phase::Right : Phase::Wrong;
    return correct;
}

std::optional<QString> StudySession::Reveal()
{
    const auto rules = Rules();
    if (!rules || !Allows(Command::Check) ||
        (rules->check != CheckStep::RevealEnglish && rules->check != CheckStep::RevealJapanese))
        return std::nullopt;
    phase = Phase::Revealed;
    const QStringView text = m.Current().Text;
    return rules->check == CheckStep::RevealEnglish ? EnglishPart(text) : JapanesePart(text);
}

bool StudySession::AwaitsGrade() const
{
    const auto rules = Rules();
    return phase == Phase::Revealed && rules && rules->graded && m.HoldsRecord(m.CurrentIndex);
}

std::optional<bool> StudySession::Grade(bool remembered)
{
    if (!AwaitsGrade())
        return std::nullopt;
    Count(remembered, remembered ? LogKind::Remembered : LogKind::NotYet);
    phase = Phase::Graded;
    return remembered;
}

StudyEvent StudySession::EventOf(LogKind kind, int index) const
{
    StudyEvent e;
    e.kind = kind;
    e.at = NowMs();
    e.index = index;
    e.mode = m.Settings.OperationMode;
    e.listening = Listening();
    if (index > 0 && m.HoldsRecord(index)) {
        const QuestionRecord& r = m.QuestionTable()[static_cast<size_t>(index)];
        e.line = r.LineNo;
        e.text = r.Text.toString();
        e.correct = e.correctBefore = r.CorrectCount;
        e.wrong = e.wrongBefore = r.WrongCount;
        if (shown.isValid())
            e.seconds = static_cast<double>(shown.elapsed()) / 1000.0;
    }
    return e;
}

bool StudySession::Count(bool correct, LogKind kind)
{
    QuestionRecord* r = m.CurrentRecord();
    StudyEvent e = EventOf(kind, m.CurrentIndex);
    int& counter = correct ? r->CorrectCount : r->WrongCount;
    const int before = counter;
    RaiseCounter(counter);
    last = Counted{m.CurrentIndex, correct, counter != before, phase};
    graded = true;
    m.Unsaved = true;
    e.correct = r->CorrectCount;
    e.wrong = r->WrongCount;
    emit answered(e);
    if (!correct)
        Requeue();
    return correct;
}

void StudySession::Requeue()
{
    if (!review || requeued)
        return;
    // After five others, or last when fewer are left.
    const size_t at = std::min(review->at + 6, review->queue.size());
    review->queue.insert(review->queue.begin() + static_cast<std::ptrdiff_t>(at), m.CurrentIndex);
    requeued = at;
    emit reviewChanged();
}

std::optional<bool> StudySession::Undo()
{
    if (!Allows(Command::Undo) || !last || last->index != m.CurrentIndex ||
        !m.HoldsRecord(last->index))
        return std::nullopt;
    const Counted undone = *last;
    last.reset();
    // The showing's grade is taken back with the verdict: a give-up may grade it anew.
    graded = false;
    phase = Phase::Asking;
    // The buttons go back to before the last word, as they were before it
    // completed the answer.
    restored.reset();
    if (!buttons.chosen.empty() && buttons.Complete()) {
        const int word = buttons.chosen.back();
        buttons.used[static_cast<size_t>(word)] = false;
        buttons.chosen.pop_back();
        restored = TakeBackWord(builtAnswer, buttons.words[word]).value_or(builtAnswer);
    }
    // A give-up took the buttons away: the question is asked afresh.
    if (const auto rules = Rules(); rules && rules->wordButtons && !buttons.Built())
        BuildWords();
    // The verdict put its question back into the review: that goes too.
    if (review && requeued && *requeued < review->queue.size()) {
        review->queue.erase(review->queue.begin() + static_cast<std::ptrdiff_t>(*requeued));
        requeued.reset();
        emit reviewChanged();
    }
    if (undone.raised) {
        QuestionRecord& r = m.QuestionTable()[static_cast<size_t>(undone.index)];
        StudyEvent e = EventOf(LogKind::Undo, undone.index);
        --(undone.correct ? r.CorrectCount : r.WrongCount);
        e.correct = r.CorrectCount;
        e.wrong = r.WrongCount;
        // The lower count is what the next save must write.
        m.Unsaved = true;
        emit answered(e);
    }
    return undone.correct;
}

std::optional<QString> StudySession::GiveUp()
{
    // Nothing on display (no file, or past the last question): nothing to show.
    if (!m.HoldsRecord(m.CurrentIndex) || !Allows(Command::GiveUp))
        return std::nullopt;
    // A showing grades the schedule once: a give-up after its verdict shows
    // the answer and records nothing.
    if (m.HoldsRecord(m.CurrentIndex)) {
        if (!graded) {
            graded = true;
            emit answered(EventOf(LogKind::GiveUp, m.CurrentIndex));
            Requeue();
        }
        phase = Phase::GivenUp;
        buttons = {};
    }
    return EnglishPart(m.Current().Text);
}

bool StudySession::Clear()
{
    if (!Allows(Command::Clear) || !buttons.Built())
        return false;
    buttons.used.assign(buttons.used.size(), false);
    buttons.chosen.clear();
    phase = Phase::Asking;
    return true;
}

void StudySession::Mix()
{
    EndReview();
    ShuffleQuestions(m.QuestionLineCount(), m.QuestionTable());
    m.CurrentIndex = 1;
    m.CurrentNumber = 1;
    ForgetShowing();
    phase = Empty();
    emit tableReset();
    FileEvent(LogKind::Mix);
}

void StudySession::FileEvent(LogKind kind)
{
    emit fileEvent(EventOf(kind, 0));
}

void StudySession::Saved()
{
    m.Unsaved = false;
    FileEvent(LogKind::Save);
}

void StudySession::Discarded()
{
    FileEvent(LogKind::Discard);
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
    FileEvent(LogKind::Clear);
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
