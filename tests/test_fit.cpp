// Fitting the memory model's parameters to a learner's reviews: the loss and
// its gradient against the published formulas worked by hand, a fit on the
// reviews of a simulated learner, and the fits that must change nothing.
#include "quiz/Fsrs.h"
#include "quiz/FsrsFit.h"

#include <QtTest>
#include <cmath>
#include <random>

namespace {

using Fsrs::History;
using Fsrs::Parameters;

// A learner whose memory follows w: each question first seen on a day of
// the first two months, then reviewed about when it is due (a half to one
// and a half times its stability), remembered as often as w predicts, and
// asked again the same day after half its lapses; reviews up to count.
std::vector<History> Simulate(const Parameters& w, int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> chance(0, 1);
    std::vector<History> histories;
    int reviews = 0;
    const double factor = std::pow(0.9, 1 / -w[20]) - 1;
    while (reviews < count) {
        History h;
        int day = int(chance(random) * 60);
        h.push_back({day, chance(random) < 0.7 ? 3 : 1});
        ++reviews;
        for (int k = 0; k < 12 && reviews < count; ++k) {
            const double s = Fsrs::MemoryAfter(h, w).stability;
            const int interval = int(std::max(1.0, std::round(s * (0.5 + chance(random)))));
            day += interval;
            const double r = std::pow(1 + factor * interval / s, -w[20]);
            const int grade = chance(random) < r ? 3 : 1;
            h.push_back({day, grade});
            ++reviews;
            if (grade == 1 && chance(random) < 0.5 && reviews < count) {
                h.push_back({day, 3});
                ++reviews;
            }
        }
        histories.push_back(std::move(h));
    }
    return histories;
}

// A learner unlike the average: weaker first memories, recall that gains
// more from each review, and a forgetting curve that falls faster once past
// its stability.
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

} // namespace

class TestFit : public QObject
{
    Q_OBJECT

private slots:
    // One question: Good, then Good three days later. Its loss is -ln R with
    // R = (1 + F·3/S)^D, S = w2, D = -w20, F = 0.9^(1/D) - 1, and
    // d(-ln R)/dw2 = D·F·3 / (S² (1 + F·3/S)) by the chain rule; the
    // published defaults give the figures below. Items are reviews a day or
    // more after the one before: same-day reviews and first reviews are none.
    void lossByHand()
    {
        const Parameters& w = Fsrs::Weights;
        const double D = -w[20];
        const double F = std::pow(0.9, 1 / D) - 1;
        const double S = w[2];
        const double base = 1 + F * 3 / S;
        const double R = std::pow(base, D);
        const std::vector<History> log{{{0, 3}, {3, 3}}};
        Parameters g{};
        const double loss = Fsrs::LogLoss(log, w, &g);
        QVERIFY(qAbs(loss - -std::log(R)) < 1e-12);
        QVERIFY(qAbs(R - 0.88095) < 1e-5);
        QVERIFY(qAbs(g[2] - D * F * 3 / (S * S * base)) < 1e-9);
        // No other parameter but the forgetting curve's moves this loss.
        for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
            QCOMPARE(g[size_t(i)], 0.0);
        QVERIFY(g[20] != 0);
        QCOMPARE(Fsrs::CountItems({{{0, 3}, {0, 1}, {0, 3}, {2, 1}, {9, 3}}}), 2);
    }

    // On a log with lapses and same-day reviews, the gradient carried along
    // with the loss agrees with the loss's own change under small steps of
    // each parameter.
    void gradientAgreesWithTheLoss()
    {
        const std::vector<History> log = Simulate(Fsrs::Weights, 300, 3);
        Parameters w = Fsrs::Weights;
        w[20] = 0.2; // away from any bound
        Parameters g{};
        Fsrs::LogLoss(log, w, &g);
        for (size_t i = 0; i < 21; ++i) {
            const double h = 1e-6 * std::max(1.0, std::abs(w[i]));
            Parameters up = w;
            Parameters down = w;
            up[i] += h;
            down[i] -= h;
            const double numeric = (Fsrs::LogLoss(log, up) - Fsrs::LogLoss(log, down)) / (2 * h);
            QVERIFY2(qAbs(numeric - g[i]) < 1e-5 + 1e-3 * qAbs(numeric),
                     qPrintable(QString("w%1: %2 against %3").arg(i).arg(g[i]).arg(numeric)));
        }
    }

    // 20,000 reviews of a learner whose parameters are not the defaults: the
    // fit comes within 2 % of the loss of the true parameters, clearly below
    // the defaults', keeps every parameter within its bounds, and is better
    // calibrated than the defaults.
    void recoversASimulatedLearner()
    {
        const Parameters truth = Unusual();
        const std::vector<History> log = Simulate(truth, 20000, 11);
        const double trueLoss = Fsrs::LogLoss(log, truth);
        const double defaultLoss = Fsrs::LogLoss(log, Fsrs::Weights);
        const auto fit = Fsrs::Fit(log);
        QVERIFY(fit);
        qInfo("loss: true %.4f, defaults %.4f, fitted %.4f; RMSE defaults %.4f, fitted %.4f",
              trueLoss, defaultLoss, fit->loss, Fsrs::CalibrationRmse(log, Fsrs::Weights),
              Fsrs::CalibrationRmse(log, fit->weights));
        QVERIFY(fit->loss <= trueLoss * 1.02);
        QVERIFY(fit->loss < defaultLoss * 0.98);
        QVERIFY(Fsrs::CalibrationRmse(log, fit->weights) <
                Fsrs::CalibrationRmse(log, Fsrs::Weights));
        for (int i = 0; i < 21; ++i) {
            const auto [low, high] = Fsrs::Bounds(i);
            QVERIFY(fit->weights[size_t(i)] >= low && fit->weights[size_t(i)] <= high);
        }
    }

    // Too few reviews, or a fit cancelled along the way: nothing comes back.
    void changesNothing()
    {
        const std::vector<History> small = Simulate(Fsrs::Weights, 300, 5);
        QVERIFY(Fsrs::CountItems(small) < Fsrs::MinimumItems);
        QVERIFY(!Fsrs::Fit(small));
        const std::vector<History> log = Simulate(Unusual(), 5000, 7);
        int calls = 0;
        QVERIFY(!Fsrs::Fit(log, [&](int) { return ++calls < 3; }));
        QCOMPARE(calls, 3);
    }
};

QTEST_GUILESS_MAIN(TestFit)
#include "test_fit.moc"
