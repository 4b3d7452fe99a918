#include "quiz/ReviewHistories.h"

#include "quiz/ModeRules.h"

void ReviewHistories::Add(const LogEvent& e, int day)
{
    // Events of the whole file name no question.
    if (e.textId == 0 && e.text.isEmpty())
        return;
    // The two directions are two questions to the model.
    // A question is its text, or the id the log keeps its text under.
    const QString key = QString::number(static_cast<int>(DirectionOf(e.mode))) + QLatin1Char(' ') +
                        (e.textId != 0 ? QString::number(e.textId) : QLatin1Char('"') + e.text);
    switch (e.kind) {
    case LogKind::Right:
    case LogKind::Remembered:
        byQuestion[key].push_back({day, 3});
        break;
    case LogKind::Wrong:
    case LogKind::NotYet:
    case LogKind::GiveUp:
        byQuestion[key].push_back({day, 1});
        break;
    case LogKind::Undo:
        if (auto found = byQuestion.find(key); found != byQuestion.end() && !found->empty())
            found->pop_back();
        break;
    default:
        break;
    }
}

std::vector<Fsrs::History> ReviewHistories::Take()
{
    std::vector<Fsrs::History> all;
    all.reserve(static_cast<size_t>(byQuestion.size()));
    for (auto& h : byQuestion) {
        if (!h.empty())
            all.push_back(std::move(h));
    }
    byQuestion.clear();
    return all;
}
