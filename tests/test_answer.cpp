// The shuffles, picking word buttons by typing, and the words an answer gets
// wrong.
#include "answer/HardWords.h"
#include "answer/Judge.h"
#include "answer/Shuffle.h"
#include "answer/WordDiff.h"
#include "answer/WordPick.h"
#include "store/TextCompare.h"

#include <QHash>
#include <QSet>
#include <QtTest>

namespace {

// A button's caption as answers compare it.
QString Caption(QString word)
{
    while (!word.isEmpty() && (word[0] == QLatin1Char(' ') || word[0] == QChar(0x3000)))
        word.remove(0, 1);
    // Folding happens only after the blanks are gone, so a caption depends only on the word's own
    // characters as FoldForCompare sees them.
    return FoldForCompare(word);
}

// Joins the captions of a whole button row into one string, so two rows can be compared at once.
// For example, {"", "I", " am"} becomes the folded captions of "I" and "am" joined by '|'.
QString Captions(const QStringList& words)
{
    QStringList out;
    // Index 0 is the blank entry that every shuffle leaves first, so it is skipped.
    for (qsizetype i = 1; i < words.size(); ++i)
        out << Caption(words[i]);
    return out.join(QLatin1Char('|'));
}

// Pearson's statistic for counts that should all be near expected.
double ChiSquare(const QHash<QString, int>& counts, int cells, double expected)
{
    // Each seen cell adds (c − e)² / e. For 10000 draws over 5 cells, e is 2000, so a count of
    // 2100 adds 100² / 2000 = 5.
    double sum = 0;
    // Only keys that were drawn are in the hash. An order never drawn has count 0 and adds (0 −
    // e)² / e = e, which the line below adds once per missing cell.
    for (const int c : counts)
        sum += (c - expected) * (c - expected) / expected;
    // Cells never seen count too.
    sum += (cells - counts.size()) * expected;
    return sum;
}

// The keys: Space, '\b' Backspace, '\x1b' Escape, anything else a letter. The
// chosen words are applied as the window applies them, and reported back as
// it reports them.
struct Typing
{
    // Button indices in the order they entered the answer. Taking a word back removes it from the
    // end.
    QList<int> order;
    // The picker's pending letters after the last key, as the label would show them.
    QString typed;
};

// Feeds the keys one by one to a fresh WordPicker. Every choice and take-back is mirrored with
// SetUsed, so the picker's view of used buttons stays in step with the answer built here. The
// optional sentence is passed to SetWords so tests can give the sentence's order apart from the
// buttons' order.
void TypeKeys(const QStringList& words, const QString& keys, Typing& out,
              const QStringList& sentence = {})
{
    WordPicker picker;
    // With the default empty sentence the picker gets only the buttons.
    picker.SetWords(words, sentence);
    for (const QChar key : keys) {
        // Exactly one picker call is made per key; any character other than Space, Backspace or
        // Escape is sent as a typed letter.
        const WordPicker::Result r = key == QLatin1Char(' ')    ? picker.Space()
                                     : key == QLatin1Char('\b') ? picker.Backspace()
                                     : key == QChar(0x1b)       ? picker.Escape()
                                                                : picker.Type(key);
        // One key can choose several words. In the results test, 's' after 'i' chooses {1, 2}: "I"
        // is closed and "saw" is named.
        for (const int i : r.choose) {
            // A button already in the answer must never be chosen again; failing here stops the
            // helper before the order is corrupted.
            QVERIFY2(!out.order.contains(i), qPrintable(QStringLiteral("%1 chosen twice").arg(i)));
            out.order << i;
            // Marked as used right away, so later keys in this same run see the button as taken.
            picker.SetUsed(i, true);
        }
        // A takeBack of 0 means nothing is taken back; index 0 is the blank entry and is never
        // chosen. Choices are applied before the take-back.
        if (r.takeBack != 0) {
            // The window takes a word back from the end of the answer.
            QVERIFY(!out.order.isEmpty());
            // Only the last word of the answer may be taken back, never one from the middle.
            QCOMPARE(r.takeBack, out.order.last());
            out.order.removeLast();
            picker.SetUsed(r.takeBack, false);
        }
    }
    // Read once, after every key has been applied.
    out.typed = picker.Typed();
}

// Words whose differs flag is set are wrapped in brackets, and words are joined by single spaces.
// For example, the right side of "a wrong word" reads "I [am] fine.".
QString Marked(const std::vector<DiffWord>& words)
{
    QStringList out;
    for (const DiffWord& w : words)
        out << (w.differs ? QLatin1Char('[') + w.text + QLatin1Char(']') : w.text);
    return out.join(QLatin1Char(' '));
}

} // namespace

