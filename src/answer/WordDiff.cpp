#include "answer/WordDiff.h"

#include "store/TextCompare.h"

#include <QStringList>

namespace {

std::vector<DiffWord> SplitAtBlanks(const QString& text)
{
    std::vector<DiffWord> words;
    qsizetype from = 0;
    while (from <= text.size()) {
        qsizetype blank = TextIndexOfChar(text, QLatin1Char(' '), from);
        if (blank < 0)
            blank = text.size();
        if (blank > from)
            words.push_back({text.mid(from, blank - from), false});
        from = blank + 1;
    }
    return words;
}

// A word button puts its blank before its word, and the sentence's first word
// has none: picked out of order, words run together ("talkDon't"). A run that
// is the sentence's words end to end is shown as those words again.
std::vector<DiffWord> SeparateRunTogether(const std::vector<DiffWord>& answer,
                                          const std::vector<DiffWord>& right)
{
    QStringList known;
    for (const DiffWord& w : right)
        known << w.text;
    std::vector<DiffWord> out;
    for (const DiffWord& w : answer) {
        const QString& t = w.text;
        const qsizetype n = t.size();
        // from[k]: where the last word of a split of t's first k characters
        // begins, or -1 when they cannot be split into the sentence's words.
        std::vector<qsizetype> from(static_cast<size_t>(n) + 1, -1);
        from[0] = 0;
        for (qsizetype end = 1; end <= n; ++end) {
            for (const QString& k : known) {
                const qsizetype begin = end - k.size();
                if (begin >= 0 && from[static_cast<size_t>(begin)] >= 0 &&
                    QStringView(t).sliced(begin, k.size()) == k) {
                    from[static_cast<size_t>(end)] = begin;
                    break;
                }
            }
        }
        if (known.contains(t) || from[static_cast<size_t>(n)] < 0) {
            out.push_back(w);
            continue;
        }
        std::vector<DiffWord> parts;
        for (qsizetype end = n; end > 0; end = from[static_cast<size_t>(end)])
            parts.push_back(
                {t.sliced(from[static_cast<size_t>(end)], end - from[static_cast<size_t>(end)]),
                 false});
        out.insert(out.end(), parts.rbegin(), parts.rend());
    }
    return out;
}

} // namespace

WordDiff DiffWords(const QString& answer, const QString& right)
{
    WordDiff diff{SplitAtBlanks(answer), SplitAtBlanks(right)};
    diff.answer = SeparateRunTogether(diff.answer, diff.right);
    const size_t n = diff.answer.size();
    const size_t m = diff.right.size();
    QStringList a;
    QStringList b;
    for (const DiffWord& w : diff.answer)
        a << FoldForCompare(w.text);
    for (const DiffWord& w : diff.right)
        b << FoldForCompare(w.text);
    // common[i][j]: the longest common run of the answer's words from i and the
    // right words from j.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            common[i][j] = a[static_cast<qsizetype>(i)] == b[static_cast<qsizetype>(j)]
                               ? common[i + 1][j + 1] + 1
                               : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    size_t i = 0;
    size_t j = 0;
    while (i < n && j < m) {
        if (a[static_cast<qsizetype>(i)] == b[static_cast<qsizetype>(j)]) {
            ++i;
            ++j;
        } else if (common[i + 1][j] >= common[i][j + 1]) {
            diff.answer[i++].differs = true;
        } else {
            diff.right[j++].differs = true;
        }
    }
    for (; i < n; ++i)
        diff.answer[i].differs = true;
    for (; j < m; ++j)
        diff.right[j].differs = true;
    return diff;
}

QString DiffHtml(const std::vector<DiffWord>& words)
{
    QStringList parts;
    for (const DiffWord& w : words) {
        const QString text = w.text.toHtmlEscaped();
        parts << (w.differs ? QStringLiteral("<b><u>%1</u></b>").arg(text) : text);
    }
    return parts.join(QLatin1Char(' '));
}
