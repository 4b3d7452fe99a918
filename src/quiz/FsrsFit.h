#pragma once

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Fitting FSRS-6's 21 parameters to one learner's own reviews, by the
// published training method: the log loss of the predicted recall over
// every review that came a day or more after the one before (a question's
// first review sets its memory and is no item; reviews on the same day move
// the memory by the short-term rule and are no items either), minimised from
// the default parameters with Adam, each parameter clamped to its published
// bounds after every step, and pulled towards its default the less data
// there is.
namespace Fsrs {

using Parameters = std::array<double, 21>;

// A review of one question in one direction: its day and grade (1 Again,
// 3 Good).
struct Review
{
    int day = 0;
    int grade = 3;
};
// One question's reviews in one direction, in order.
using History = std::vector<Review>;

// The memory a history leaves under w (its first review sets it; nothing
// for an empty one).
struct FitMemory
{
    double stability = 0;
    double difficulty = 0;
};
FitMemory MemoryAfter(const History& history, const Parameters& w);

// A fit needs this many items (reviews a day or more after the last).
inline constexpr int MinimumItems = 400;

// The published bounds of parameter i.
std::pair<double, double> Bounds(int i);
// The items of histories: reviews a day or more after the one before.
int CountItems(const std::vector<History>& histories);
// The mean log loss of w's predicted recall over the items; with gradient,
// its derivative by each parameter as well.
double LogLoss(const std::vector<History>& histories, const Parameters& w,
               Parameters* gradient = nullptr);
// How far predicted recall lies from the recall seen: items in bins of
// predicted recall, the root of the mean squared difference between the
// bins' mean prediction and the share remembered, weighted by items.
double CalibrationRmse(const std::vector<History>& histories, const Parameters& w);

// How many times a question with memory m, last reviewed on lastDay, falls
// due from today to days later under w and retention, remembered each time.
int ReviewsWithin(const FitMemory& m, int lastDay, const Parameters& w, double retention, int today,
                  int days);
// How many reviews a day, on average over the next days from today, the
// histories' questions would ask under w and retention.
double ReviewsPerDay(const std::vector<History>& histories, const Parameters& w, double retention,
                     int today, int days = 30);

struct FitResult
{
    Parameters weights{};
    double loss = 0;
    int items = 0;
};
// Fits the parameters, starting from the defaults; progress(permille) is
// called along the way and stops the fit when it returns false. Nothing when
// stopped or when there are fewer than MinimumItems items.
std::optional<FitResult> Fit(const std::vector<History>& histories,
                             const std::function<bool(int)>& progress = {});

} // namespace Fsrs
