#include "answer/HardWords.h"

#include "answer/Shuffle.h"
#include "answer/WordSplit.h"
#include "store/TextCompare.h"

#include <algorithm>

namespace {

// What ends a sentence and goes back on when it is judged.
bool IsEnding(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'。' || c == u'！' || c == u'？';
}

// What may stand around a word that is not part of it.
bool IsAround(QChar c)
{
    return IsEnding(c) || c == u',' || c == u';' || c == u':' || c == u'"' || c == u'\'' ||
           c == u'(' || c == u')' || c.isSpace();
}

QString Bare(QStringView word)
{
    qsizetype from = 0;
    qsizetype to = word.size();
    while (from < to && IsAround(word[from]))
        ++from;
    while (to > from && IsAround(word[to - 1]))
        --to;
    return word.mid(from, to - from).toString();
}

bool StartsUpper(const QString& word)
{
    return !word.isEmpty() && word[0].isUpper();
}

QString LowerFirst(QString word)
{
    if (!word.isEmpty())
        word[0] = word[0].toLower();
    return word;
}

// A word as an extra button shows it: its blanks and the punctuation around
// it off, and lower case unless it is always written with a capital.
QString ExtraWordCaption(const QString& word, const QSet<QString>& capitalised)
{
    const QString bare = Bare(word);
    return capitalised.contains(bare) ? bare : LowerFirst(bare);
}

} // namespace

QSet<QString> AlwaysCapitalised(const std::vector<QStringView>& english)
{
    QSet<QString> names{QStringLiteral("I")};
    for (const QStringView sentence : english) {
        const QList<QStringView> words = sentence.split(u' ', Qt::SkipEmptyParts);
        for (qsizetype k = 1; k < words.size(); ++k) {
            const QString bare = Bare(words[k]);
            // A capital after a sentence's end inside the line starts a
            // sentence; any other is the word's own.
            if (StartsUpper(bare) && !IsEnding(words[k - 1].back()))
                names.insert(bare);
        }
    }
    return names;
}

HardWords MakeHardWords(const QString& english, const QSet<QString>& capitalised,
                        const std::function<QString()>& extra, int extras)
{
    HardWords hard;
    QStringList words = SplitWords(QStringLiteral("%1\t").arg(english));
    if (words.isEmpty())
        return hard;
    // The ending off the last word (with the quotes or bracket that close
    // it), the capital off the first.
    QString& last = words.last();
    const auto closes = [](QChar c) {
        return IsEnding(c) || c == u'"' || c == u'\'' || c == u')' || c == u'”' || c == u'’' ||
               c == u'」';
    };
    qsizetype cut = last.size();
    while (cut > 0 && closes(last[cut - 1]))
        --cut;
    // Only an ending that holds a full stop, ! or ? is taken: a quote alone
    // is part of the word.
    if (std::any_of(last.begin() + cut, last.end(), IsEnding)) {
        hard.ending = last.mid(cut);
        last.truncate(cut);
    }
    if (last.trimmed().isEmpty() && words.size() > 1) {
        words.removeLast();
    }
    QString& first = words.first();
    const QString firstBare = Bare(first);
    if (StartsUpper(first) && !capitalised.contains(firstBare)) {
        first = LowerFirst(first);
        hard.capitalise = true;
    }
    hard.needed = static_cast<int>(words.size());
    QSet<QString> taken;
    for (const QString& w : words)
        taken.insert(FoldForCompare(Bare(w)));
    QStringList added;
    // A word the sentence has would make another right answer; one drawn
    // twice would stand twice.
    for (int tries = 0; added.size() < extras && tries < 50 * extras; ++tries) {
        const QString caption = ExtraWordCaption(extra(), capitalised);
        if (caption.isEmpty() || taken.contains(FoldForCompare(caption)))
            continue;
        taken.insert(FoldForCompare(caption));
        added << QLatin1Char(' ') + caption;
    }
    hard.sentence = QStringList{QString()} + words;
    hard.words = hard.sentence + added;
    ShuffleStrings(static_cast<int>(hard.words.size()) - 1, hard.words);
    return hard;
}

QString RestoreAnswer(const QString& built, const HardWords& hard)
{
    QString answer = built;
    if (hard.capitalise) {
        for (qsizetype i = 0; i < answer.size(); ++i) {
            if (!answer[i].isSpace()) {
                answer[i] = answer[i].toUpper();
                break;
            }
        }
    }
    return answer + hard.ending;
}
