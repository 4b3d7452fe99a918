#include "quiz/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace Fsrs {
namespace {

const auto& w = Weights;
const double Decay = -w[20];
const double Factor = std::pow(0.9, 1.0 / Decay) - 1.0;

double Clamp(double d)
{
    return std::clamp(d, 1.0, 10.0);
}

// Stability stays within the model's published bounds, in days: repeated
// lapses on one day would otherwise drive it towards nothing.
double Bounded(double stability)
{
    return std::clamp(stability, MinimumStability, MaximumStability);
}

double G(Grade grade)
{
    return static_cast<double>(grade);
}

// The difficulty of a first review, unclamped: the mean that difficulty
// reverts to is that of a first Easy, below 1 as it stands.
double InitialDifficulty(Grade grade)
{
    return w[4] - std::exp(w[5] * (G(grade) - 1.0)) + 1.0;
}

// Parts of the formulas that depend on the weights alone, worked out once: a
// year's log asks for a million reviews.
const double EasyDifficulty = InitialDifficulty(Grade::Easy);
const double ExpW8 = std::exp(w[8]);
const double SameDayLapse = std::exp(w[17] * w[18]);
const double IntervalPower = std::pow(DesiredRetention, 1.0 / Decay) - 1.0;

double NextDifficulty(double d, Grade grade)
{
    const double delta = -w[6] * (G(grade) - 3.0);
    // Linear damping: the nearer 10, the smaller the step.
    const double damped = d + delta * (10.0 - d) / 9.0;
    return Clamp(w[7] * EasyDifficulty + (1.0 - w[7]) * damped);
}

double RecallStability(const Memory& m, double r, Grade grade)
{
    const double hard = grade == Grade::Hard ? w[15] : 1.0;
    const double easy = grade == Grade::Easy ? w[16] : 1.0;
    return m.stability * (ExpW8 * (11.0 - m.difficulty) * std::pow(m.stability, -w[9]) *
                              (std::exp(w[10] * (1.0 - r)) - 1.0) * hard * easy +
                          1.0);
}

double ForgetStability(const Memory& m, double r)
{
    const double longTerm = w[11] * std::pow(m.difficulty, -w[12]) *
                            (std::pow(m.stability + 1.0, w[13]) - 1.0) *
                            std::exp(w[14] * (1.0 - r));
    // Forgetting never leaves a memory more stable than a same-day lapse would.
    return std::min(longTerm, m.stability / SameDayLapse);
}

// A review on the day of the last one: the short-term rule of w17 to w19. A
// recall never leaves the memory less stable than it was.
double SameDayStability(double stability, Grade grade)
{
    double increase = std::exp(w[17] * (G(grade) - 3.0 + w[18])) * std::pow(stability, -w[19]);
    if (grade == Grade::Good || grade == Grade::Easy)
        increase = std::max(increase, 1.0);
    return stability * increase;
}

} // namespace

double Retrievability(double days, double stability)
{
    if (stability <= 0)
        return 0;
    return std::pow(1.0 + Factor * std::max(days, 0.0) / stability, Decay);
}

Memory First(Grade grade)
{
    return {Bounded(w[static_cast<int>(grade) - 1]), Clamp(InitialDifficulty(grade))};
}

Memory Next(const Memory& memory, double days, Grade grade)
{
    const double r = Retrievability(days, memory.stability);
    Memory next;
    if (days < 1)
        next.stability = Bounded(SameDayStability(memory.stability, grade));
    else
        next.stability = Bounded(grade == Grade::Again ? ForgetStability(memory, r)
                                                       : RecallStability(memory, r, grade));
    next.difficulty = NextDifficulty(memory.difficulty, grade);
    return next;
}

int Interval(double stability)
{
    const double days = stability / Factor * IntervalPower;
    return static_cast<int>(std::clamp(std::round(days), 1.0, double(MaximumInterval)));
}

} // namespace Fsrs
