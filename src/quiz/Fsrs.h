#pragma once

#include "quiz/FsrsModel.h"

#include <array>

// The FSRS-6 memory model as published by the open-spaced-repetition project:
// a question's memory is its stability S (the days after which it is recalled
// with 90 % likelihood) and its difficulty D (1 to 10); each review, graded
// Again or Good, moves both. Functions of the parameters in force.
namespace Fsrs {

inline constexpr std::array<double, 21> Weights{
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
inline constexpr double DesiredRetention = 0.9;
inline constexpr int MaximumInterval = 36500;
// The bounds of stability, in days.
inline constexpr double MinimumStability = 0.001;
inline constexpr double MaximumStability = 36500;

// The four grades of the model; this program gives Again and Good.
enum class Grade
{
    Again = 1,
    Hard = 2,
    Good = 3,
    Easy = 4,
};

struct Memory
{
    double stability = 0;
    double difficulty = 0;
};

// The parameters and the desired retention in force for the whole program
// (the schedule is read on the log's thread with them): the defaults, or
// those fitted to the learner and chosen. Each is a value of its own, never
// changed once in force, so a reader holds it whole.
struct InForce
{
    explicit InForce(const std::array<double, 21>& weights = Weights,
                     double desiredRetention = DesiredRetention, bool fittedWeights = false)
        : model(weights), retention(desiredRetention), fitted(fittedWeights),
          scale(Model::IntervalScale(model, retention))
    {}

    // The weights (model.w) with their constant parts, worked out once.
    Model::Weights<double> model;
    double retention;
    bool fitted; // the weights were fitted to the learner
    // The interval's part of the retention (Model::IntervalScale).
    double scale;
};
const InForce& Current();
// Puts weights and retention in force (weights nullptr: the defaults).
void Use(const std::array<double, 21>* weights, double retention);
// The bounds of the desired retention a learner may choose.
inline constexpr double LowestRetention = 0.70;
inline constexpr double HighestRetention = 0.97;

// The likelihood of recall after days since the last review.
double Retrievability(double days, double stability);
// The memory after the first review.
Memory First(Grade grade);
// The memory after a review days after the last one; a review on the same
// day (days 0) follows the model's short-term rule.
Memory Next(const Memory& memory, double days, Grade grade);
// The days until the next review: when recall is expected to fall to the
// desired retention, rounded, between 1 and MaximumInterval.
int Interval(double stability);
// The same for a retention other than the one in force.
int IntervalAt(double stability, double retention);

} // namespace Fsrs
