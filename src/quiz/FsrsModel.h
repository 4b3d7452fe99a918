#pragma once

#include <algorithm>
#include <array>
#include <cmath>

// The FSRS-6 formulas over any number type: plain doubles for the schedule,
// and numbers that carry their derivatives for fitting the parameters to a
// learner's reviews. w holds the 21 parameters; grades are 1 (Again) to 4
// (Easy).
namespace Fsrs::Model {

using std::exp;
using std::log;
using std::pow;

// The 21 parameters, and the parts of the formulas that depend on them
// alone, worked out once: a year's log asks for a million reviews.
template <class T> struct Weights
{
    std::array<T, 21> w;
    T decay;        // the forgetting curve's power: -w20
    T factor;       // R falls to 0.9 after S days
    T easy;         // a first Easy's difficulty, which difficulty reverts to
    T expW8;        // the recall's growth
    T sameDayLapse; // the most a lapse keeps of stability

    explicit Weights(const std::array<T, 21>& weights)
        : w(weights), decay(-w[20]), factor(exp(log(0.9) / decay) - 1.0),
          easy(w[4] - exp(w[5] * 3.0) + 1.0), expW8(exp(w[8])), sameDayLapse(exp(w[17] * w[18]))
    {}
    const T& operator[](size_t i) const { return w[i]; }
};

template <class T> T Retrievability(const Weights<T>& w, double days, const T& stability)
{
    return pow(1.0 + w.factor * std::max(days, 0.0) / stability, w.decay);
}

// The part of an interval that depends on the retention alone: a schedule
// asks for it once a review, always at the retention in force.
inline double IntervalScale(const Weights<double>& w, double retention)
{
    return std::pow(retention, 1.0 / w.decay) - 1.0;
}

// The days until recall is expected to fall to the retention of scale
// (IntervalScale), rounded, between 1 and longest.
inline double IntervalAtScale(const Weights<double>& w, double stability, double scale,
                              double longest)
{
    return std::clamp(std::round(stability / w.factor * scale), 1.0, longest);
}

inline double Interval(const Weights<double>& w, double stability, double retention, double longest)
{
    return IntervalAtScale(w, stability, IntervalScale(w, retention), longest);
}

// The difficulty of a first review, unclamped: the mean that difficulty
// reverts to is that of a first Easy.
template <class T> T InitialDifficulty(const Weights<T>& w, double grade)
{
    return w[4] - exp(w[5] * (grade - 1.0)) + 1.0;
}

template <class T> T ClampDifficulty(const T& d)
{
    return d < 1.0 ? T(1.0) : (d > 10.0 ? T(10.0) : d);
}

template <class T> T NextDifficulty(const Weights<T>& w, const T& d, double grade)
{
    const T delta = w[6] * -(grade - 3.0);
    // Linear damping: the nearer 10, the smaller the step.
    const T damped = d + delta * (10.0 - d) / 9.0;
    return ClampDifficulty(w[7] * w.easy + (1.0 - w[7]) * damped);
}

template <class T>
T RecallStability(const Weights<T>& w, const T& s, const T& d, const T& r, double grade)
{
    T factor = w.expW8 * (11.0 - d) * pow(s, -w[9]) * (exp(w[10] * (1.0 - r)) - 1.0);
    if (grade == 2.0)
        factor = factor * w[15];
    if (grade == 4.0)
        factor = factor * w[16];
    return s * (factor + 1.0);
}

template <class T> T ForgetStability(const Weights<T>& w, const T& s, const T& d, const T& r)
{
    const T longTerm =
        w[11] * pow(d, -w[12]) * (pow(s + 1.0, w[13]) - 1.0) * exp(w[14] * (1.0 - r));
    // Forgetting never leaves a memory more stable than a same-day lapse would.
    const T sameDay = s / w.sameDayLapse;
    return longTerm < sameDay ? longTerm : sameDay;
}

// A review on the day of the last one: the short-term rule of w17 to w19. A
// recall never leaves the memory less stable than it was.
template <class T> T SameDayStability(const Weights<T>& w, const T& s, double grade)
{
    T increase = exp(w[17] * (grade - 3.0 + w[18])) * pow(s, -w[19]);
    if (grade >= 3.0 && increase < 1.0)
        increase = T(1.0);
    return s * increase;
}

// Stability within the published bounds, in days.
template <class T> T BoundStability(const T& s, double low, double high)
{
    return s < low ? T(low) : (s > high ? T(high) : s);
}

} // namespace Fsrs::Model
