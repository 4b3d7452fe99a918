#include "answer/WordPick.h"

#include "store/TextCompare.h"

#include <algorithm>

namespace {

QString WithoutLeadingBlanks(const QString& word)
{
    qsizetype i = 0;
    while (i < word.size() && TextIndexOfChar(word, QLatin1Char(' '), i) == i)
        ++i;
    return word.mid(i);
}

// Letters in the form in which they compare; curly quotes are taken as the
// straight ones a keyboard types.
QString Fold(const QString& text)
{
    QString s = FoldForCompare(text);
    for (QChar& c : s) {
        switch (c.unicode()) {
        case 0x2018:
        case 0x2019:
        case 0x201B:
            c = QLatin1Char('\'');
            break;
        case 0x201C:
        case 0x201D:
        case 0x201F:
            c = QLatin1Char('"');
            break;
        default:
            break;
        }
    }
    return s;
}

// What may be left out when typing a word. Marks and the halves of a
// surrogate pair go with the letters they belong to.
bool IsPunctuation(QChar c)
{
    return !c.isLetterOrNumber() && !c.isMark() && !c.isSurrogate();
}

} // namespace

void WordPicker::SetWords(const QStringList& words, const QStringList& sentence)
{
    folded = QStringList{QString()};
    opensSentence.assign(1, false);
    place.assign(1, 0);
    std::vector<bool> placed(static_cast<size_t>(sentence.size()), false);
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString bare = WithoutLeadingBlanks(words[i]);
        folded << Fold(bare);
        opensSentence.push_back(bare.size() == words[i].size());
        // A word that stands twice takes its places in turn.
        // A word the sentence lacks (an extra word) comes after every word it has.
        int at = static_cast<int>(sentence.size() + i);
        for (qsizetype k = 1; k < sentence.size(); ++k) {
            if (!placed[static_cast<size_t>(k)] && sentence[k] == words[i]) {
                placed[static_cast<size_t>(k)] = true;
                at = static_cast<int>(k);
                break;
            }
        }
        place.push_back(at);
    }
    inAnswer.assign(static_cast<size_t>(folded.size()), false);
    order.clear();
    MoveOn();
}

void WordPicker::SetUsed(int index, bool isUsed)
{
    if (index < 1 || index >= static_cast<int>(inAnswer.size()))
        return;
    if (inAnswer[static_cast<size_t>(index)] == isUsed)
        return;
    inAnswer[static_cast<size_t>(index)] = isUsed;
    std::erase(order, index);
    if (isUsed)
        order.push_back(index);
    // The answer changed under the letters typed; they no longer describe it.
    MoveOn();
}

WordPicker::Fit WordPicker::FitOf(int index, const QString& letters) const
{
    const QString& word = folded[index];
    qsizetype i = 0;
    for (const QChar c : letters) {
        // A letter typed matches where it stands first; the punctuation before
        // it that was not typed is passed over.
        while (i < word.size() && word[i] != c && IsPunctuation(word[i]))
            ++i;
        if (i == word.size() || word[i] != c)
            return Fit::None;
        ++i;
    }
    for (; i < word.size(); ++i) {
        if (!IsPunctuation(word[i]))
            return Fit::Start;
    }
    return Fit::Whole;
}

