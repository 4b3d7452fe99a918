/*
 * Turns the study log's events into one Fsrs::History per question and direction, keyed by the
 * text id times two plus the direction, so text 5 gives keys 10 and 11. Right and Remembered add
 * grade 3; Wrong, NotYet and GiveUp add grade 1; Undo drops the latest review. Take hands back the
 * non-empty histories and empties the collector.
 */
#include "quiz/ReviewHistories.h"

#include "quiz/ModeRules.h"

#include <utility>

void ReviewHistories::Add(const LogEvent& e, int day)
{
    // Events of the whole file name no question.
    if (e.textId <= 0)
        return;
    // The two directions are two questions to the model.
    const qint64 key = e.textId * 2 + static_cast<int>(DirectionOf(e.mode));
    // Makes the question's history only when a kind needs it, so kinds that fall to default add
    // nothing.
    auto history = [&]() -> Fsrs::History& {
        const auto [at, added] = byQuestion.try_emplace(key, static_cast<int>(histories.size()));
        if (added)
            histories.emplace_back();
        return histories[static_cast<size_t>(at->second)];
    };
    switch (e.kind) {
    case LogKind::Right:
    case LogKind::Remembered:
        history().push_back({day, 3});
        break;
    case LogKind::Wrong:
    case LogKind::NotYet:
    case LogKind::GiveUp:
        history().push_back({day, 1});
        break;
    case LogKind::Undo:
        if (Fsrs::History& h = history(); !h.empty())
            h.pop_back();
        break;
    default:
        break;
    }
}

std::vector<Fsrs::History> ReviewHistories::Take()
{
    // An Undo on a question never graded leaves an empty history, dropped here.
    std::erase_if(histories, [](const Fsrs::History& h) { return h.empty(); });
    byQuestion.clear();
    return std::exchange(histories, {});
}
