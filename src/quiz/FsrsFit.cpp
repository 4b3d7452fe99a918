/*
 * Fits the 21 FSRS weights to a learner's review histories and measures any set of weights.
 * LogLoss replays each history and averages the log loss of every review made a day or more after
 * the one before. Given a gradient array, it runs the same replay on Dual numbers, which yields
 * the derivatives in the same pass. Fit runs Adam over shuffled batches for five epochs, with a
 * cosine step size and a pull toward the defaults, and clamps each weight into Bounds.
 * MemoryAfter, CalibrationRmse and ReviewsPerDay replay with plain doubles.
 */
#include "quiz/FsrsFit.h"

#include "quiz/Fsrs.h"
#include "quiz/FsrsModel.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace {

// A number that carries its derivative by each of the 21 parameters: the
// loss computed with these gives its gradient in the same pass.
struct Dual
{
    double v = 0;
    // d[i] is the derivative by weight i.
    std::array<double, 21> d{};

    Dual() = default;
    explicit Dual(double value) : v(value) {}
};

Dual operator+(Dual a, const Dual& b)
{
    a.v += b.v;
    for (size_t i = 0; i < 21; ++i)
        a.d[i] += b.d[i];
    return a;
}
Dual operator-(Dual a, const Dual& b)
{
    a.v -= b.v;
    for (size_t i = 0; i < 21; ++i)
        a.d[i] -= b.d[i];
    return a;
}
Dual operator-(Dual a)
{
    a.v = -a.v;
    for (double& x : a.d)
        x = -x;
    return a;
}
Dual operator*(const Dual& a, const Dual& b)
{
    Dual r(a.v * b.v);
    // Product rule.
    for (size_t i = 0; i < 21; ++i)
        r.d[i] = a.d[i] * b.v + a.v * b.d[i];
    return r;
}
Dual operator/(const Dual& a, const Dual& b)
{
    Dual r(a.v / b.v);
    const double b2 = b.v * b.v;
    // Quotient rule: (a'b − ab')/b².
    for (size_t i = 0; i < 21; ++i)
        r.d[i] = (a.d[i] * b.v - a.v * b.d[i]) / b2;
    return r;
}
// Adding a constant leaves the derivatives as they are.
Dual operator+(const Dual& a, double b)
{
    Dual r = a;
    r.v += b;
    return r;
}
Dual operator+(double a, const Dual& b)
{
    return b + a;
}
Dual operator-(const Dual& a, double b)
{
    return a + -b;
}
Dual operator-(double a, const Dual& b)
{
    return -b + a;
}
Dual operator*(const Dual& a, double b)
{
    Dual r(a.v * b);
    for (size_t i = 0; i < 21; ++i)
        r.d[i] = a.d[i] * b;
    return r;
}
Dual operator/(const Dual& a, double b)
{
    return a * (1.0 / b);
}
Dual operator/(double a, const Dual& b)
{
    return Dual(a) / b;
}
// Comparisons look at the value only, so a clamp picks its branch as it would on plain doubles.
bool operator<(const Dual& a, double b)
{
    return a.v < b;
}
bool operator>(const Dual& a, double b)
{
    return a.v > b;
}
bool operator<(const Dual& a, const Dual& b)
{
    return a.v < b.v;
}
Dual exp(const Dual& a)
{
    const double e = std::exp(a.v);
    Dual r(e);
    for (size_t i = 0; i < 21; ++i)
        r.d[i] = a.d[i] * e;
    return r;
}
Dual log(const Dual& a)
{
    Dual r(std::log(a.v));
    // d log a = a'/a, so a.v must be positive.
    for (size_t i = 0; i < 21; ++i)
        r.d[i] = a.d[i] / a.v;
    return r;
}
Dual pow(const Dual& a, const Dual& b)
{
    // Written through exp and log, so the base must be positive; derivatives by both base and
    // exponent are carried.
    return exp(b * log(a));
}

using Fsrs::History;
using Fsrs::Parameters;

