#include "quiz/Fsrs.h"

#include "quiz/FsrsModel.h"

#include <algorithm>
#include <cmath>

namespace Fsrs {
namespace {

const auto& w = Weights;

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

double Retrievability(double days, double stability)
{
    if (stability <= 0)
        return 0;
    return Model::Retrievability(w, days, stability);
}

Memory First(Grade grade)
{
    return {Bounded(w[static_cast<int>(grade) - 1]),
            Model::ClampDifficulty(Model::InitialDifficulty(w, G(grade)))};
}

Memory Next(const Memory& memory, double days, Grade grade)
{
    Memory next;
    if (days < 1) {
        next.stability = Bounded(Model::SameDayStability(w, memory.stability, G(grade)));
    } else {
        const double r = Retrievability(days, memory.stability);
        next.stability = Bounded(
            grade == Grade::Again
                ? Model::ForgetStability(w, memory.stability, memory.difficulty, r)
                : Model::RecallStability(w, memory.stability, memory.difficulty, r, G(grade)));
    }
    next.difficulty = Model::NextDifficulty(w, memory.difficulty, G(grade));
    return next;
}

int Interval(double stability)
{
    const double days = stability / Model::Factor(w) *
                        (std::pow(DesiredRetention, 1.0 / Model::Decay(w)) - 1.0);
    return static_cast<int>(std::clamp(std::round(days), 1.0, double(MaximumInterval)));
}

} // namespace Fsrs
