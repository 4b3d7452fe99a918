/*
 * Keeps each question's Fsrs memory in a deque of entries, with a vector mapping each key to its
 * 1-based place in it, so lookups are plain indexing. Review and Apply grade questions and count,
 * per month, the reviews that came when due. Undo reverses only a question's last review,
 * restoring the saved memory or removing an entry that review created. Write and Read carry the
 * entries and monthly totals through a stream, with caller-given id mappings. The free functions
 * seed memories from counters, spread seeded due days, plan and forecast reviews, and count a
 * streak.
 */
#include "quiz/ReviewSchedule.h"

#include <QDate>
#include <algorithm>

// Null for a negative key, a key past places, or a slot holding 0.
ReviewSchedule::Entry* ReviewSchedule::At(int key)
{
    if (key < 0 || static_cast<size_t>(key) >= places.size() ||
        places[static_cast<size_t>(key)] == 0)
        return nullptr;
    return &entries[static_cast<size_t>(places[static_cast<size_t>(key)] - 1)];
}

// Negative keys fold onto 0. Growth is by half the size at least, so keys added one by one resize
// only now and then: size 100 and key 100 give 150.
int& ReviewSchedule::Slot(int key)
{
    const size_t k = static_cast<size_t>(std::max(key, 0));
    if (k >= places.size())
        places.resize(std::max(k + 1, places.size() * 3 / 2), 0);
    return places[k];
}

// The month == 0 test makes the first call compute even when day equals the initial monthDay of 0.
int ReviewSchedule::MonthOf(int day)
{
    // Reviews come in the order of their days: the last month found serves
    // most of them.
    if (day != monthDay || month == 0) {
        const QDate d = QDate::fromJulianDay(day);
        monthDay = day;
        month = d.year() * 100 + d.month();
    }
    return month;
}

// A new entry has no before state, so its undo removes it, and its first review counts in no
// month. An existing entry saves its memory and day first so Undo can restore them.
void ReviewSchedule::Review(int question, Fsrs::Grade grade, int day)
{
    const int key = Key(question);
    Entry* found = At(key);
    if (!found) {
        Entry e;
        e.card.memory = Fsrs::First(grade);
        e.card.lastDay = day;
        e.card.firstDay = day;
        e.card.reviews = 1;
        e.undoable = true;
        e.key = key;
        entries.push_back(e);
        // The slot holds the size after the push, which is the entry's place counted from 1.
        Slot(key) = static_cast<int>(entries.size());
        return;
    }
    Entry& e = *found;
    e.beforeMemory = e.card.memory;
    e.beforeDay = e.card.lastDay;
    e.before = true;
    e.undoable = true;
    // Clamped so a day before the last review is not a negative gap.
    const int elapsed = std::max(0, day - e.card.lastDay);
    // A review that came when the question was due tells the true retention.
    e.month = 0;
    // Counted once the due day is reached: last day 100, interval 5 and day 105 give elapsed 5,
    // which counts.
    if (elapsed >= Fsrs::Interval(e.card.memory.stability)) {
        e.month = MonthOf(day);
        e.right = grade != Fsrs::Grade::Again;
        MonthRetention& m = months[e.month];
        ++m.due;
        m.right += e.right ? 1 : 0;
    }
    e.card.memory = Fsrs::Next(e.card.memory, elapsed, grade);
    e.card.lastDay = day;
    ++e.card.reviews;
}

// Allowed once per review, since undoable is cleared after, so a second undo does nothing.
void ReviewSchedule::Undo(int question)
{
    Entry* found = At(Key(question));
    if (!found || !found->undoable)
        return;
    Entry& e = *found;
    // Takes the review back from the month it was counted in, if any.
    if (e.month != 0) {
        MonthRetention& m = months[e.month];
        --m.due;
        m.right -= e.right ? 1 : 0;
    }
    // The entry came from this review, so it is removed by moving the last entry into its place
    // and repointing that entry's slot. With A, B, C under keys 7, 9, 4, undoing B frees key 9,
    // copies C into place 2, sets key 4 to 2 and pops, leaving A, C.
    if (!e.before) {
        // The last entry takes its place.
        const int slot = Slot(e.key);
        Slot(e.key) = 0;
        if (static_cast<size_t>(slot) != entries.size()) {
            e = entries.back();
            Slot(e.key) = slot;
        }
        entries.pop_back();
        return;
    }
    // A review changes the memory, the day and the count, nothing else.
    e.card.memory = e.beforeMemory;
    e.card.lastDay = e.beforeDay;
    --e.card.reviews;
    e.before = false;
    e.undoable = false;
    e.month = 0;
}

