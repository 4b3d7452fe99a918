/*
 * Loads and saves the memory model's weights and desired retention in a QSettings store, and
 * passes them to Fsrs::Use. The weights are stored as one space-separated string. Reading it back
 * needs exactly 21 numbers, each within Fsrs::Bounds; otherwise nullptr is passed and the defaults
 * apply.
 */
#include "ui/MemoryModel.h"

#include "quiz/Fsrs.h"

#include <QSettings>
#include <QStringList>

namespace {
const QString WeightsKey = QStringLiteral("Memory/Weights");
const QString RetentionKey = QStringLiteral("Memory/Retention");
} // namespace

void ApplyStoredModel(QSettings& store)
{
    bool ok = false;
    double retention = store.value(RetentionKey, Fsrs::DesiredRetention).toDouble(&ok);
    if (!ok)
        retention = Fsrs::DesiredRetention;
    // Weights written by hand or cut short are not used: the defaults hold.
    const QStringList kept = store.value(WeightsKey).toString().split(QLatin1Char(' '));
    Fsrs::Parameters w{};
    // A missing key reads as an empty string, which splits into one empty element, so the size
    // check fails and the defaults are used.
    bool whole = kept.size() == 21;
    for (int i = 0; whole && i < 21; ++i) {
        w[size_t(i)] = kept[i].toDouble(&ok);
        const auto [low, high] = Fsrs::Bounds(i);
        whole = ok && w[size_t(i)] >= low && w[size_t(i)] <= high;
    }
    Fsrs::Use(whole ? &w : nullptr, retention);
}

void KeepModel(QSettings& store, const Fsrs::Parameters* weights, double retention)
{
    if (weights) {
        QStringList numbers;
        for (double x : *weights)
            numbers << QString::number(x, 'g', 17);
        store.setValue(WeightsKey, numbers.join(QLatin1Char(' ')));
    } else {
        store.remove(WeightsKey);
    }
    store.setValue(RetentionKey, retention);
    Fsrs::Use(weights, retention);
}