// Predicted recall is kept off 0 and 1, where the log loss has no bound.
constexpr double Edge = 1e-4;

// The loss of the items of one history, and how many there were.
template <class T>
void AddLoss(const History& h, const Fsrs::Model::Weights<T>& w, T& total, int& items)
{
    namespace M = Fsrs::Model;
    using std::log;
    if (h.empty())
        return;
    const double first = h.front().grade;
    // The grade is used as an index: grade 1 takes w[0] and grade 3 takes w[2], so grades must be
    // 1 to 4.
    T s = M::BoundStability(w[static_cast<size_t>(first) - 1], Fsrs::MinimumStability,
                            Fsrs::MaximumStability);
    T d = M::ClampDifficulty(M::InitialDifficulty(w, first));
    for (size_t k = 1; k < h.size(); ++k) {
        const double grade = h[k].grade;
        const int elapsed = h[k].day - h[k - 1].day;
        if (elapsed >= 1) {
            T r = M::Retrievability(w, elapsed, s);
            // A prediction of 0.99995 becomes 0.9999, which keeps log(1 − r) at about −9.21 rather
            // than unbounded.
            if (r < Edge)
                r = T(Edge);
            if (r > 1 - Edge)
                r = T(1 - Edge);
            // A grade above 1 counts as recalled. At r = 0.9, a recall adds 0.105 and a lapse adds
            // 2.303.
            total = total - (grade > 1 ? log(r) : log(1.0 - r));
            ++items;
            s = grade > 1 ? M::RecallStability(w, s, d, r, grade) : M::ForgetStability(w, s, d, r);
        } else {
            // Same-day reviews move stability but are not scored, as CountItems does not count
            // them.
            s = M::SameDayStability(w, s, grade);
        }
        s = M::BoundStability(s, Fsrs::MinimumStability, Fsrs::MaximumStability);
        d = M::NextDifficulty(w, d, grade);
    }
}

// The defaults pull each parameter by its distance, in units of its scale.
double Scale(int i)
{
    // The scale is the default's size with a floor of 0.1: w[7] = 0.001 gives 0.1, and w[3] gives
    // 8.2956.
    return std::max(std::abs(Fsrs::Weights[static_cast<size_t>(i)]), 0.1);
}

// How strongly the defaults pull, against the loss of this many items.
double Pull(int items)
{
    constexpr double Strength = 32;
    // The pull fades as data grows: 3200 items give 0.01.
    return Strength / std::max(items, 1);
}

} // namespace

