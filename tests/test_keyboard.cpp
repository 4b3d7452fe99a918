// Studying from the keyboard: typing to pick words, the study keys, Return,
// focus, the focus frame, and sentences longer than the designed grid.
#include "TestSupport.h"
#include "ui/FocusStyle.h"
#include "ui/Twips.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleFactory>
#include <QTextEdit>
#include <QtTest>

namespace {

// A sentence of n distinct words, each named alone by its first two letters.
QString LongSentence(int n)
{
    QStringList words;
    for (int i = 0; i < n; ++i)
        words << QString(QChar('a' + i / 26)) + QChar('a' + i % 26) + "ing";
    return words.join(' ') + ".\t長い文";
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> p;

    frmMain& open(const QStringList& questions, int mode = 0)
    {
        return OpenActive(p, questions, mode);
    }

    // Sends keys the way the keyboard would: to the widget with the focus.
    static void Press(const QTestEventList& keys, frmMain& w)
    {
        for (QTestEvent* e : keys) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
            QTestEventList one;
            one.append(e->clone());
            one.simulate(target);
        }
    }

private slots:
    void initTestCase() { PrepareApplication(); }
    void cleanup() { p.reset(); }

    // Typing picks words exactly as clicks would: same answer, same verdict,
    // same counts.
    void typingPicksWords_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("wrong");
        const QString five = "She reads a good book.\t彼女は良い本を読む。";
        const QString six = "I saw it in a box.\t私は箱の中にそれを見た。";
        QTestEventList initials;
        initials.addKeyClicks("sragb");
        QTest::newRow("initials") << five << initials << "She reads a good book." << 1 << 0;
        QTestEventList wrongOrder;
        wrongOrder.addKeyClicks("rsagb");
        QTest::newRow("wrong order") << five << wrongOrder << " readsShe a good book." << 0 << 1;
        QTestEventList space;
        space.addKeyClick('i');
        space.addKeyClick(Qt::Key_Space);
        space.addKeyClicks("sitiab");
        QTest::newRow("Space confirms a whole word")
            << six << space << "I saw it in a box." << 1 << 0;
        QTestEventList back;
        back.addKeyClicks("srag");
        back.addKeyClick(Qt::Key_Backspace);
        back.addKeyClick(Qt::Key_Backspace);
        back.addKeyClicks("agb");
        QTest::newRow("Backspace takes back the last word")
            << five << back << "She reads a good book." << 1 << 0;
        QTestEventList escape;
        escape.addKeyClick('i');
        escape.addKeyClick(Qt::Key_Escape);
        escape.addKeyClick('s');
        QTest::newRow("Escape forgets the letters") << six << escape << " saw" << 0 << 0;
        QTestEventList refused;
        refused.addKeyClicks("xsragb");
        QTest::newRow("a letter no word has is refused")
            << five << refused << "She reads a good book." << 1 << 0;
        QTestEventList candidates;
        candidates.addKeyClick('i');
        QTest::newRow("several candidates: nothing chosen") << six << candidates << "" << 0 << 0;
        QTestEventList written;
        written.addKeyClicks("she reads a good book.");
        QTest::newRow("the sentence as written")
            << five << written << "She reads a good book." << 1 << 0;
        QTestEventList shouted;
        shouted.addKeyClicks("I SAW it IN a box");
        QTest::newRow("capitals, no full stop") << six << shouted << "I saw it in a box." << 1 << 0;
    }
    void typingPicksWords()
    {
        QFETCH(QString, question);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, answer);
        QFETCH(int, correct);
        QFETCH(int, wrong);
        frmMain& w = open({question});
        // The answer as built stays in the box after a wrong verdict.
        w.Ui().mnuStudyShowAnswer->setChecked(false);
        Press(keys, w);
        QCOMPARE(w.Ui().Anser->toPlainText(), answer);
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, correct);
        QCOMPARE(p->m().QuestionTable()[1].WrongCount, wrong);
    }

    // Keys that finish the word whose first letter brought the verdict are
    // that word's: the Space after it does not press 次 and skip the
    // correction; a key pressed after it does.
    void keysFinishingTheLastWord()
    {
        frmMain& w = open({"We won.\t勝った。", "Go on.\t続けて。"});
        QTestEventList keys;
        keys.addKeyClicks("won we. ");
        Press(keys, w);
        QCOMPARE(p->m().QuestionTable()[1].WrongCount, 1);
        QCOMPARE(w.Ui().Verdict->text(), QString("× 不正解"));
        QCOMPARE(w.Ui().Quest->text(), QString("勝った。"));
        QVERIFY(w.Ui().Label4->isVisible());
        QTestEventList next;
        next.addKeyClick(Qt::Key_Space);
        Press(next, w);
        QCOMPARE(w.Ui().Quest->text(), QString("続けて。"));
    }

    // The candidates for the letters typed are shown, and only those.
    void candidatesAreShown()
    {
        frmMain& w = open({"I saw it in a box.\t私は箱の中にそれを見た。"});
        QTestEventList keys;
        keys.addKeyClick('i');
        Press(keys, w);
        QStringList shown;
        for (int i = 1; i < int(w.WordButtons().size()); ++i) {
            if (w.View().Words().IsCandidate(i))
                shown << w.View().Words().WordOf(i);
        }
        shown.sort();
        QCOMPARE(shown, (QStringList{" in", " it", "I"}));
        QCOMPARE(FaceOf(WordButton(w, "I")).name(), QString("#c0ffff")); // the state stays
    }

    // Typing into a text box types; it picks nothing.
    void textBoxesKeepTheirKeys()
    {
        frmMain& w = open({"She reads a good book.\t本"});
        w.Ui().Anser->setFocus();
        QTest::keyClicks(w.Ui().Anser, "sr");
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("sr"));
        QCOMPARE(WordsOnWindow(w).size(), 5);
        for (int i = 1; i < int(w.WordButtons().size()); ++i)
            QVERIFY(!w.View().Words().Used(i));
    }

    // Return goes on once the question is judged or given up, and not before.
    void returnGoesOn()
    {
        frmMain& w = open({"Go now.\t一", "Come here.\t二"});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.Ui().Text1->text(), QString("1"));
        QTest::keyClicks(QApplication::focusWidget(), "gn");
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.Ui().Text1->text(), QString("2"));
        QCOMPARE(w.Ui().Quest->text(), QString("二"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("Come here."));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(w.Ui().Quest->text(), QString("一"));
    }

    // Three questions in each operation mode with keys alone.
    void studyWithKeysOnly_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("counts");
        QTestEventList words;
        for (const char* initials : {"gn", "ch", "st"}) {
            words.addKeyClicks(initials);
            words.addKeyClick(Qt::Key_Return);
        }
        QTest::newRow("word buttons") << 0 << words << "1/0 1/0 1/0";
        QTestEventList reveal;
        for (int i = 0; i < 6; ++i)
            reveal.addKeyClick(Qt::Key_Return); // 開始, then reveal and go on
        QTest::newRow("Japanese to English") << 1 << reveal << "0/0 0/0 0/0";
        QTest::newRow("English to Japanese") << 2 << reveal << "0/0 0/0 0/0";
        // Graded after each reveal: 2 覚えた, 1 まだ, each going on.
        QTestEventList graded;
        graded.addKeyClick(Qt::Key_Return); // 開始
        for (const char grade : {'2', '1', '2'}) {
            graded.addKeyClick(Qt::Key_Return); // reveal
            graded.addKeyClicks(QString(QLatin1Char(grade)));
        }
        QTest::newRow("Japanese to English, graded") << 1 << graded << "1/0 0/1 1/0";
        QTest::newRow("English to Japanese, graded") << 2 << graded << "1/0 0/1 1/0";
    }
    void studyWithKeysOnly()
    {
        QFETCH(int, mode);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, counts);
        frmMain& w = open({"Go now.\t一", "Come here.\t二", "Sit there.\t三", "End.\t四"}, mode);
        QStringList seen;
        for (QTestEvent* e : keys) {
            QTestEventList one;
            one.append(e->clone());
            one.simulate(QApplication::focusWidget() ? QApplication::focusWidget() : &w);
            if (!seen.contains(w.Ui().Quest->text()))
                seen << w.Ui().Quest->text();
        }
        QVERIFY2(seen.contains(mode == 2 ? "Sit there." : "三"), qPrintable(seen.join(',')));
        QStringList got;
        for (int i = 1; i <= 3; ++i)
            got << QStringLiteral("%1/%2")
                       .arg(p->m().QuestionTable()[i].CorrectCount)
                       .arg(p->m().QuestionTable()[i].WrongCount);
        QCOMPARE(got.join(' '), counts);
        qInfo("%d keys for three questions", int(keys.size()));
    }

    // Typing picks the harder buttons as it picks the designed ones: the
    // extra words are there to be typed by mistake, and the answer is judged
    // once it has the sentence's words.
    void typingHardButtons_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("counts");
        QTest::newRow("the sentence as written") << "she reads a good book."
                                                 << "1/0";
        QTest::newRow("its initials") << "sragb"
                                      << "1/0";
        QTest::newRow("wrong order") << "rsagb"
                                     << "0/1";
        // The rest of the last word and the blank after it are its own: the
        // verdict stays on screen, though extra words are left unused.
        QTest::newRow("wrong order, a blank after it") << "rsagb "
                                                       << "0/1";
        QTest::newRow("the last word typed out, a blank after it") << "she reads a good book "
                                                                   << "1/0";
    }
    void typingHardButtons()
    {
        QFETCH(QString, typed);
        QFETCH(QString, counts);
        p = std::make_unique<Program>();
        p->store->setValue("Study/HardWordButtons", true);
        p->writeIni(SettingsFor(
            p->writeQuestions("q.txt", {"She reads a good book.\t彼女は良い本を読む。",
                                        "Xylophones zoom quietly.\t一", "Very wild yaks.\t二"})));
        frmMain& w = p->start();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.Ui().mnuStudyHardWords->isChecked());
        QCOMPARE(w.View().WordButtonCount(), 1 + 5 + 3);
        QTestEventList keys;
        keys.addKeyClicks(typed);
        Press(keys, w);
        const QuestionRecord& r = p->m().QuestionTable()[1];
        QCOMPARE(QString("%1/%2").arg(r.CorrectCount).arg(r.WrongCount), counts);
        QCOMPARE(p->m().Current().LineNo, 1);
        QVERIFY(!w.Ui().Verdict->text().isEmpty());
    }

    // Every command is in the 学習 menu with its key, and its button says it.
    void studyMenu()
    {
        frmMain& w = open({"Go now.\t一"});
        QStringList rows;
        for (QAction* a : w.Ui().mnuStudy->actions()) {
            if (!a->isSeparator())
                rows << a->text() + '=' + a->shortcut().toString();
        }
        QCOMPARE(rows, (QStringList{"開始=F5",
                                    "チェック=F2",
                                    "次=PgDown",
                                    "前=PgUp",
                                    "クリア=Ctrl+L",
                                    "Give up=Ctrl+G",
                                    "元に戻す=Ctrl+Z",
                                    "間違えたら正解を表示=",
                                    "単語ボタンを難しくする=",
                                    "最初から=",
                                    "読み上げ=F6",
                                    "正解後に読み上げる=",
                                    "聞き取り=",
                                    "ゆっくりもう一度=Shift+F6",
                                    "声=",
                                    "速さ=",
                                    "学習状況=F7",
                                    "今日の復習=F8",
                                    "1日の新しい問題数...=",
                                    "日付の区切り...=",
                                    "記憶モデルを最適化...=",
                                    "目標の定着率...="}));
        QVERIFY(w.Ui().BNext->toolTip().contains("PgDown"));
        QVERIFY(w.Ui().BGiveup->toolTip().contains("Ctrl+G"));
        QStringList menus;
        for (QAction* a : w.menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"ﾌｧｲﾙ(&F)", "学習(&S)", "表示(&V)", "ヘルプ(&H)"}));
    }

    // The focus starts where the next key is needed, and it can be seen.
    // The menu bar's overflow arrows are read when first drawn, and are the
    // style's own arrows.
    void menuBarOverflowArrows()
    {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
        for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                 QStyle::SP_ToolBarVerticalExtensionButton}) {
            const QIcon ours = QApplication::style()->standardIcon(which);
            QVERIFY(!ours.isNull());
            QVERIFY(!ours.pixmap(16, 16).isNull());
            QCOMPARE(ours.pixmap(16, 16).toImage(),
                     fusion->standardIcon(which).pixmap(16, 16).toImage());
        }
    }

    void focusIsUsefulAndVisible()
    {
        frmMain& w = open({"Go now.\t一"});
        QCOMPARE(QApplication::focusWidget(), w.WordButtons()[1]);
        const QImage shot = w.WordButtons()[1]->grab().toImage();
        int dark = 0;
        for (int x = 0; x < shot.width(); ++x)
            dark += shot.pixel(x, 1) == FocusFrameColour;
        QVERIFY2(dark > shot.width() / 2, qPrintable(QString::number(dark)));
        const QImage other = w.Ui().BNext->grab().toImage();
        for (int x = 0; x < other.width(); ++x)
            QVERIFY(other.pixel(x, 1) != FocusFrameColour);

        p = std::make_unique<Program>();
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", {"Go now.\t一"}), 1));
        frmMain& postcard = p->start();
        postcard.show();
        postcard.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&postcard));
        QCOMPARE(QApplication::focusWidget(), postcard.Ui().BStart);
    }

    // Sentences beyond the designed grid: every button inside the window,
    // none overlapping, captions readable, and answerable by typing.
    void longSentencesFit_data()
    {
        QTest::addColumn<int>("words");
        QTest::newRow("33 words") << 33;
        QTest::newRow("60 words") << 60;
        QTest::newRow("100 words") << 100;
    }
    void longSentencesFit()
    {
        QFETCH(int, words);
        frmMain& w = open({LongSentence(words)});
        QCOMPARE(int(w.WordButtons().size()) - 1, words);
        const QRect client = w.centralWidget()->rect();
        const int buttonsTop = w.Ui().BNext->y();
        QList<QRect> placed;
        for (int i = 1; i <= words; ++i) {
            QPushButton* b = w.WordButtons()[i];
            QVERIFY(b->isVisible());
            const QRect r(b->mapTo(w.centralWidget(), QPoint(0, 0)), b->size());
            QVERIFY2(client.contains(r) && r.bottom() < buttonsTop,
                     qPrintable(QStringLiteral("%1 at %2,%3").arg(i).arg(r.x()).arg(r.y())));
            QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) <= r.width());
            QVERIFY(b->font().pointSizeF() >= 9);
            for (const QRect& o : placed)
                QVERIFY(!o.intersects(r));
            placed << r;
        }
        QVERIFY(!w.findChild<QScrollArea*>("wordArea"));
        QTestEventList keys;
        for (int i = 0; i < words; ++i)
            keys.addKeyClicks(QString(QChar('a' + i / 26)) + QChar('a' + i % 26));
        Press(keys, w);
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, 1);
    }

    // A sentence longer still scrolls within the word area; every word stays
    // reachable by typing.
    void veryLongSentenceScrolls()
    {
        frmMain& w = open({LongSentence(300)});
        auto* area = w.findChild<QScrollArea*>("wordArea");
        QVERIFY(area);
        QVERIFY(w.centralWidget()->rect().contains(area->geometry()));
        QTestEventList keys;
        for (int i = 0; i < 300; ++i)
            keys.addKeyClicks(QString(QChar('a' + i / 26)) + QChar('a' + i % 26));
        Press(keys, w);
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, 1);
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
