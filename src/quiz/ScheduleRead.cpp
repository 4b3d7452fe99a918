/*
 * Replays a file's study log into two ReviewSchedules, one per direction, naming each text id 1,
 * 2, ... as the texts first appear. Event applies each log event under its name. Text ties each
 * name to the file line holding that text, found through a hash-sorted index of the lines, or to a
 * number past the question count. Take renames the schedules to those lines and gives them the
 * lines that share a text. Context, Keep and Resume let a scan save the built state and later go
 * on from it while the model, day start and time zone are unchanged.
 */
#include "quiz/ScheduleRead.h"

#include "quiz/ModeRules.h"

#include <QDataStream>
#include <QIODevice>
#include <QTimeZone>
#include <algorithm>
#include <limits>
#include <memory>

ScheduleRead::ScheduleRead(TextLines fileLines, int questionCount)
    : lines(std::move(fileLines)), count(std::clamp(questionCount, 0, lines.Count()))
{}

// names is indexed by text id and doubles as it grows, so its size follows the largest id. Ids
// 500, 12, 500 give names 1, 2, 1.
int ScheduleRead::NameOf(qint64 textId)
{
    // Named 1, 2, ... as the texts come: a small key for a text of any id.
    const size_t id = static_cast<size_t>(std::max<qint64>(textId, 0));
    if (id >= names.size())
        names.resize(std::max(id + 1, names.size() * 2), 0);
    int& name = names[id];
    if (name == 0)
        name = ++named;
    return name;
}

void ScheduleRead::Event(const LogEvent& e)
{
    built[static_cast<size_t>(DirectionOf(e.mode))].Apply(NameOf(e.textId), e.kind, days.Day(e.at),
                                                          e.correct, e.wrong);
}

// Holds the model's weights, the target retention, the day start and the system time zone, so a
// change to any of them makes Resume refuse kept state.
QByteArray ScheduleRead::Context()
{
    QByteArray context;
    QDataStream out(&context, QIODevice::WriteOnly);
    // The layout's own number: a change to it makes every kept state unread.
    out << quint32(1);
    const Fsrs::InForce& now = Fsrs::Current();
    for (const double w : now.model.w)
        out << w;
    out << now.retention << qint32(DayStart()) << QTimeZone::systemTimeZoneId();
    return context;
}

// Builds the reverse map from name to id (index 0 unused) and writes the context the read began
// with, then both schedules under the ids.
bool ScheduleRead::Keep(QIODevice& bytes) const
{
    // A model put in force is never changed, only replaced.
    if (&Fsrs::Current() != model || DayStart() != dayStart)
        return false;
    std::vector<qint64> ids(static_cast<size_t>(named) + 1, 0);
    for (size_t id = 0; id < names.size(); ++id) {
        if (names[id] != 0)
            ids[static_cast<size_t>(names[id])] = static_cast<qint64>(id);
    }
    QDataStream out(&bytes);
    out << context;
    for (const ReviewSchedule& s : built)
        s.Write(out, [&ids](int name) { return ids[static_cast<size_t>(name)]; });
    return out.status() == QDataStream::Ok;
}

std::optional<std::vector<qint64>> ScheduleRead::Resume(QIODevice& bytes)
{
    QDataStream in(&bytes);
    QByteArray kept;
    in >> kept;
    // A different or unreadable context leaves the read untouched.
    if (in.status() != QDataStream::Ok || kept != context)
        return std::nullopt;
    std::vector<qint64> ids;
    // Ids out of the int range or 0 and below become key 0, which ReviewSchedule::Read takes as
    // corrupt. Only ids named for the first time are collected, in the order named.
    auto keyOf = [this, &ids](qint64 id) {
        if (id <= 0 || id > std::numeric_limits<int>::max())
            return 0;
        const int before = named;
        const int name = NameOf(id);
        if (name > before)
            ids.push_back(id);
        return name;
    };
    for (ReviewSchedule& s : built) {
        if (!s.Read(in, keyOf)) {
            // A failed schedule clears every name, so the scan starts over.
            built = {};
            names = {};
            named = 0;
            return std::nullopt;
        }
    }
    return ids;
}

void ScheduleRead::Text(qint64 id, QStringView text)
{
    // The index of lines is built on the first text.
    Index();
    if (id <= 0 || static_cast<size_t>(id) >= names.size() || names[static_cast<size_t>(id)] == 0)
        return;
    const size_t name = static_cast<size_t>(names[static_cast<size_t>(id)]);
    if (questions.size() <= name)
        questions.resize(static_cast<size_t>(named) + 1, 0);
    const int line = LineOf(text);
    // A text no longer in the file gets a number past the question count: count 200 gives 201,
    // 202, and so on.
    questions[name] = line > 0 ? line : count + ++gone;
}

std::array<ReviewSchedule, 2> ScheduleRead::Take()
{
    Index();
    questions.resize(static_cast<size_t>(named) + 1, 0);
    // Names are no longer needed once each maps to a question.
    names = {};
    // A text the log names but does not hold (it cannot, but a log is a
    // file anyone can edit) is a question of its own.
    for (size_t name = 1; name < questions.size(); ++name) {
        if (questions[name] == 0)
            questions[name] = count + ++gone;
    }
    // Lines of one text share the first one's state, as the log's events
    // of that text do.
    QHash<int, int> sameAs;
    for (size_t i = 0; i < byHash.size(); ++i) {
        for (size_t j = i; j-- > 0 && byHash[j].first == byHash[i].first;) {
            if (lines[byHash[j].second] == lines[byHash[i].second]) {
                sameAs.insert(byHash[i].second, LineOf(lines[byHash[i].second]));
                break;
            }
        }
    }
    for (ReviewSchedule& s : built) {
        s.Rename([this](int name) { return questions[static_cast<size_t>(name)]; });
        s.ShareLines(sameAs);
    }
    return std::move(built);
}

void ScheduleRead::Index()
{
    // Indexes only once.
    if (std::exchange(indexed, true))
        return;
    byHash.reserve(static_cast<size_t>(count));
    for (int line = 1; line <= count; ++line) {
        // Empty lines are left out, so no text matches them.
        if (!lines[line].isEmpty())
            byHash.push_back({qHash(lines[line]), line});
    }
    std::sort(byHash.begin(), byHash.end());
}

int ScheduleRead::LineOf(QStringView text) const
{
    auto at = std::lower_bound(byHash.begin(), byHash.end(), std::pair{qHash(text), 0});
    for (; at != byHash.end() && at->first == qHash(text); ++at) {
        if (lines[at->second] == text)
            return at->second;
    }
    return 0;
}

void ReadSchedules(StudyLog& log, const QString& file, const TextLines& lines, int count,
                   QObject* context, std::function<void(std::array<ReviewSchedule, 2>)> done)
{
    // The shared pointer copied into every callback keeps the reader alive until the done callback
    // hands over Take's result.
    auto read = std::make_shared<ScheduleRead>(lines, count);
    ScanCheckpoint checkpoint;
    checkpoint.resume = [read](QIODevice& bytes) { return read->Resume(bytes); };
    checkpoint.keep = [read](QIODevice& bytes) { return read->Keep(bytes); };
    log.Scan(
        file, [read](const LogEvent& e) { read->Event(e); },
        [read](qint64 id, const QString& text) { read->Text(id, text); }, context,
        [read, done = std::move(done)] { done(read->Take()); }, std::move(checkpoint));
}
