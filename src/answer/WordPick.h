#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Choosing word buttons by typing: a sentence typed as written, or only the
// first letters of its words, picks the words in the order typed.
//
// Letters are compared as answers are (case, width and kana ignored), against
// each word without its leading blanks. Punctuation in a word (anything but
// letters and digits, such as . , ! ? " ' or the apostrophe of "don't") may be
// typed or left out; a punctuation mark typed matches only where the word has
// one.
//
// - Letters that name one unused word alone choose it, and it becomes the
//   current word. Words that read the same are one choice.
// - Letters that go on with the current word belong to it and choose nothing.
//   Space, or a letter the current word does not go on with, moves on: the
//   letter then starts matching the unused words afresh.
// - While letters could still name several words, one that equals them whole
//   is chosen by Space, or by a letter that none of them goes on with (that
//   letter then starts the next word). Without such a word, Space leaves them
//   typed, and a letter that none of them goes on with chooses the one of
//   them the sentence has first (initials typed in order come out right) and
//   starts the next word: no letter is lost.
// - Letters that could both go on with the current word and begin an unused
//   word are held until a later key tells which: a letter that only one of the
//   two goes on with settles them that way. A letter that neither goes on
//   with gives them to the next word (typed initials); Space gives them to
//   the word they name alone or equal whole, if there is one, and else to
//   the current word, which keeps them when they make it whole. Letters given to the next
//   word count as typed after moving on. When they name the last unused word
//   (or words that read the same) it is chosen at once: nothing else can come
//   next, so the answer is the same.
// - A letter that fits nothing is refused, and nothing changes.
// - Backspace takes back one letter; the last letter of the current word takes
//   the word back with it. With no letters typed it takes back the word
//   chosen last, by typing or by a click.
// - Escape forgets the letters typed; the current word stays chosen.
class WordPicker
{
public:
    // What a key did; the caller applies it to the buttons and the answer.
    struct Result
    {
        // false: the key did nothing here (a refused letter, or Space, Backspace
        // or Escape with nothing to act on), and it may do its usual work.
        bool used = false;
        std::vector<int> choose;     // the words to choose now, in this order
        int takeBack = 0;            // the word to take back now, or 0
        std::vector<int> candidates; // the unused words the letters typed may name: underline these
    };

    // words[i] for i from 1 is button i's word; none is used. sentence, when
    // given, is the same words in the sentence's order: where typed initials
    // leave several words possible, the one the sentence has first is taken.
    void SetWords(const QStringList& words, const QStringList& sentence = {});
    // The caller's news that a word went into the answer or came out of it, as
    // by a click. A change the picker made itself is already known and changes
    // nothing; any other forgets the letters typed.
    void SetUsed(int index, bool used);

    // The letters typed for the current word, held ones included, for a label.
    const QString& Typed() const { return typed; }
    // The candidates for the letters typed as they stand.
    std::vector<int> Candidates() const;

    Result Type(QChar letter); // a blank is taken as Space
    Result Space();
    Result Backspace();
    Result Escape();
    // The word that went into the answer last, or 0.
    int LastChosen() const { return order.empty() ? 0 : order.back(); }

private:
    enum class Fit
    {
        None,  // the letters are not the start of the word
        Start, // they are its start
        Whole, // they are the whole word, punctuation aside
    };
    Fit FitOf(int index, const QString& letters) const;
    std::vector<int> Unused(const QString& letters) const;
    bool ReadAlike(const std::vector<int>& indices) const;
    bool CoversUnused(const std::vector<int>& indices) const;
    QString Held() const { return typed.right(held); }

    int WholeCandidate() const;
    bool HeldGoToCurrent(bool bySpace) const;
    bool Letter(QChar letter, Result& r);
    bool Fresh(QChar letter, Result& r);
    void SpaceOn(Result& r);
    int Placed(int index) const;
    void Choose(int index, Result& r);
    void MoveOn();
    Result Finish(Result r) const;

    QStringList folded{QString()}; // each word without its leading blanks, folded
    std::vector<bool> inAnswer{false};
    std::vector<bool> opensSentence{false}; // the word has no blank before it
    std::vector<int> place{0};              // the word's place in the sentence
    std::vector<int> order;                 // the words in the answer, in the order chosen
    int current = 0;                        // the word the letters typed belong to, or 0
    QString typed;
    // The last so many letters of typed are not settled yet: with no current
    // word, all of them (they may name several words); with one, those that
    // could also start an unused word.
    qsizetype held = 0;
};