std::vector<int> WordPicker::Unused(const QString& letters) const
{
    std::vector<int> out;
    if (letters.isEmpty())
        return out;
    for (qsizetype i = 1; i < folded.size(); ++i) {
        if (!inAnswer[static_cast<size_t>(i)] && FitOf(static_cast<int>(i), letters) != Fit::None)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

bool WordPicker::ReadAlike(const std::vector<int>& indices) const
{
    return !indices.empty() && std::all_of(indices.begin(), indices.end(), [&](int i) {
        return folded[i] == folded[indices.front()];
    });
}

bool WordPicker::CoversUnused(const std::vector<int>& indices) const
{
    return static_cast<size_t>(std::count(inAnswer.begin() + 1, inAnswer.end(), false)) ==
           indices.size();
}

std::vector<int> WordPicker::Candidates() const
{
    return held > 0 ? Unused(Fold(Held())) : std::vector<int>{};
}

int WordPicker::Placed(int index) const
{
    // Of words that read the same, the sentence's first word (the one without
    // a blank before it) is the one that opens the answer, and the others
    // follow it: typed as written, the sentence comes out as written.
    const bool opening = order.empty();
    if (opensSentence[static_cast<size_t>(index)] == opening)
        return index;
    for (qsizetype i = 1; i < folded.size(); ++i) {
        const auto k = static_cast<size_t>(i);
        if (!inAnswer[k] && folded[i] == folded[index] && opensSentence[k] == opening)
            return static_cast<int>(i);
    }
    return index;
}

void WordPicker::Choose(int index, Result& r)
{
    index = Placed(index);
    inAnswer[static_cast<size_t>(index)] = true;
    order.push_back(index);
    r.choose.push_back(index);
    // The letters typed so far are the new current word's.
    current = index;
    held = 0;
}

void WordPicker::MoveOn()
{
    current = 0;
    typed.clear();
    held = 0;
}

int WordPicker::WholeCandidate() const
{
    if (held == 0)
        return 0;
    const QString letters = Fold(Held());
    int whole = 0;
    for (const int i : Unused(letters)) {
        // A word typed to the letter wins over one whose punctuation was left out.
        if (folded[i] == letters)
            return i;
        if (whole == 0 && FitOf(i, letters) == Fit::Whole)
            whole = i;
    }
    return whole;
}

bool WordPicker::HeldGoToCurrent(bool bySpace) const
{
    if (held == 0)
        return true;
    // Space after a whole word ends that word; a letter is more likely the
    // first of the next word's name.
    if (bySpace && FitOf(current, Fold(typed)) == Fit::Whole)
        return true;
    // Held letters that begin several words go to the next word when a
    // letter follows (initials: the sentence's first of them is taken); Space
    // leaves them with the current word.
    if (!bySpace && !Unused(Fold(Held())).empty())
        return false;
    return !ReadAlike(Unused(Fold(Held()))) && WholeCandidate() == 0;
}

bool WordPicker::Fresh(QChar letter, Result& r)
{
    const QString letters = typed + letter;
    const std::vector<int> candidates = Unused(Fold(letters));
    if (!candidates.empty()) {
        typed = letters;
        held = letters.size();
        if (ReadAlike(candidates))
            Choose(candidates.front(), r);
        return true;
    }
    // No candidate goes on with the letter: one that the letters before it
    // make whole is chosen, or else the one of the words they begin that the
    // sentence has first, and the letter begins the next word. So a letter
    // is never lost when two words share their first letters.
    int chosen = WholeCandidate();
    if (chosen == 0 && !typed.isEmpty()) {
        for (const int i : Unused(Fold(typed))) {
            if (chosen == 0 || place[static_cast<size_t>(i)] < place[static_cast<size_t>(chosen)])
                chosen = i;
        }
    }
    if (chosen == 0)
        return false;
    Choose(chosen, r);
    MoveOn();
    return Fresh(letter, r);
}

bool WordPicker::Letter(QChar letter, Result& r)
{
    if (current == 0)
        return Fresh(letter, r);
    const QString start = Held() + letter;
    const std::vector<int> starts = Unused(Fold(start));
    if (FitOf(current, Fold(typed + letter)) != Fit::None) {
        typed += letter;
        held = starts.empty() ? 0 : held + 1;
        // Nothing else can come next: choosing it now gives the same answer.
        if (!starts.empty() && ReadAlike(starts) && CoversUnused(starts)) {
            MoveOn();
            typed = start;
            Choose(starts.front(), r);
        }
        return true;
    }
    // The current word ends here. Held letters that begin the next word are
    // typed again after it, as if the current word had been left before them.
    const QString again = starts.empty() && HeldGoToCurrent(false) ? QString() : Held();
    MoveOn();
    for (const QChar c : again) {
        if (!Letter(c, r))
            return false;
    }
    return Letter(letter, r);
}

void WordPicker::SpaceOn(Result& r)
{
    if (current == 0) {
        // Letters that name no word whole stay typed, and Space chooses nothing.
        if (const int whole = WholeCandidate()) {
            Choose(whole, r);
            MoveOn();
        }
        return;
    }
    if (HeldGoToCurrent(true)) {
        MoveOn();
        return;
    }
    // The held letters begin the next word; each time round fewer are held.
    const QString again = Held();
    MoveOn();
    for (const QChar c : again)
        Letter(c, r);
    SpaceOn(r);
}

WordPicker::Result WordPicker::Finish(Result r) const
{
    r.candidates = Candidates();
    return r;
}

WordPicker::Result WordPicker::Type(QChar letter)
{
    if (TextIndexOfChar(QString(letter), QLatin1Char(' '), 0) == 0 || letter.isSpace())
        return Space();
    WordPicker next = *this;
    Result r;
    if (!next.Letter(letter, r))
        return Finish(Result{});
    *this = std::move(next);
    r.used = true;
    return Finish(r);
}

WordPicker::Result WordPicker::Space()
{
    Result r;
    if (typed.isEmpty())
        return Finish(r);
    r.used = true;
    SpaceOn(r);
    return Finish(r);
}

WordPicker::Result WordPicker::Backspace()
{
    Result r;
    if (!typed.isEmpty()) {
        r.used = true;
        typed.chop(1);
        if (held > 0) {
            --held;
        } else if (typed.isEmpty()) {
            // The letters that chose the current word are all gone.
            r.takeBack = current;
            inAnswer[static_cast<size_t>(current)] = false;
            std::erase(order, current);
            current = 0;
        }
    } else if (!order.empty()) {
        r.used = true;
        r.takeBack = order.back();
        inAnswer[static_cast<size_t>(r.takeBack)] = false;
        order.pop_back();
    }
    return Finish(r);
}

WordPicker::Result WordPicker::Escape()
{
    Result r;
    r.used = !typed.isEmpty();
    MoveOn();
    return Finish(r);
}