// Each private slot is one QTest case, and a slot ending in _data supplies rows to the slot of the
// same name.
class TestAnswer : public QObject
{
    Q_OBJECT

private slots:
    // The word buttons never start in the answer's order when another order
    // reads differently, and every other order turns up.
    void wordShuffle_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("orders");
        QTest::addColumn<bool>("answerOrder");
        // The orders column counts distinct lists seen: n! arrangements less those whose captions
        // read like the answer. Three words give 3! − 1 = 5, and five words give 5! − 1 = 119.
        QTest::newRow("two words") << QStringList{"", "I", " am"} << 1 << false;
        QTest::newRow("three words") << QStringList{"", "Let", " me", " go."} << 5 << false;
        QTest::newRow("five words")
            << QStringList{"", "She", " reads", " a", " good", " book."} << 119 << false;
        // "a", " b" and " a" are three different strings, giving 6 arrangements. Two of them read
        // a|b|a (as written, and with the two a's swapped), which leaves 4.
        QTest::newRow("a word twice among others")
            << QStringList{"", "a", " b", " a"} << 4 << false;
        // Both orders read no|no, so no order can differ from the answer. answerOrder is true, and
        // both lists still turn up.
        QTest::newRow("the same word twice") << QStringList{"", "no", " no"} << 2 << true;
        QTest::newRow("the same word in two widths and cases")
            << QStringList{"", QStringLiteral("ＮＯ"), QStringLiteral("　no")} << 2 << true;
        // The blanks differ in width, but Caption strips both kinds, so only the swapped order
        // reads differently.
        QTest::newRow("full-width blank")
            << QStringList{"", "I", QStringLiteral("　am")} << 1 << false;
        // One word has a single order, which is necessarily the answer's.
        QTest::newRow("one word") << QStringList{"", "Yes."} << 1 << true;
    }
    void wordShuffle()
    {
        QFETCH(QStringList, words);
        QFETCH(int, orders);
        QFETCH(bool, answerOrder);
        // A fixed seed makes the 3000 draws the same on every run, so a failure can be repeated.
        SeedShuffle(20240611);
        const QString answer = Captions(words);
        // The sorted copy is compared after each draw to prove the shuffle only rearranges the
        // same strings.
        QStringList sorted = words;
        sorted.sort();
        QSet<QStringList> seen;
        for (int draw = 0; draw < 3000; ++draw) {
            QStringList w = words;
            ShuffleWords(w);
            QCOMPARE(w[0], QString());
            QStringList s = w;
            s.sort();
            QCOMPARE(s, sorted);
            // Captions are compared rather than raw strings, so swapping two copies of one word
            // still counts as the answer's order and is refused.
            if (!answerOrder)
                QVERIFY2(Captions(w) != answer, qPrintable(w.join(QLatin1Char('|'))));
            seen.insert(w);
        }
        // Together with the check inside the loop, this shows that forbidden orders never appear
        // and every allowed one does within 3000 draws.
        QCOMPARE(int(seen.size()), orders);
    }

    // An empty list and a list holding only the blank entry have no words to move, and both come
    // back unchanged.
    void wordShuffleOfNothing()
    {
        QStringList none;
        ShuffleWords(none);
        QVERIFY(none.isEmpty());
        QStringList blank{""};
        ShuffleWords(blank);
        QCOMPARE(blank, QStringList{""});
    }

    // The five orders left for three words are equally likely.
    void wordShuffleIsUniform()
    {
        SeedShuffle(7);
        const QStringList words{"", "one", " two", " three"};
        QHash<QString, int> counts;
        // 10000 draws over 5 cells gives an expected 2000 per order.
        const int draws = 10000;
        for (int draw = 0; draw < draws; ++draw) {
            QStringList w = words;
            ShuffleWords(w);
            ++counts[w.join(QLatin1Char('|'))];
        }
        // Exactly five keys: the answer's own order is never drawn, and all five others are.
        QCOMPARE(int(counts.size()), 5);
        // 4 degrees of freedom: 18.5 is the 0.1% point.
        const double chi = ChiSquare(counts, 5, draws / 5.0);
        // The bound 25 lies above the 0.1% point, so only a clearly uneven spread fails. With seed
        // 7 the statistic is the same on each run.
        QVERIFY2(chi < 25, qPrintable(QString::number(chi)));
    }

    // Every one of the 24 orders of four questions is equally likely, and the
    // blank record stays first.
    void questionShuffleIsUniform()
    {
        SeedShuffle(12345);
        // Entries 0..4: entry 0 is the blank record and entries 1..4 are the four questions.
        QuestionList table(5);
        QHash<QString, int> counts;
        const int draws = 24000;
        for (int draw = 0; draw < draws; ++draw) {
            // Numbers are reset before each draw, so the key records the permutation made by this
            // draw alone.
            for (int i = 0; i <= 4; ++i)
                table[static_cast<size_t>(i)].Number = i;
            ShuffleQuestions(4, table);
            QCOMPARE(table[0].Number, 0);
            QString key;
            // The key lists the question numbers in their new slots, for example "3142".
            for (int i = 1; i <= 4; ++i)
                key += QString::number(table[static_cast<size_t>(i)].Number);
            ++counts[key];
        }
        // Unlike the word shuffle, questions may keep their starting order, so all 4! = 24 orders
        // appear.
        QCOMPARE(int(counts.size()), 24);
        // 23 degrees of freedom: 49.7 is the 0.1% point.
        const double chi = ChiSquare(counts, 24, draws / 24.0);
        QVERIFY2(chi < 60, qPrintable(QString::number(chi)));
    }

    // Only entries 1..count move; a count past the list stops at its end.
    void shuffleCounts_data()
    {
        // moving is min(count, 4), except that a count of 1 gives 0: a single entry has nothing to
        // swap with.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("moving"); // entries 1..moving may move
        QTest::newRow("part of the list") << 2 << 2;
        QTest::newRow("all of it") << 4 << 4;
        QTest::newRow("past the end") << 9 << 4;
        QTest::newRow("one") << 1 << 0;
        QTest::newRow("none") << 0 << 0;
        // A negative count acts like zero and nothing moves.
        QTest::newRow("negative") << -3 << 0;
    }
    void shuffleCounts()
    {
        QFETCH(int, count);
        QFETCH(int, moving);
        SeedShuffle(99);
        const QStringList start{"zero", "a", "b", "c", "d"};
        QSet<QString> firsts;
        for (int draw = 0; draw < 200; ++draw) {
            QStringList list = start;
            ShuffleStrings(count, list);
            // Entries past the moving range keep their places. For count 2, "c" and "d" at indices
            // 3 and 4 never move.
            QCOMPARE(list.mid(moving + 1), start.mid(moving + 1));
            QCOMPARE(list[0], QString("zero"));
            // The moving entries are still the same strings, only rearranged.
            QStringList sorted = list.mid(1, moving);
            sorted.sort();
            QCOMPARE(sorted, start.mid(1, moving));
            // Collects whatever lands in slot 1, to show each moving entry can reach it.
            firsts.insert(list[1]);

            QuestionList table(5);
            for (int i = 0; i <= 4; ++i)
                table[static_cast<size_t>(i)].Number = i;
            ShuffleQuestions(count, table);
            for (int i = 0; i <= 4; ++i) {
                // The blank record and every question past the moving range keep their numbers.
                if (i == 0 || i > moving)
                    QCOMPARE(table[static_cast<size_t>(i)].Number, i);
            }
        }
        // With nothing moving, slot 1 always holds "a", so one value is seen. With count 2, both
        // "a" and "b" are seen.
        QCOMPARE(int(firsts.size()), std::max(moving, 1));

        // An empty list must come through any count unchanged, including 9, which is past any end.
        QStringList empty;
        ShuffleStrings(count, empty);
        QVERIFY(empty.isEmpty());
        QuestionList none;
        ShuffleQuestions(count, none);
        QVERIFY(none.empty());
    }

    // A seed repeats the draws that follow it.
    void seedRepeats()
    {
        // Six words have 720 orders, so two equal results are not a matter of chance.
        const QStringList words{"", "a", " b", " c", " d", " e", " f"};
        QStringList first = words;
        QStringList second = words;
        SeedShuffle(5);
        ShuffleWords(first);
        SeedShuffle(5);
        ShuffleWords(second);
        QCOMPARE(first, second);
    }

    // Whole sentences typed key by key, and the words they choose in order.
    void typing_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QString>("typed"); // the letters left for the label

        const QStringList let{"", "Let", " me", " do", " it."};
        const QList<int> all4{1, 2, 3, 4};
        // Nothing closes the last word, so its letters "it." remain in typed.
        QTest::newRow("as written") << let << "let me do it." << all4 << "it.";
        QTest::newRow("without the full stop") << let << "let me do it" << all4 << "it";
        QTest::newRow("initials") << let << "lmdi" << all4 << "i";
        QTest::newRow("without blanks") << let << "letmedoit." << all4 << "it.";
        QTest::newRow("capitals and full width")
            << let << QStringLiteral("ＬＥＴ mE dO It") << all4 << "It";
        QTest::newRow("full-width blanks typed")
            << let << QStringLiteral("let　me　do　it") << all4 << "it";
        // The order column holds button indices, so "Let" at button 3 is chosen first.
        QTest::newRow("buttons shuffled") << QStringList{"", " do", " it.", "Let", " me"}
                                          << "let me do it." << QList<int>{3, 4, 1, 2} << "it.";
        // The second Space comes after "let" is already closed and neither chooses nor takes back
        // a word.
        QTest::newRow("Space after moving on does nothing")
            << let << "let  me" << QList<int>{1, 2} << "me";

        const QStringList like{"", "I", " like", " it."};
        const QList<int> all3{1, 2, 3};
        QTest::newRow("a word the start of another, as written")
            << like << "i like it" << all3 << "";
        QTest::newRow("a word the start of another, initials") << like << "ili" << all3 << "i";
        QTest::newRow("the letter after a word settles it") << like << "ilike" << all3 << "i";

        const QStringList book{"", "She", " reads", " a", " good", " book."};
        const QList<int> all5{1, 2, 3, 4, 5};
        QTest::newRow("initials") << book << "sragb" << all5 << "b";
        // Words are taken in the order their initials are typed, even when that does not build the
        // sentence.
        QTest::newRow("initials in the wrong order")
            << book << "rsagb" << QList<int>{2, 1, 3, 4, 5} << "b";

        // The letter after "w" may go on with "we" or begin "eat": it is held
        // until a later key tells which.
        const QStringList eat{"", "We", " eat", " nuts", " daily."};
        QTest::newRow("initials through a held letter") << eat << "wend" << all4 << "d";
        QTest::newRow("as written through a held letter")
            << eat << "we eat nuts daily." << all4 << "daily.";

        // After "sa", "a" may go on with "saw" or be the word "a".
        const QStringList saw{"", "We", " saw", " a", " cat."};
        QTest::newRow("a held letter as written") << saw << "we saw a cat." << all4 << "cat.";
        QTest::newRow("a held letter in initials") << saw << "wsac" << all4 << "c";
        QTest::newRow("Space takes a held letter as a word") << saw << "wsa c" << all4 << "c";
        // "a" could go on with "saw" or be the word "a", so it stays pending. Only "We" and "saw"
        // are chosen, and "sa" remains typed.
        QTest::newRow("a held letter left waiting") << saw << "wsa" << QList<int>{1, 2} << "sa";
        // Backspace drops the held "a"; "aw" then spells out the rest of "saw", and Space closes
        // it. Nothing is left typed and the word "a" is never chosen.
        QTest::newRow("Backspace of a held letter") << saw << "wsa\baw " << QList<int>{1, 2} << "";

        // The word ends in a letter that is also the next word.
        const QStringList pizza{"", "Eat", " pizza", " a", " day."};
        // The "a" that ends "pizza" belongs to that word, and the separate " a" is chosen only
        // when it is typed again.
        QTest::newRow("a held letter that completes the word")
            << pizza << "eat pizza a day." << QList<int>{1, 2, 3, 4} << "day.";

        const QStringList box{"", "I", " saw", " it", " in", " a", " box."};
        const QList<int> all6{1, 2, 3, 4, 5, 6};
        // After "i", the candidates are "I", "it" and "in". Space takes "I" because it is the only
        // one typed in full.
        QTest::newRow("Space confirms a whole word") << box << "i sitiab" << all6 << "b";
        QTest::newRow("a letter confirms a whole word") << box << "isitiab" << all6 << "b";
        QTest::newRow("several candidates wait") << box << "i" << QList<int>{} << "i";
        // The second "i" leaves "it" and "in", and neither is typed in full, so Space waits. The
        // "t" then picks "it", which stays in typed.
        QTest::newRow("Space with no whole candidate waits")
            << box << "i i t" << QList<int>{1, 3} << "it";

        // "m" begins "me" and "minute."; "a" goes on with neither: the first
        // of them in the buttons' order is taken, and "a" begins the next word.
        QTest::newRow("initials shared, the first button taken")
            << QStringList{"", "Excuse", " me", " a", " minute."} << "emam"
            << QList<int>{1, 2, 3, 4} << "m";
        // Here " minute." is button 1, so the first "m" goes to it and the answer reads Excuse
        // minute a me. The last "m" has only " me" left.
        QTest::newRow("initials shared, buttons the other way")
            << QStringList{"", " minute.", "Excuse", " a", " me"} << "emam"
            << QList<int>{2, 1, 3, 4} << "m";
        QTest::newRow("a word twice")
            << QStringList{"", "no", " no"} << "no no" << QList<int>{1, 2} << "no";
        QTest::newRow("a word twice, initials")
            << QStringList{"", "no", " no"} << "nn" << QList<int>{1, 2} << "n";
        // Shuffled, the later "we" may come first: the sentence's first word
        // still opens the answer, and the other follows.
        QTest::newRow("a word twice, the later one first among the buttons")
            << QStringList{"", " we", " go.", "We", " said"} << "we said we go."
            << QList<int>{3, 4, 1, 2} << "go.";
        // The comma typed after "no" matches " No," at button 2, and "no." then takes button 1.
        QTest::newRow("a word twice, told apart by punctuation")
            << QStringList{"", "no.", " No,"} << "no, no." << QList<int>{2, 1} << "no.";
        // ";" matches neither word's punctuation and is refused. Both words are still candidates
        // for "no", so nothing is chosen.
        QTest::newRow("punctuation typed where the word has none")
            << QStringList{"", "no.", " No,"} << "no;" << QList<int>{} << "no";

        const QStringList dont{"", "I", " don't", " know."};
        QTest::newRow("apostrophe typed") << dont << "i don't know." << all3 << "know.";
        // A word matches with its apostrophe left out.
        QTest::newRow("apostrophe left out") << dont << "i dont know" << all3 << "know";
        // A straight apostrophe typed still matches the curly U+2019 in the button.
        QTest::newRow("curly apostrophe typed straight")
            << QStringList{"", "I", QStringLiteral(" don\u2019t"), " know."} << "i don't know"
            << all3 << "know";
        QTest::newRow("quotation marks") << QStringList{"", "\"Hi,\"", " she", " said."}
                                         << "\"hi,\" she said." << all3 << "said.";
        // Quotation marks and the comma inside them may be left out.
        QTest::newRow("quotation marks left out")
            << QStringList{"", "\"Hi,\"", " she", " said."} << "hi she said" << all3 << "said";

        // "x" and "z" begin no word that is left, so they are refused and typed stays as it was.
        QTest::newRow("refused letters change nothing")
            << let << "lxe zme" << QList<int>{1, 2} << "me";
        // The two Backspaces cut "let" back to "l" without taking back "Let", and "et" spells it
        // out again.
        QTest::newRow("Backspace inside a word")
            << let << "let\b\bet me" << QList<int>{1, 2} << "me";
        QTest::newRow("Backspace keeps the word while a letter is left")
            << let << "le\b" << QList<int>{1} << "l";
        QTest::newRow("Backspace of the last letter takes the word back")
            << let << "le\b\b" << QList<int>{} << "";
        // The Space after "me" closes it, so Backspace with nothing typed takes back the last
        // word, button 2.
        QTest::newRow("Backspace after moving on takes back the last word")
            << let << "let me \b" << QList<int>{1} << "";
        // The Backspaces take back "me", then "Let", and the third has nothing left to take back.
        // "do" then chooses button 3.
        QTest::newRow("Backspace twice after moving on")
            << let << "let me \b\b\bdo" << QList<int>{3} << "do";
        // Backspace drops only the held "i"; "s" then picks " so" without choosing "it.".
        QTest::newRow("Backspace of a held letter, then another word")
            << QStringList{"", "I", " like", " it.", " so"} << "ili\bs" << QList<int>{1, 2, 4}
            << "s";
        // "l" alone picks "Let". Escape clears the typed letters but keeps the choice, and "e"
        // begins none of the remaining words, so it is refused.
        QTest::newRow("Escape forgets the letters") << let
                                                    << "l\x1b"
                                                       "e"
                                                    << QList<int>{1} << "";
        // After Escape, "m" begins " me" and chooses it at once.
        QTest::newRow("Escape, then the next word") << let << "l\x1bm" << QList<int>{1, 2} << "m";
    }
    void typing()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, keys);
        QFETCH(QList<int>, order);
        QFETCH(QString, typed);
        Typing t;
        TypeKeys(words, keys, t);
        // A QVERIFY failing inside TypeKeys returns only from the helper, so the test checks
        // whether it has failed before comparing.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(t.order, order);
        QCOMPARE(t.typed, typed);
    }

    // Initials that several words share, then a letter none of them goes on
    // with: the one the sentence has first is taken, so initials typed in
    // the sentence's order build it whatever the buttons' order.
    void sharedInitials_data()
    {
        // The sentence is both one of the button rows and the order the picker is told to prefer.
        QTest::addColumn<QStringList>("sentence");
        QTest::addColumn<QString>("keys");
        QTest::newRow("me, minute") << QStringList{"", "Excuse", " me", " a", " minute."} << "emam";
        QTest::newRow("It, is") << QStringList{"", "It", " is", " raining", " outside."} << "iiro";
        QTest::newRow("usually, up")
            << QStringList{"", "I", " usually", " get", " up", " at", " seven."} << "iuguas";
        QTest::newRow("is, it") << QStringList{"", "What", " time", " is", " it", " now?"}
                                << "wtiin";
    }
    void sharedInitials()
    {
        QFETCH(QStringList, sentence);
        QFETCH(QString, keys);
        // Every order of the buttons: reversed, rotated and as written.
        QStringList reversed = sentence.mid(1);
        std::reverse(reversed.begin(), reversed.end());
        // Moves the first word to the end. For "Excuse me a minute." the buttons become " me", "
        // a", " minute.", "Excuse".
        QStringList rotated = sentence.mid(2) + sentence.mid(1, 1);
        for (const QStringList& buttons :
             {sentence, QStringList{""} + reversed, QStringList{""} + rotated}) {
            Typing t;
            // The sentence is passed separately, so the picker can prefer it whatever the buttons'
            // order.
            TypeKeys(buttons, keys, t, sentence);
            QString answer;
            // The chosen buttons are joined with their own leading blanks, so a right answer
            // equals the sentence joined with no separator.
            for (const int i : t.order)
                answer += buttons[i];
            QCOMPARE(answer, sentence.join(""));
        }
    }

    // Two-letter names over a long sentence: every word's letters go on with
    // "ing", so a name is held until the next one begins.
    void twoLetterNames()
    {
        // Entry 0 is the blank, and entries 1..300 are the words "aaing", " abing" … up to "
        // lning".
        QStringList words{""};
        QString keys;
        QList<int> all;
        for (int i = 0; i < 300; ++i) {
            // The first letter is i / 26 and the second is i % 26. For example, i = 27 gives "bb"
            // and i = 299 gives "ln".
            const QString name = QString(QChar('a' + i / 26)) + QChar('a' + i % 26);
            // Only the first word has no leading blank, as in a sentence.
            words << (i ? " " : "") + name + "ing";
            keys += name;
            all << i + 1;
        }
        Typing t;
        TypeKeys(words, keys, t);
        // Every word is chosen, once each, in typing order, even though each name is held until
        // the next one begins.
        QCOMPARE(t.order, all);
    }

    // What each key reports to the window.
    void results()
    {
        WordPicker p;
        p.SetWords({"", "I", " saw", " it", " in"});
        QVERIFY(!p.Space().used);     // nothing typed: Space presses a button
        QVERIFY(!p.Backspace().used); // nothing chosen yet
        QVERIFY(!p.Escape().used);

        WordPicker::Result r = p.Type('i');
        QVERIFY(r.used);
        // "i" begins "I", "it" and "in", which are buttons 1, 3 and 4. "saw" is not a candidate.
        QCOMPARE(r.candidates, (std::vector<int>{1, 3, 4}));
        QVERIFY(r.choose.empty());
        QCOMPARE(p.Candidates(), r.candidates);

        r = p.Type('q'); // refused: the candidates stay underlined
        QVERIFY(!r.used);
        QCOMPARE(r.candidates, (std::vector<int>{1, 3, 4}));
        QCOMPARE(p.Typed(), QString("i"));

        r = p.Type('s'); // "I" whole, then "s" names "saw": two words in one key
        QCOMPARE(r.choose, (std::vector<int>{1, 2}));
        QVERIFY(r.candidates.empty());

        r = p.Type('i'); // goes on with nothing, and starts "it" and "in"
        QVERIFY(r.choose.empty());
        QCOMPARE(r.candidates, (std::vector<int>{3, 4}));
        QCOMPARE(p.Typed(), QString("i"));

        // This Backspace removes the typed "i" and takes no word back, so takeBack is 0 and the
        // candidates are cleared.
        r = p.Backspace();
        QVERIFY(r.used);
        QCOMPARE(r.takeBack, 0);
        QVERIFY(r.candidates.empty());
        // With nothing typed, Backspace takes back the last chosen word, "saw" at button 2.
        r = p.Backspace();
        QCOMPARE(r.takeBack, 2);
        QCOMPARE(p.Typed(), QString());
    }

    // Words chosen or taken back by a click share one order with typed ones.
    void clicks()
    {
        WordPicker p;
        p.SetWords({"", "Let", " me", " do", " it."});
        // A clicked word joins the same order as typed ones, so it is the first to be taken back.
        p.SetUsed(3, true); // clicked
        QCOMPARE(p.Backspace().takeBack, 3);

        // "l" begins only "Let", so one key chooses it.
        QCOMPARE(p.Type('l').choose, std::vector<int>{1});
        p.SetUsed(1, true); // the window's own report of the choice changes nothing
        QVERIFY(p.Type('e').used);
        QCOMPARE(p.Typed(), QString("le"));

        p.SetUsed(4, true); // a click ends the word being typed
        QCOMPARE(p.Typed(), QString());
        // "t" begins none of the words left unchosen ("me" and "do"), so it is refused.
        QVERIFY(!p.Type('t').used);
        // Take-backs run in the reverse of the order the words were chosen in, and 0 comes once
        // none are left.
        QCOMPARE(p.Backspace().takeBack, 4);
        QCOMPARE(p.Backspace().takeBack, 1);
        QCOMPARE(p.Backspace().takeBack, 0);

        p.SetUsed(2, true);
        p.SetUsed(1, true);
        // The click removes word 2 from the order, so only word 1 remains to be taken back.
        p.SetUsed(2, false); // taken back by a click
        QCOMPARE(p.Backspace().takeBack, 1);
        QCOMPARE(p.Backspace().takeBack, 0);
    }

    void wordDiff_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("answerMarked");
        QTest::addColumn<QString>("rightMarked");
        QTest::newRow("equal") << "I am fine."
                               << "I am fine."
                               << "I am fine."
                               << "I am fine.";
        // Differences only of case, width or kana type are not marked, and each side keeps its own
        // spelling.
        QTest::newRow("case, width and kana only")
            << QStringLiteral("i AM ｆｉｎｅ. カナ") << QStringLiteral("I am fine. かな")
            << QStringLiteral("i AM ｆｉｎｅ. カナ") << QStringLiteral("I am fine. かな");
        // Runs of blanks of any width, and blanks at either end, produce no empty words. The
        // marked text is rejoined with single spaces.
        QTest::newRow("blanks of any width and number")
            << QStringLiteral("  I　am  fine. ") << "I am fine."
            << "I am fine."
            << "I am fine.";
        // Only one word of the swapped pair is marked on each side; the other lines up.
        QTest::newRow("a swapped pair") << "am I fine."
                                        << "I am fine."
                                        << "[am] I fine."
                                        << "I [am] fine.";
        QTest::newRow("a missing word") << "I fine."
                                        << "I am fine."
                                        << "I fine."
                                        << "I [am] fine.";
        QTest::newRow("an extra word") << "I am very fine."
                                       << "I am fine."
                                       << "I am [very] fine."
                                       << "I am fine.";
        QTest::newRow("a wrong word") << "I was fine."
                                      << "I am fine."
                                      << "I [was] fine."
                                      << "I [am] fine.";
        // Punctuation is part of the word, so "fine" and "fine." differ.
        QTest::newRow("punctuation counts") << "I am fine"
                                            << "I am fine."
                                            << "I am [fine]"
                                            << "I am [fine.]";
        // Only the third "no" has no partner on the right.
        QTest::newRow("a word once too often") << "no no no"
                                               << "no no"
                                               << "no no [no]"
                                               << "no no";
        // An empty answer has no words, so every word of the right sentence is marked.
        QTest::newRow("empty answer") << ""
                                      << "I am fine."
                                      << ""
                                      << "[I] [am] [fine.]";
        // Buttons picked out of order run words together; they read apart.
        QTest::newRow("first word second") << "talkDon't rubbish."
                                           << "Don't talk rubbish."
                                           << "[talk] Don't rubbish."
                                           << "Don't [talk] rubbish.";
        // Run-together words are split where a word of the right sentence begins. "no!Oh" reads as
        // "no!" and "Oh".
        QTest::newRow("first word last") << "no!Oh"
                                         << "Oh no!"
                                         << "[no!] Oh"
                                         << "Oh [no!]";
        // "Dont" is not written as any word of the right sentence, so the run is not split and
        // stays one marked word.
        QTest::newRow("run of unknown words stays") << "talkDont"
                                                    << "Don't talk."
                                                    << "[talkDont]"
                                                    << "[Don't] [talk.]";
        // Nothing matches, so every word on both sides is marked.
        QTest::newRow("nothing right") << "You were"
                                       << "I am fine."
                                       << "[You] [were]"
                                       << "[I] [am] [fine.]";
    }
    void wordDiff()
    {
        QFETCH(QString, answer);
        QFETCH(QString, right);
        QFETCH(QString, answerMarked);
        QFETCH(QString, rightMarked);
        const WordDiff d = DiffWords(answer, right);
        QCOMPARE(Marked(d.answer), answerMarked);
        QCOMPARE(Marked(d.right), rightMarked);
    }

    void diffHtml()
    {
        // Each differing word is wrapped in <b><u>. &, <, > and " are escaped in every word,
        // whether marked or not.
        const WordDiff d = DiffWords("x < y & \"z\"", "x > y & \"z\"");
        QCOMPARE(DiffHtml(d.answer), QString("x <b><u>&lt;</u></b> y &amp; &quot;z&quot;"));
        QCOMPARE(DiffHtml(d.right), QString("x <b><u>&gt;</u></b> y &amp; &quot;z&quot;"));
        // Two empty sentences give empty HTML.
        QCOMPARE(DiffHtml(DiffWords("", "").answer), QString());
        // Markup typed as a word is escaped and marked, so it shows as text.
        QCOMPARE(DiffHtml(DiffWords("", "<b>").right), QString("<b><u>&lt;b&gt;</u></b>"));
    }

    // The harder buttons: the sentence's words without the first word's
    // capital (unless it is always written so) and the final punctuation, and
    // up to three extra words that no word of the sentence equals.
    void hardWords_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QStringList>("extras");  // what the other sentences give, in turn
        QTest::addColumn<QStringList>("buttons"); // sorted, blanks off
        QTest::addColumn<QStringList>("sentence");
        QTest::addColumn<QString>("right"); // the buttons in order, restored
        using L = QStringList;
        // The extras lose their capitals and final punctuation too: "Apple" becomes "apple", and
        // "tree." becomes "tree".
        QTest::newRow("capital and full stop off")
            << "Good night." << L{"Apple", "tree.", "blue"}
            << L{"apple", "blue", "good", "night", "tree"} << L{"good", " night"} << "Good night.";
        // "I" keeps its capital, while the extra "You" is lowered to "you". The right answer gets
        // the "?" back.
        QTest::newRow("I keeps its capital, a question its mark")
            << "I am fine?" << L{"You", "see"} << L{"I", "am", "fine", "see", "you"}
            << L{"I", " am", " fine"} << "I am fine?";
        // "Tokyo" keeps its capital because it is capitalised mid-sentence in the text given to
        // AlwaysCapitalised.
        QTest::newRow("a name keeps its capital")
            << "Tokyo is big!" << L{"small"} << L{"Tokyo", "big", "is", "small"}
            << L{"Tokyo", " is", " big"} << "Tokyo is big!";
        // "WON!", "we," and "Won" equal words of the sentence and are skipped. The second "lost"
        // adds nothing new. "ran" and "sat" make three extras, so "met" is never used.
        QTest::newRow("no extra that is a word of the sentence, in any case or mark")
            << "We won." << L{"WON!", "we,", "Won", "lost", "lost", "ran", "sat", "met"}
            << L{"lost", "ran", "sat", "we", "won"} << L{"we", " won"} << "We won.";
        // The closing "!\"" comes off "it" together, while the opening quote stays on "\"Stop".
        // RestoreAnswer puts both back.
        QTest::newRow("an ending inside quotes comes off with them")
            << "He said, \"Stop it!\"" << L{} << L{"\"Stop", "he", "it", "said,"}
            << L{"he", " said,", " \"Stop", " it"} << "He said, \"Stop it!\"";
        // The generator returns an empty string from the start, and no extra button appears.
        QTest::newRow("no other sentence: no extras")
            << "Go now." << L{} << L{"go", "now"} << L{"go", " now"} << "Go now.";
    }
    void hardWords()
    {
        QFETCH(QString, english);
        QFETCH(QStringList, extras);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, sentence);
        QFETCH(QString, right);
        // Index into extras. Once they run out, the generator gives an empty QString.
        int next = 0;
        const HardWords hard =
            MakeHardWords(english, AlwaysCapitalised({u"Yes, Tokyo is far."}),
                          [&] { return next < extras.size() ? extras[next++] : QString(); });
        QStringList shown;
        // Button 0 is skipped, and blanks are trimmed so the row can be compared sorted.
        for (int i = 1; i < hard.words.size(); ++i)
            shown << hard.words[i].trimmed();
        shown.sort();
        QCOMPARE(shown, buttons);
        QCOMPARE(hard.sentence.mid(1), sentence);
        // needed equals the sentence's word count, without the extras.
        QCOMPARE(hard.needed, int(sentence.size()));
        // RestoreAnswer turns the sentence's buttons, joined in order, back into the full English
        // line with its capital and final mark.
        QCOMPARE(RestoreAnswer(sentence.join(QString()), hard), right);
        // The expected line holds the English, then a tab, then a second field, and the restored
        // answer must pass as correct against it.
        QVERIFY(IsCorrectAnswer(RestoreAnswer(sentence.join(QString()), hard),
                                QString(english + "\t日本語")));
        // Any other order of the sentence's words is wrong.
        if (sentence.size() > 1) {
            // Swapping the first two words must always be judged wrong.
            QStringList swapped = sentence;
            swapped.swapItemsAt(0, 1);
            QVERIFY(!IsCorrectAnswer(RestoreAnswer(swapped.join(QString()), hard),
                                     QString(english + "\t日本語")));
        }
    }
};

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication, with no window system needed.
QTEST_GUILESS_MAIN(TestAnswer)
#include "test_answer.moc"