void ReviewSchedule::Apply(int question, LogKind kind, int day, int correct, int wrong)
{
    switch (kind) {
    case LogKind::Right:
    case LogKind::Remembered:
        Review(question, Fsrs::Grade::Good, day);
        break;
    case LogKind::Wrong:
    case LogKind::NotYet:
    case LogKind::GiveUp:
        Review(question, Fsrs::Grade::Again, day);
        break;
    case LogKind::Undo:
        Undo(question);
        break;
    // A seed only starts a question with no entry; it has no before state and is not undoable, so
    // a later Undo leaves it. Its firstDay stays 0, so it never counts as first studied on a real
    // day.
    case LogKind::Seed:
        if (!At(Key(question))) {
            Entry e;
            e.card.memory = SeedMemory(correct, wrong);
            e.card.lastDay = day;
            e.card.reviews = 1;
            e.key = Key(question);
            entries.push_back(e);
            Slot(e.key) = static_cast<int>(entries.size());
        }
        break;
    case LogKind::Clear:
    case LogKind::Mix:
    case LogKind::Save:
    case LogKind::Discard:
        break;
    }
}

// Writes the entry count, then per entry the id, memory, days, review count, before memory and
// day, month and a flag byte (1 before, 2 undoable, 4 right), then the month totals. Read must
// take them in exactly this order. places and sharing are not written.
void ReviewSchedule::Write(QDataStream& out, const std::function<qint64(int)>& idOf) const
{
    out << static_cast<quint32>(entries.size());
    for (const Entry& e : entries) {
        const quint8 flags = (e.before ? 1 : 0) | (e.undoable ? 2 : 0) | (e.right ? 4 : 0);
        out << idOf(e.key) << e.card.memory.stability << e.card.memory.difficulty
            << qint32(e.card.lastDay) << qint32(e.card.firstDay) << qint32(e.card.reviews)
            << e.beforeMemory.stability << e.beforeMemory.difficulty << qint32(e.beforeDay)
            << qint32(e.month) << flags;
    }
    out << static_cast<quint32>(months.size());
    for (const auto& [when, m] : months)
        out << qint32(when) << qint32(m.due) << qint32(m.right);
}

// Starts from an empty schedule. The loop stops at the first stream error.
bool ReviewSchedule::Read(QDataStream& in, const std::function<int(qint64)>& keyOf)
{
    *this = {};
    quint32 count = 0;
    in >> count;
    for (quint32 k = 0; k < count && in.status() == QDataStream::Ok; ++k) {
        Entry e;
        qint64 id = 0;
        qint32 lastDay = 0, firstDay = 0, reviews = 0, beforeDay = 0, monthOf = 0;
        quint8 flags = 0;
        in >> id >> e.card.memory.stability >> e.card.memory.difficulty >> lastDay >> firstDay >>
            reviews >> e.beforeMemory.stability >> e.beforeMemory.difficulty >> beforeDay >>
            monthOf >> flags;
        e.card.lastDay = lastDay;
        e.card.firstDay = firstDay;
        e.card.reviews = reviews;
        e.beforeDay = beforeDay;
        e.month = monthOf;
        e.before = flags & 1;
        e.undoable = flags & 2;
        e.right = flags & 4;
        e.key = keyOf(id);
        // A key of 0 or below, or one already read, marks the stream corrupt. The entry is still
        // pushed, but the reset below discards it with the rest.
        if (e.key <= 0 || At(e.key))
            in.setStatus(QDataStream::ReadCorruptData);
        entries.push_back(e);
        Slot(e.key) = static_cast<int>(entries.size());
    }
    count = 0;
    in >> count;
    for (quint32 k = 0; k < count && in.status() == QDataStream::Ok; ++k) {
        qint32 when = 0, due = 0, right = 0;
        in >> when >> due >> right;
        months[when] = {due, right};
    }
    if (in.status() != QDataStream::Ok) {
        *this = {};
        return false;
    }
    return true;
}

// Same lookup as At, through Key, so a line sharing another's text finds that line's card.
const ReviewCard* ReviewSchedule::Find(int question) const
{
    const int key = Key(question);
    if (key < 0 || static_cast<size_t>(key) >= places.size() ||
        places[static_cast<size_t>(key)] == 0)
        return nullptr;
    return &entries[static_cast<size_t>(places[static_cast<size_t>(key)] - 1)].card;
}

// Replaces the whole mapping; every later lookup goes through it.
void ReviewSchedule::ShareLines(QHash<int, int> sameAs)
{
    sharing = std::move(sameAs);
}

// A linear pass over every entry on each call.
int ReviewSchedule::FirstStudiedOn(int day) const
{
    int n = 0;
    for (const Entry& e : entries)
        n += e.card.firstDay == day ? 1 : 0;
    return n;
}

Fsrs::Grade SeedGrade(int correct, int wrong)
{
    // A tie goes to Again: 2 right and 2 wrong start with Again.
    return correct > wrong ? Fsrs::Grade::Good : Fsrs::Grade::Again;
}