namespace Fsrs {

std::pair<double, double> Bounds(int i)
{
    static constexpr std::array<std::pair<double, double>, 21> bounds = {{
        {0.001, 100},  {0.001, 100},  {0.001, 100}, {0.001, 100}, {1, 10},      {0.001, 4},
        {0.001, 4},    {0.001, 0.75}, {0, 4.5},     {0, 0.8},     {0.001, 3.5}, {0.001, 5},
        {0.001, 0.25}, {0.001, 0.9},  {0, 4},       {0, 1},       {1, 6},       {0, 2},
        {0, 2},        {0, 0.8},      {0.1, 0.8},
    }};
    // i must be 0 to 20; it is not checked.
    return bounds[static_cast<size_t>(i)];
}

int CountItems(const std::vector<History>& histories)
{
    int n = 0;
    for (const History& h : histories) {
        for (size_t k = 1; k < h.size(); ++k)
            n += h[k].day - h[k - 1].day >= 1 ? 1 : 0;
    }
    return n;
}

double LogLoss(const std::vector<History>& histories, const Parameters& w, Parameters* gradient)
{
    int items = 0;
    // Without a gradient, plain doubles avoid carrying 21 derivatives per number.
    if (!gradient) {
        double total = 0;
        const Model::Weights<double> model(w);
        for (const History& h : histories)
            AddLoss(h, model, total, items);
        return items > 0 ? total / items : 0;
    }
    std::array<Dual, 21> dw;
    for (size_t i = 0; i < 21; ++i) {
        // Seeding d[i] = 1 makes total.d[i] end as the derivative of the summed loss by w[i].
        dw[i] = Dual(w[i]);
        dw[i].d[i] = 1;
    }
    Dual total;
    const Model::Weights<Dual> model(dw);
    for (const History& h : histories)
        AddLoss(h, model, total, items);
    for (size_t i = 0; i < 21; ++i)
        (*gradient)[i] = items > 0 ? total.d[i] / items : 0;
    return items > 0 ? total.v / items : 0;
}

namespace {

// Replays a history under w: its first review sets the memory, each later
// one moves it; item(r, grade) hears each review a day or more after the one
// before, with the recall predicted for it.
template <class Item> FitMemory Replay(const History& h, const Parameters& weights, Item item)
{
    if (h.empty())
        return {};
    const Model::Weights<double> w(weights);
    // This starts as AddLoss does, but r is later passed on without the Edge clamp.
    FitMemory m{Model::BoundStability(w[static_cast<size_t>(h[0].grade) - 1], MinimumStability,
                                      MaximumStability),
                Model::ClampDifficulty(Model::InitialDifficulty(w, h[0].grade))};
    for (size_t k = 1; k < h.size(); ++k) {
        const int elapsed = h[k].day - h[k - 1].day;
        const double grade = h[k].grade;
        if (elapsed >= 1) {
            const double r = Model::Retrievability(w, elapsed, m.stability);
            // The listener hears r before the memory moves.
            item(r, grade);
            m.stability = grade > 1 ? Model::RecallStability(w, m.stability, m.difficulty, r, grade)
                                    : Model::ForgetStability(w, m.stability, m.difficulty, r);
        } else {
            m.stability = Model::SameDayStability(w, m.stability, grade);
        }
        m.stability = Model::BoundStability(m.stability, MinimumStability, MaximumStability);
        m.difficulty = Model::NextDifficulty(w, m.difficulty, grade);
    }
    return m;
}

} // namespace

FitMemory MemoryAfter(const History& h, const Parameters& w)
{
    return Replay(h, w, [](double, double) {});
}

double CalibrationRmse(const std::vector<History>& histories, const Parameters& w)
{
    // Twenty bins of predicted recall.
    std::array<double, 20> predicted{};
    std::array<double, 20> remembered{};
    std::array<int, 20> count{};
    int items = 0;
    for (const History& h : histories) {
        Replay(h, w, [&](double r, double grade) {
            // r·20 is floored and capped at 19, so r = 1 falls in the last bin; r = 0.87 falls in
            // bin 17.
            const size_t bin = std::min<size_t>(19, static_cast<size_t>(r * 20));
            predicted[bin] += r;
            remembered[bin] += grade > 1 ? 1 : 0;
            ++count[bin];
            ++items;
        });
    }
    if (items == 0)
        return 0;
    double sum = 0;
    for (size_t b = 0; b < 20; ++b) {
        if (count[b] == 0)
            continue;
        // Ten items with a predicted sum of 8.5 and 7 remembered give 0.15, which adds 10·0.0225 =
        // 0.225.
        const double diff = (predicted[b] - remembered[b]) / count[b];
        sum += count[b] * diff * diff;
    }
    // The square root of the count-weighted mean of squared gaps, over all items.
    return std::sqrt(sum / items);
}

int ReviewsWithin(const FitMemory& start, int lastDay, const Parameters& weights, double retention,
                  int today, int days)
{
    const Model::Weights<double> w(weights);
    FitMemory m = start;
    int reviews = 0;
    int last = lastDay;
    // Each review when due, remembered: the interval grows as it would.
    while (reviews < days) {
        const double interval = Model::Interval(w, m.stability, retention, MaximumInterval);
        // An overdue question is reviewed today: last 100, interval 5 and today 110 give 110.
        const int due = std::max(last + static_cast<int>(interval), today);
        // Only reviews in [today, today + days) count.
        if (due >= today + days)
            break;
        ++reviews;
        const double r = Model::Retrievability(w, due - last, m.stability);
        // Grade 3.0 is Good: every simulated review is remembered.
        m.stability =
            Model::BoundStability(Model::RecallStability(w, m.stability, m.difficulty, r, 3.0),
                                  MinimumStability, MaximumStability);
        m.difficulty = Model::NextDifficulty(w, m.difficulty, 3.0);
        last = due;
    }
    return reviews;
}

double ReviewsPerDay(const std::vector<History>& histories, const Parameters& w, double retention,
                     int today, int days)
{
    int reviews = 0;
    for (const History& h : histories) {
        if (!h.empty())
            reviews += ReviewsWithin(MemoryAfter(h, w), h.back().day, w, retention, today, days);
    }
    // Zero days gives 0 rather than dividing by it.
    return days > 0 ? double(reviews) / days : 0;
}

std::optional<FitResult> Fit(const std::vector<History>& histories,
                             const std::function<bool(int)>& progress)
{
    const int items = CountItems(histories);
    // Too few items: no fit, and the caller keeps its weights.
    if (items < MinimumItems)
        return std::nullopt;
    // The fit starts from the defaults; m and v are Adam's first and second moments.
    Parameters w = Weights;
    Parameters m{};
    Parameters v{};
    constexpr double Rate = 0.04;
    constexpr double Beta1 = 0.9;
    constexpr double Beta2 = 0.999;
    constexpr int Epochs = 5;
    // Batches of about 512 items, the histories in a fixed shuffled order.
    std::vector<size_t> order(histories.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // A fixed seed gives the same batches, and so the same weights, for the same histories.
    std::mt19937 shuffle(20260101);
    std::vector<std::vector<History>> batches;
    const double pull = Pull(items);
    int step = 0;
    int steps = 0;
    for (int epoch = 0; epoch < Epochs; ++epoch) {
        std::shuffle(order.begin(), order.end(), shuffle);
        batches.clear();
        std::vector<History> batch;
        int inBatch = 0;
        for (size_t k : order) {
            batch.push_back(histories[k]);
            // A batch closes once it reaches 512 items, so it may pass 512 by one history's items.
            inBatch += CountItems({histories[k]});
            if (inBatch >= 512) {
                batches.push_back(std::move(batch));
                batch.clear();
                inBatch = 0;
            }
        }
        if (!batch.empty())
            batches.push_back(std::move(batch));
        // The total step count is taken from the first epoch's batch count.
        if (steps == 0)
            steps = Epochs * static_cast<int>(batches.size());
        for (const std::vector<History>& b : batches) {
            Parameters g{};
            LogLoss(b, w, &g);
            ++step;
            // Cosine annealing of the step size over the whole fit.
            const double rate =
                Rate * 0.5 * (1 + std::cos(3.141592653589793 * (step - 1) / std::max(steps, 1)));
            for (size_t i = 0; i < 21; ++i) {
                const double grad =
                    g[i] + 2 * pull * (w[i] - Weights[i]) / (Scale(int(i)) * Scale(int(i)));
                m[i] = Beta1 * m[i] + (1 - Beta1) * grad;
                v[i] = Beta2 * v[i] + (1 - Beta2) * grad * grad;
                // Bias correction for the moments starting at zero.
                const double mh = m[i] / (1 - std::pow(Beta1, step));
                const double vh = v[i] / (1 - std::pow(Beta2, step));
                const auto [low, high] = Bounds(int(i));
                w[i] = std::clamp(w[i] - rate * mh / (std::sqrt(vh) + 1e-8), low, high);
            }
            // Progress is given in thousandths, capped at 999 until the end; false from the
            // callback cancels the fit.
            if (progress && !progress(std::min(999, step * 1000 / std::max(steps, 1))))
                return std::nullopt;
        }
    }
    if (progress && !progress(1000))
        return std::nullopt;
    // The loss reported is over all histories, without a gradient.
    return FitResult{w, LogLoss(histories, w), items};
}

} // namespace Fsrs
