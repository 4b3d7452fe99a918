// The learning rows of the benchmark: the fit of the memory model to 10,000
// and 100,000 reviews, a learner unlike the average studied for 90 days with
// the default parameters and with those fitted to their first reviews, and
// a month of the default learner with mistakes asked again the same day.
#include "learning.h"

#include "quiz/Fsrs.h"
#include "quiz/FsrsFit.h"
#include "quiz/FsrsModel.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using Fsrs::History;
using Fsrs::Parameters;

// Weaker first memories, recall that gains more from each review, a steeper
// forgetting curve: a learner the defaults do not fit.
Parameters Unusual()
{
    Parameters w = Fsrs::Weights;
    w[0] = 0.1;
    w[1] = 0.6;
    w[2] = 1.2;
    w[3] = 4.0;
    w[8] = 2.3;
    w[20] = 0.5;
    return w;
}

double Recall(const Parameters& w, const History& h, int day)
{
    return Fsrs::Model::Retrievability(Fsrs::Model::Weights<double>(w), day - h.back().day,
                                       Fsrs::MemoryAfter(h, w).stability);
}

int Interval(const Parameters& w, const History& h)
{
    return int(Fsrs::Model::Interval(Fsrs::Model::Weights<double>(w),
                                     Fsrs::MemoryAfter(h, w).stability, Fsrs::DesiredRetention,
                                     Fsrs::MaximumInterval));
}

struct Studied
{
    std::vector<History> histories;
    int reviews = 0; // answers to questions due (first showings and re-asks not counted)
    int remembered = 0;
    int answers = 0; // every answer, re-asks included
};

// days of study of a learner whose memory is truth, scheduled by scheduler:
// each day the questions due, then newPerDay new ones; a mistake is asked
// again the same day until it is answered right.
Studied Study(const Parameters& truth, const Parameters& scheduler, int days, int newPerDay,
              unsigned seed, Studied from = {})
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> chance(0, 1);
    Studied s = std::move(from);
    const int start = s.histories.empty() ? 0 : s.histories.back().back().day + 1;
    for (int day = start; day < start + days; ++day) {
        for (History& h : s.histories) {
            if (h.back().day + Interval(scheduler, h) > day)
                continue;
            const bool ok = chance(random) < Recall(truth, h, day);
            h.push_back({day, ok ? 3 : 1});
            ++s.reviews;
            ++s.answers;
            s.remembered += ok ? 1 : 0;
            if (!ok) {
                // Asked again after a few others: just seen, remembered.
                h.push_back({day, 3});
                ++s.answers;
            }
        }
        for (int k = 0; k < newPerDay; ++k) {
            const bool ok = chance(random) < 0.5;
            s.histories.push_back({{day, ok ? 3 : 1}});
            ++s.answers;
            if (!ok) {
                s.histories.back().push_back({day, 3});
                ++s.answers;
            }
        }
    }
    return s;
}

std::vector<History> Simulated(const Parameters& w, int reviews, unsigned seed)
{
    Studied s;
    int day = 0;
    while (s.answers < reviews) {
        s = Study(w, w, 1, 100, seed + unsigned(day), std::move(s));
        ++day;
    }
    return s.histories;
}

} // namespace

void LearningRows(int runs)
{
    for (const int n : {10000, 100000}) {
        const std::vector<History> log = Simulated(Unusual(), n, 3);
        std::vector<double> ms;
        int items = 0;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            const auto fit = Fsrs::Fit(log);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            items = fit ? fit->items : 0;
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-34s %8d %10.3f %10.3f %7.2fx\n", "fit of the memory model", n,
                    ms[ms.size() / 2], 30000.0, ms[ms.size() / 2] / 30000.0);
        std::printf("  (%d items)\n", items);
    }

    // An unusual learner: their first 30 days scheduled by the defaults, then
    // 90 days by the defaults or by the parameters fitted to those 30 days.
    const Parameters truth = Unusual();
    const Studied first = Study(truth, Fsrs::Weights, 30, 20, 17);
    const auto fit = Fsrs::Fit(first.histories);
    std::printf("simulated 90 days of a learner unlike the average (after 30 days, %d reviews):\n",
                Fsrs::CountItems(first.histories));
    for (const bool fitted : {false, true}) {
        if (fitted && !fit) {
            std::printf("  fitted: too few reviews\n");
            continue;
        }
        Studied start = first;
        start.reviews = start.remembered = start.answers = 0;
        const Studied after =
            Study(truth, fitted ? fit->weights : Fsrs::Weights, 90, 20, 29, std::move(start));
        std::printf("  %-8s reviews a day %.1f, answers a day %.1f, remembered %.1f %%\n",
                    fitted ? "fitted" : "defaults", after.reviews / 90.0, after.answers / 90.0,
                    after.reviews ? 100.0 * after.remembered / after.reviews : 0.0);
    }

    // The default learner for a month, as the month row, now with each
    // mistake asked again the same day.
    const Studied month = Study(Fsrs::Weights, Fsrs::Weights, 30, 20, 7);
    std::printf("simulated month with mistakes asked again: reviews a day %.1f, "
                "answers a day %.1f, remembered %.1f %%\n",
                month.reviews / 30.0, month.answers / 30.0,
                month.reviews ? 100.0 * month.remembered / month.reviews : 0.0);
}
