// The text comparison and splitting a sentence into word buttons.
#include "TestSupport.h"
#include "answer/Judge.h"
#include "answer/WordSplit.h"
#include "store/TextCompare.h"

#include <QtTest>

class TestCompare : public QObject
{
    Q_OBJECT

private slots:
    // Full-width letters and blanks match their half-width forms, and letter case is ignored. A
    // blank added, doubled or moved, a missing full stop, or an empty answer all make the answer
    // wrong.
    void judging_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("correct");
        QTest::newRow("exact") << "I am fine." << true;
        QTest::newRow("letter case") << "i AM FINE." << true;
        QTest::newRow("full-width letters") << QStringLiteral("Ｉ ａｍ ｆｉｎｅ．") << true;
        QTest::newRow("full-width blank") << QStringLiteral("I　am fine.") << true;
        QTest::newRow("trailing blank") << "I am fine. " << false;
        QTest::newRow("leading blank") << " I am fine." << false;
        QTest::newRow("double blank") << "I  am fine." << false;
        QTest::newRow("no full stop") << "I am fine" << false;
        QTest::newRow("empty") << "" << false;
    }
    void judging()
    {
        QFETCH(QString, answer);
        QFETCH(bool, correct);
        QCOMPARE(IsCorrectAnswer(answer, QStringLiteral("I am fine.\t私は元気です。")), correct);
    }

    // Katakana, half-width katakana and hiragana compare equal, including voiced marks and the
    // small tsu. TextContains also ignores letter case, so "Q.TXT" holds "q".
    void kana()
    {
        QVERIFY(TextEquals(QStringLiteral("カタカナ"), QStringLiteral("かたかな")));
        QVERIFY(TextEquals(QStringLiteral("ｶﾀｶﾅ"), QStringLiteral("かたかな")));
        QVERIFY(TextEquals(QStringLiteral("ガッコウ"), QStringLiteral("がっこう")));
        QVERIFY(!TextEquals(QStringLiteral("かたかな"), QStringLiteral("ひらがな")));
        QVERIFY(TextContains(QStringLiteral("/HOME/がっこう/Q.TXT"), QStringLiteral("ガッコウ/q")));
        QVERIFY(!TextContains("abc", "abd"));
    }

    void indexOfBlank()
    {
        // The full-width blank at index 2 counts as ' ', so it is found before the half-width one
        // at index 4.
        QCOMPARE(TextIndexOfChar(QStringLiteral("ab　c d"), ' ', 0), 2);
        // The search begins at index 3, past the blank at 2, so the next blank is at 4.
        QCOMPARE(TextIndexOfChar("ab c d", ' ', 3), 4);
        QCOMPARE(TextIndexOfChar("abc", ' ', 0), -1);
    }

    // Each word after the first keeps its leading blank, so a doubled blank yields a word of just
    // " ". Only the text before the first tab is split. With no tab the list is empty and the flag
    // is cleared.
    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("hasTab");
        QTest::newRow("sentence") << "I am fine.\tJ" << QStringList{"I", " am", " fine."} << true;
        QTest::newRow("double blank") << "I  am\tJ" << QStringList{"I", " ", " am"} << true;
        QTest::newRow("leading blank") << " I am\tJ" << QStringList{" I", " am"} << true;
        QTest::newRow("full-width blank")
            << QStringLiteral("I　am\tJ　K") << QStringList{"I", QStringLiteral("　am")} << true;
        QTest::newRow("blank after tab") << "one\ta b" << QStringList{"one"} << true;
        QTest::newRow("tab first") << "\tJ" << QStringList{} << true;
        QTest::newRow("no tab") << "I am" << QStringList{} << false;
    }
    void words()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QFETCH(bool, hasTab);
        bool tab = !hasTab;
        QCOMPARE(SplitWords(text, &tab), words);
        QCOMPARE(tab, hasTab);
    }

    // Columns hold eight buttons 400 apart from (440, 2740), and columns are 2200 apart. Button 48
    // closes the sixth column at x 440 + 5·2200 = 11440. From 49 on, that column keeps growing
    // down: 60 sits at row 20, y 2740 + 19·400.
    void grid_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("first") << 1 << QPoint(440, 2740);
        QTest::newRow("eighth") << 8 << QPoint(440, 5540);
        QTest::newRow("ninth") << 9 << QPoint(2640, 2740);
        QTest::newRow("seventeenth") << 17 << QPoint(4840, 2740);
        QTest::newRow("48th") << 48 << QPoint(11440, 5540);
        QTest::newRow("49th grows down") << 49 << QPoint(11440, 5940);
        QTest::newRow("60th") << 60 << QPoint(11440, 2740 + 400 * 19);
    }
    void grid()
    {
        QFETCH(int, i);
        QFETCH(QPoint, at);
        QCOMPARE(WordButtonPosition(i), at);
    }

    void takeBack_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("result");
        QTest::newRow("last word") << "I am fine."
                                   << " fine."
                                   << "I am";
        QTest::newRow("earlier word cuts the tail") << "I am fine."
                                                    << "I"
                                                    << "I am fine";
        QTest::newRow("word no longer there") << "I was"
                                              << " am"
                                              << "-";
        QTest::newRow("longer than answer") << "am"
                                            << "am"
                                            << "";
    }
    void takeBack()
    {
        QFETCH(QString, answer);
        QFETCH(QString, word);
        QFETCH(QString, result);
        const auto r = TakeBackWord(answer, word);
        // "-" marks the rows where TakeBackWord returns no value.
        if (result == "-")
            QVERIFY(!r);
        else
            QCOMPARE(*r, result);
    }

    // RaiseCounter stops at 32767, the largest signed 16-bit value, instead of wrapping.
    void counters()
    {
        int c = 32766;
        RaiseCounter(c);
        QCOMPARE(c, 32767);
        RaiseCounter(c);
        QCOMPARE(c, 32767);
    }
};

QTEST_GUILESS_MAIN(TestCompare)
#include "test_compare.moc"
