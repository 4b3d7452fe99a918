#include "answer/Shuffle.h"

#include "store/TextCompare.h"

#include <QDateTime>
#include <algorithm>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

namespace {

// The shuffle of the question order may run beside the window's own, so the
// generator is behind a lock.
struct Generator
{
    std::mutex lock;
    std::mt19937_64 engine;

    Generator()
    {
        std::random_device device;
        const auto clock = static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
        std::seed_seq seeds{device(),
                            device(),
                            device(),
                            device(),
                            static_cast<std::uint32_t>(clock),
                            static_cast<std::uint32_t>(clock >> 32)};
        engine.seed(seeds);
    }
};

Generator& TheGenerator()
{
    static Generator generator;
    return generator;
}

// The caption a word button shows, in the form in which answers compare.
QString FoldedCaption(const QString& word)
{
    qsizetype i = 0;
    while (i < word.size() && TextIndexOfChar(word, QLatin1Char(' '), i) == i)
        ++i;
    return FoldForCompare(word.mid(i));
}

} // namespace

void SeedShuffle(std::uint64_t seed)
{
    Generator& g = TheGenerator();
    const std::lock_guard<std::mutex> hold(g.lock);
    g.engine.seed(seed);
}

void ShuffleUniform(int count, const std::function<void(int, int)>& swap)
{
    if (count < 2)
        return;
    Generator& g = TheGenerator();
    const std::lock_guard<std::mutex> hold(g.lock);
    for (int i = count; i >= 2; --i) {
        const int j = std::uniform_int_distribution<int>(1, i)(g.engine);
        if (j != i)
            swap(i, j);
    }
}

void ShuffleStrings(int count, QStringList& list)
{
    count = std::min(count, static_cast<int>(list.size()) - 1);
    ShuffleUniform(count, [&](int a, int b) { list.swapItemsAt(a, b); });
}

void ShuffleQuestions(int count, QuestionList& table)
{
    count = std::min(count, static_cast<int>(table.size()) - 1);
    ShuffleUniform(count, [&](int a, int b) {
        std::swap(table[static_cast<size_t>(a)], table[static_cast<size_t>(b)]);
    });
}

void ShuffleWords(QStringList& words)
{
    const int n = static_cast<int>(words.size()) - 1;
    if (n < 2)
        return;
    // Each word carries its caption along, so the order drawn can be read.
    std::vector<std::pair<QString, QString>> entries;
    entries.reserve(static_cast<size_t>(n));
    QStringList answer;
    for (int i = 1; i <= n; ++i) {
        entries.emplace_back(FoldedCaption(words[i]), words[i]);
        answer << entries.back().first;
    }
    if (std::all_of(answer.cbegin(), answer.cend(),
                    [&](const QString& caption) { return caption == answer.front(); })) {
        ShuffleStrings(n, words);
        return;
    }
    // Drawing again until the captions no longer read as the sentence keeps the
    // orders allowed equally likely; at least half of all orders are allowed.
    const auto readsAsAnswer = [&] {
        for (int i = 0; i < n; ++i) {
            if (entries[static_cast<size_t>(i)].first != answer[i])
                return false;
        }
        return true;
    };
    do {
        ShuffleUniform(n, [&](int a, int b) {
            std::swap(entries[static_cast<size_t>(a - 1)], entries[static_cast<size_t>(b - 1)]);
        });
    } while (readsAsAnswer());
    for (int i = 1; i <= n; ++i)
        words[i] = entries[static_cast<size_t>(i - 1)].second;
}

int RandomBelow(int n)
{
    if (n <= 1)
        return 0;
    Generator& g = TheGenerator();
    const std::lock_guard<std::mutex> hold(g.lock);
    return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(g.engine));
}
