/*
 * Keeps the FSRS parameters in force as an atomic pointer to an InForce value that is never
 * changed, and applies the model's rules with them. Use builds a new value, publishes it and keeps
 * every one it made until the process ends. A reader on another thread that loaded an older
 * pointer therefore never sees that value freed. Each function reads Current() once and works with
 * that one value.
 */
#include "quiz/Fsrs.h"

#include "quiz/FsrsModel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace Fsrs {
namespace {

// The values put in force, kept to the end: a reader on another thread may
// still hold one that was replaced.
std::mutex kept;
std::vector<std::unique_ptr<InForce>>& Kept()
{
    static std::vector<std::unique_ptr<InForce>> all;
    return all;
}
const InForce defaults;
// Starts on the defaults, which are static and never in Kept().
std::atomic<const InForce*> inForce{&defaults};

// Stability stays within the model's published bounds, in days: repeated
// lapses on one day would otherwise drive it towards nothing.
double Bounded(double stability)
{
    return Model::BoundStability(stability, MinimumStability, MaximumStability);
}

double G(Grade grade)
{
    return static_cast<double>(grade);
}

} // namespace

const InForce& Current()
{
    return *inForce.load();
}

void Use(const std::array<double, 21>* weights, double retention)
{
    // Retention is clamped: 0.99 becomes 0.97 and 0.5 becomes 0.70. With no weights given, the
    // defaults are used and marked not fitted.
    auto next = std::make_unique<InForce>(weights ? *weights : Weights,
                                          std::clamp(retention, LowestRetention, HighestRetention),
                                          weights != nullptr);
    const std::lock_guard<std::mutex> hold(kept);
    // Readers never take the mutex; it only guards the growth of Kept(), while the atomic store
    // publishes the new value.
    inForce = next.get();
    Kept().push_back(std::move(next));
}

double Retrievability(double days, double stability)
{
    const auto& w = Current().model;
    // A stability of 0 or less, as a memory never reviewed has, gives no chance of recall.
    if (stability <= 0)
        return 0;
    return Model::Retrievability(w, days, stability);
}

Memory First(Grade grade)
{
    const auto& w = Current().model;
    // The first stability is the weight at grade minus one: Again takes w[0] and Good takes w[2].
    return {Bounded(w[static_cast<int>(grade) - 1]),
            Model::ClampDifficulty(Model::InitialDifficulty(w, G(grade)))};
}

Memory Next(const Memory& memory, double days, Grade grade)
{
    const auto& w = Current().model;
    Memory next;
    // Under a day, the grade only feeds the short-term rule; from a day on, Again chooses the
    // forgetting rule.
    if (days < 1) {
        next.stability = Bounded(Model::SameDayStability(w, memory.stability, G(grade)));
    } else {
        const double r = Retrievability(days, memory.stability);
        next.stability = Bounded(
            grade == Grade::Again
                ? Model::ForgetStability(w, memory.stability, memory.difficulty, r)
                : Model::RecallStability(w, memory.stability, memory.difficulty, r, G(grade)));
    }
    // Difficulty moves by the grade in both branches.
    next.difficulty = Model::NextDifficulty(w, memory.difficulty, G(grade));
    return next;
}

int Interval(double stability)
{
    const InForce& now = Current();
    return static_cast<int>(
        Model::IntervalAtScale(now.model, stability, now.scale, MaximumInterval));
}

int IntervalAt(double stability, double retention)
{
    return static_cast<int>(
        Model::Interval(Current().model, stability, retention, MaximumInterval));
}

} // namespace Fsrs
