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

} // namespace

WordDiff DiffWords(const QString& answer, const QString& right)
{
    WordDiff diff{SplitAtBlanks(answer), SplitAtBlanks(right)};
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