Fsrs::Memory SeedMemory(int correct, int wrong)
{
    // As many Goods, each when due, as right answers outnumber wrong ones (up
    // to three): right twice more than wrong is a memory of about 11 days.
    Fsrs::Memory m = Fsrs::First(SeedGrade(correct, wrong));
    // Runs while k < min(correct - wrong, 3). A difference of 1 adds nothing, 2 adds one Good, 3
    // or more add two. Correct 1 and wrong 3 give -2, so the loop does not run.
    for (int k = 1; k < std::min(correct - wrong, 3); ++k)
        m = Fsrs::Next(m, Fsrs::Interval(m.stability), Fsrs::Grade::Good);
    return m;
}

std::vector<int> SpreadSeeds(const std::vector<int>& intervals, int days)
{
    // The weakest first; question k of n on day 1 + k * days / n, so no day
    // holds more than its share.
    std::vector<size_t> order(intervals.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    // Stable, so equal intervals keep their input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return intervals[a] < intervals[b]; });
    std::vector<int> due(intervals.size());
    const size_t n = intervals.size();
    for (size_t k = 0; k < n; ++k)
        due[order[k]] = 1 + static_cast<int>(k * static_cast<size_t>(days) / n);
    return due;
}

ReviewPlan PlanReview(const QuestionList& table, int count, const ReviewSchedule& schedule,
                      int today, int newPerDay)
{
    struct Due
    {
        double recall;
        int line;
        int index;
    };
    std::vector<Due> due;
    std::vector<std::pair<int, int>> fresh; // line, index
    // Row 0 of the table is not a question; rows run from 1 to count, bounded by the table's last
    // row.
    const int held = std::min(count, static_cast<int>(table.size()) - 1);
    for (int i = 1; i <= held; ++i) {
        const QuestionRecord& r = table[static_cast<size_t>(i)];
        if (r.Length <= 0)
            continue;
        const ReviewCard* card = schedule.Find(r.LineNo);
        if (!card) {
            fresh.push_back({r.LineNo, i});
            continue;
        }
        // Due from the due day on. Overdue questions stay in the plan, sorted by their present
        // recall.
        if (today >= card->DueDay())
            due.push_back(
                {Fsrs::Retrievability(today - card->lastDay, card->memory.stability), r.LineNo, i});
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        // Lines break ties in recall, so equal questions come in file order.
        return a.recall != b.recall ? a.recall < b.recall : a.line < b.line;
    });
    std::sort(fresh.begin(), fresh.end());
    ReviewPlan plan;
    for (const Due& d : due)
        plan.due.push_back(d.index);
    // New questions already started today use up the day's allowance: 10 per day with 4 started
    // leaves 6.
    const int left = std::max(0, newPerDay - schedule.FirstStudiedOn(today));
    for (size_t k = 0; k < fresh.size() && static_cast<int>(k) < left; ++k)
        plan.fresh.push_back(fresh[k].second);
    return plan;
}

int DueOn(const QuestionList& table, int count, const ReviewSchedule& schedule, int day)
{
    int n = 0;
    const int held = std::min(count, static_cast<int>(table.size()) - 1);
    for (int i = 1; i <= held; ++i) {
        const QuestionRecord& r = table[static_cast<size_t>(i)];
        if (r.Length <= 0)
            continue;
        // Same row filter as PlanReview, but only counting.
        if (const ReviewCard* card = schedule.Find(r.LineNo); card && day >= card->DueDay())
            ++n;
    }
    return n;
}

std::vector<int> DueForecast(const QuestionList& table, int count, const ReviewSchedule& schedule,
                             int today, int days)
{
    // A days of 0 or below gives an empty vector and skips the loop.
    std::vector<int> perDay(static_cast<size_t>(std::max(days, 0)), 0);
    const int held = std::min(count, static_cast<int>(table.size()) - 1);
    for (int i = 1; i <= held && days > 0; ++i) {
        const QuestionRecord& r = table[static_cast<size_t>(i)];
        if (r.Length <= 0)
            continue;
        if (const ReviewCard* card = schedule.Find(r.LineNo)) {
            // Overdue cards count on today at index 0; today 100 with due day 103 lands at index
            // 3, and one due at or past days is left out.
            const int at = std::max(card->DueDay(), today) - today;
            if (at < days)
                ++perDay[static_cast<size_t>(at)];
        }
    }
    return perDay;
}

int Streak(const std::vector<std::pair<int, int>>& days, int today)
{
    std::vector<int> studied;
    for (const auto& [day, answers] : days) {
        // Days with no answers or after today are dropped, and duplicates merged below.
        if (answers > 0 && day <= today)
            studied.push_back(day);
    }
    std::sort(studied.begin(), studied.end());
    studied.erase(std::unique(studied.begin(), studied.end()), studied.end());
    // A streak still counts through the morning of a day not yet studied.
    int expected = !studied.empty() && studied.back() == today ? today : today - 1;
    int streak = 0;
    // Walks back from the expected day while the days run on without a gap. Days 97, 98, 99 with
    // today 100 give 3, and 4 once 100 is studied.
    for (auto it = studied.rbegin(); it != studied.rend() && *it == expected; ++it, --expected)
        ++streak;
    return streak;
}
