// Studying on the real window: word buttons, judging, give-up, navigation and
// the postcard modes.
#include "TestSupport.h"
#include "ui/FocusStyle.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>
#include <QtTest>
#include <set>

namespace {

QPushButton* Word(frmMain& w, const QString& word)
{
    return WordButton(w, word);
}

void Click(QWidget* b)
{
    QVERIFY(b);
    QVERIFY(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
}

QString Face(QPushButton* b)
{
    return FaceOf(b).name();
}

// Stands beneath the program's style and notes the identity of every palette a
// button face reaches Fusion with: Fusion keeps each face it draws under that
// identity for as long as the program runs.
class FaceRecorder : public QProxyStyle
{
public:
    FaceRecorder() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelButtonCommand)
            palettes.insert(option->palette.cacheKey());
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    mutable std::set<qint64> palettes;
};

} // namespace

class TestStudyLoop : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> p;

    // A window on a question file, with messages on, shown on the screen.
    frmMain& open(const QStringList& questions, int operationMode = 0,
                  const QStringList& history = {}, int displayMode = 0)
    {
        p = std::make_unique<Program>();
        const QString q = p->writeQuestions("q.txt", questions);
        const QString c = p->writeQuestions("c.txt", {"正解です！"});
        const QString wr = p->writeQuestions("w.txt", {"残念！"});
        const QString g = p->writeQuestions("g.txt", {"答えを見ましょう。"});
        QStringList s = SettingsFor(q, operationMode, displayMode, {c, wr, g});
        s[0] = s[1] = s[2] = " 1 ";
        if (!history.isEmpty())
            s << "History ("
              << "0: " + q << history << ")History";
        p->writeIni(s);
        frmMain& w = p->start();
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("window not exposed");
        return w;
    }

private slots:
    void initTestCase() { PrepareApplication(); }
    void cleanup() { p.reset(); }

    void wordsClickedInOrderAreJudgedCorrect()
    {
        frmMain& w = open({"I am fine.\t私は元気です。"});
        QCOMPARE(w.Ui().Quest->text(), QString("私は元気です。"));
        QCOMPARE(WordsOnWindow(w), (QStringList{" am", " fine.", "I"}));
        QCOMPARE(p->w().View().WordButtonCount(), 4);
        QCOMPARE(Word(w, " am")->text(), QString(" am"));
        QCOMPARE(Face(Word(w, "I")), QString("#c0ffff"));
        Click(Word(w, "I"));
        QCOMPARE(Face(Word(w, "I")), QString("#c0c0c0"));
        Click(Word(w, " am"));
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, 0);
        Click(Word(w, " fine."));
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("I am fine."));
        QCOMPARE(w.Ui().LabelCHK->text(), QString("正解です！"));
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, 1);
        QCOMPARE(p->m().QuestionTable()[1].WrongCount, 0);
    }

    void wrongOrderIsJudgedWrong()
    {
        frmMain& w = open({"I am fine.\t私は元気です。"});
        p->m().Settings.ShowWrongMessage = 0;
        // The answer stays in the box when the right sentence is not shown.
        w.Ui().mnuStudyShowAnswer->setChecked(false);
        w.Ui().LabelCHK->setText("before");
        Click(Word(w, " am"));
        Click(Word(w, "I"));
        Click(Word(w, " fine."));
        QCOMPARE(w.Ui().Anser->toPlainText(), QString(" amI fine."));
        QCOMPARE(w.Ui().LabelCHK->text(), QString()); // message off: the label is cleared
        QCOMPARE(p->m().QuestionTable()[1].WrongCount, 1);
    }

    void takingBackCutsTheTail()
    {
        frmMain& w = open({"I am fine.\t私は元気です。"});
        Click(Word(w, "I"));
        Click(Word(w, " am"));
        Click(Word(w, "I"));
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("I a"));
        QCOMPARE(Face(Word(w, "I")), QString("#c0ffff"));
        // Edited so that a used word no longer occurs: nothing changes.
        w.Ui().Anser->setPlainText("xyz");
        Click(Word(w, " am"));
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("xyz"));
        QCOMPARE(Face(Word(w, " am")), QString("#c0c0c0"));
    }

    void clearMakesEveryWordAvailable()
    {
        frmMain& w = open({"I am fine.\t私は元気です。"});
        Click(Word(w, "I"));
        Click(Word(w, " am"));
        w.Ui().Label3->show();
        Click(w.Ui().BClear);
        QCOMPARE(w.Ui().Anser->toPlainText(), QString());
        QCOMPARE(Face(Word(w, "I")), QString("#c0ffff"));
        QCOMPARE(Face(Word(w, " am")), QString("#c0ffff"));
        QVERIFY(!w.Ui().Label3->isVisible());
    }

    void nineWordsStartASecondColumn()
    {
        frmMain& w = open({"a b c d e f g h i\tJ"});
        QCOMPARE(p->w().View().WordButtonCount(), 10);
        QCOMPARE(w.WordButtons()[9]->mapTo(w.centralWidget(), QPoint()),
                 QPoint(TwipsToPixels(2640), TwipsToPixels(2740)));
        QCOMPARE(w.WordButtons()[8]->mapTo(w.centralWidget(), QPoint()),
                 QPoint(TwipsToPixels(440), TwipsToPixels(5540)));
        QCOMPARE(w.WordButtons()[1]->size(), w.WordButtons()[0]->size());
        QVERIFY(w.WordButtons()[1]->font().bold());
        QVERIFY(!w.WordButtons()[0]->isVisible());
    }

    void ampersandIsShownLiterally()
    {
        frmMain& w = open({"Tom&Jerry run.\tJ"});
        QPushButton* b = Word(w, "Tom&Jerry");
        QVERIFY(b);
        QCOMPARE(b->text(), QString("Tom&&Jerry"));
        Click(b);
        Click(Word(w, " run."));
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, 1);
    }

    void statusBarForRecord12()
    {
        QStringList questions, history{"1: 12", "2: 36"};
        for (int i = 1; i <= 12; ++i) {
            questions << "a\tb";
            history << QStringLiteral("3: %1 %1 3 0 %2 0").arg(i).arg(i == 12 ? 3 : 0);
        }
        frmMain& w = open(questions, 0, history);
        for (int i = 0; i < 11; ++i)
            Click(w.Ui().BNext);
        QCOMPARE(p->m().CurrentIndex, 12);
        QCOMPARE(w.Ui().Text1->text(), QString("12"));
        QCOMPARE(w.StatusText(), p->path("q.txt") + " 番号：12 正解数：3 誤答数：0");
    }

    void navigationMessages()
    {
        frmMain& w = open({"One.\t一", "", "Two.\t二"});
        Click(w.Ui().BBack);
        QCOMPARE(w.Ui().LabelCHK->text(), QString("ここが最初の問題です。"));
        Click(w.Ui().BNext);
        QCOMPARE(w.Ui().Quest->text(), QString("二"));
        QCOMPARE(w.Ui().Text1->text(), QString("2"));
        Click(w.Ui().BNext);
        QCOMPARE(w.Ui().LabelCHK->text(), QString("これ以上問題はありません"));
        QCOMPARE(w.Ui().Quest->text(), QString("二")); // the previous question stays
        QCOMPARE(p->w().View().WordButtonCount(), 0);
        Click(w.Ui().BNext);
        QCOMPARE(w.Ui().LabelCHK->text(), QString("もうこれ以上問題がありません"));
        Click(w.Ui().BBack);
        QCOMPARE(w.Ui().Quest->text(), QString("二"));
        QCOMPARE(p->w().View().WordButtonCount(), 2);
    }

    void limitRefusalKeepsTheQuestion()
    {
        frmMain& w = open({"One.\t一", "Two.\t二", "Three.\t三"});
        p->m().Settings.LimitQuestionCount = 1;
        w.Ui().Text2->setText("1");
        w.Ui().Anser->setPlainText("typed");
        Click(w.Ui().BNext);
        QCOMPARE(w.Ui().LabelCHK->text(), QString("ここが最後の問題です。"));
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("typed"));
        QCOMPARE(p->w().View().WordButtonCount(), 2);
        // Not a number in the box: no limit applies.
        w.Ui().Text2->setText("many");
        Click(w.Ui().BNext);
        QCOMPARE(w.Ui().Quest->text(), QString("二"));
        w.Ui().Text2->setText("99999999");
        Click(w.Ui().BNext);
        QCOMPARE(w.Ui().Quest->text(), QString("三"));
    }

    void typingANumberRestartsTheCount()
    {
        frmMain& w = open({"One.\t一", "Two.\t二"});
        Click(w.Ui().BNext);
        QCOMPARE(w.Ui().Text1->text(), QString("2"));
        w.Ui().Text2->clear();
        QCOMPARE(w.Ui().Text1->text(), QString("2"));
        QTest::keyClicks(w.Ui().Text2, "5");
        QCOMPARE(w.Ui().Text1->text(), QString("1"));
        QCOMPARE(p->m().CurrentNumber, 1);
        QTest::keyClicks(w.Ui().Text2, "x");
        QCOMPARE(p->m().CurrentNumber, 1);
    }

    // Praise is drawn in green, not in the colour of the other comments; the
    // comment line is drawn over the word area's first row; the grade
    // buttons say their keys.
    void commentLine()
    {
        frmMain& w = open({"I am fine.\t私は元気です。", "We won.\t勝った。"});
        const QColor own = w.Ui().LabelCHK->palette().color(QPalette::WindowText);
        const QRect line = w.Ui().LabelCHK->geometry();
        for (const QPoint at : {line.bottomLeft() + QPoint(40, 0), line.center()})
            QCOMPARE(w.centralWidget()->childAt(at), w.Ui().LabelCHK);
        Answer(w, true);
        QCOMPARE(w.Ui().LabelCHK->text(), QString("正解です！"));
        const QColor praise = w.Ui().LabelCHK->palette().color(QPalette::WindowText);
        QVERIFY(praise.green() > praise.red());
        w.BNext_Click();
        Answer(w, false);
        QCOMPARE(w.Ui().LabelCHK->text(), QString("残念！"));
        QCOMPARE(w.Ui().LabelCHK->palette().color(QPalette::WindowText), own);
        QCOMPARE(w.Ui().BNotYet->text(), QString("まだ (1)"));
        QCOMPARE(w.Ui().BRemembered->text(), QString("覚えた (2)"));

        // Revealed, the grade buttons lie over the word area and take clicks.
        frmMain& cards = open({"We won.\t勝った。"}, 1);
        cards.BStart_Click();
        cards.View().CheckKey();
        for (QPushButton* grade : {cards.Ui().BNotYet, cards.Ui().BRemembered}) {
            QVERIFY(grade->isVisible());
            QCOMPARE(cards.centralWidget()->childAt(grade->geometry().center()), grade);
        }
    }

    void giveUpTwice()
    {
        {
            // Nothing built: no あなたの回答 heading over nothing.
            frmMain& fresh = open({"I am fine.\t私は元気です。"});
            Click(fresh.Ui().BGiveup);
            QVERIFY(!fresh.Ui().Label3->isVisible());
            QVERIFY(!fresh.Ui().Label4->isVisible());
        }
        frmMain& w = open({"I am fine.\t私は元気です。"});
        Click(Word(w, "I"));
        Click(w.Ui().BGiveup);
        QVERIFY(w.Ui().Label3->isVisible());
        QCOMPARE(w.Ui().Label4->text(), QString("I"));
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("I am fine."));
        QCOMPARE(w.Ui().LabelCHK->text(), QString("答えを見ましょう。"));
        QCOMPARE(p->w().View().WordButtonCount(), 0);
        // A second give-up does nothing: the answer shown stays the learner's.
        Click(w.Ui().BGiveup);
        QCOMPARE(w.Ui().Label4->text(), QString("I"));
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount + p->m().QuestionTable()[1].WrongCount, 0);
        Click(w.Ui().BClear); // no word buttons: nothing happens
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("I am fine."));
    }

    void postcardJapaneseToEnglish()
    {
        frmMain& w = open({"I am fine.\t私は元気です。"}, 1);
        Click(w.Ui().BCheck);
        QCOMPARE(w.Ui().LabelCHK->text(), QString("問題文を表示してください。"));
        Click(w.Ui().BStart);
        QCOMPARE(w.Ui().Quest->text(), QString("私は元気です。"));
        QVERIFY(!w.Ui().BClear->isVisible());
        w.Ui().Anser->setPlainText("my guess");
        Click(w.Ui().BCheck);
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("I am fine."));
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, 0);
        QCOMPARE(w.StatusText(), p->path("q.txt"));
    }

    // A revealed card is graded with まだ or 覚えた in either postcard mode: the
    // same counters as a verdict, then the next card; going on without a
    // grade counts nothing.
    void gradedCards_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Japanese to English") << 1;
        QTest::newRow("English to Japanese") << 2;
    }
    void gradedCards()
    {
        QFETCH(int, mode);
        frmMain& w = open({"One.\t一", "Two.\t二", "Three.\t三"}, mode);
        QVERIFY(!w.Ui().BRemembered->isVisible());
        Click(w.Ui().BStart);
        QVERIFY(!w.Ui().BRemembered->isVisible()); // nothing to grade before the reveal
        w.View().CheckKey();
        QVERIFY(w.Ui().BNotYet->isVisible() && w.Ui().BRemembered->isVisible());
        Click(w.Ui().BRemembered);
        QCOMPARE(w.Ui().Quest->text(), QString(mode == 1 ? "二" : "Two."));
        QVERIFY(!w.Ui().BRemembered->isVisible());
        w.View().CheckKey();
        Click(w.Ui().BNotYet);
        w.View().CheckKey();
        Click(w.Ui().BNext); // ungraded
        QCOMPARE(CountsInMemory(p->m()), (QStringList{"1/0", "0/1", "0/0"}));
        QVERIFY(p->m().Unsaved);
        Click(w.Ui().BExit);
        QCOMPARE(CountsOnDisk(p->ini(), p->path("q.txt")), (QStringList{"1/0", "0/1", "0/0"}));

        // Shown again with the correct ones hidden, the card known is skipped.
        QStringList s = QString::fromUtf8(ReadBytes(p->ini())).split("\r\n");
        s.removeLast(); // after the last line's end
        s[16] = " 1 ";  // line 17: the display mode
        p->writeIni(s);
        frmMain& again = p->start();
        again.BStart_Click();
        QCOMPARE(again.Ui().Quest->text(), QString(mode == 1 ? "二" : "Two."));
    }

    void postcardEnglishToJapanese()
    {
        frmMain& w = open({"I am fine.\t私は元気です。", "No tab here"}, 2);
        w.View().JudgeAnswer();
        QCOMPARE(w.Ui().LabelCHK->text(), QString("問題文を表示してください。"));
        Click(w.Ui().BStart);
        QCOMPARE(w.Ui().Quest->text(), QString("I am fine."));
        // The reveal shows the Japanese; チェック stays hidden in this mode.
        w.View().JudgeAnswer();
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("私は元気です。"));
        QVERIFY(!w.Ui().BCheck->isVisible());
        QVERIFY(w.Ui().BRemembered->isVisible());
        Click(w.Ui().BNext);
        QVERIFY(!w.Ui().BRemembered->isVisible());
        QCOMPARE(w.Ui().Quest->text(), QString("No tab here"));
    }

    // A line without a TAB is all sentence: shown whole, no word buttons, and a
    // give-up or a reveal shows it whole.
    void lineWithoutTab()
    {
        frmMain& w = open({"One.\t一", "Just words"});
        Click(w.Ui().BNext);
        QCOMPARE(w.Ui().Quest->text(), QString("Just words"));
        QCOMPARE(p->w().View().WordButtonCount(), 0);
        w.View().JudgeAnswer();
        QCOMPARE(w.Ui().LabelCHK->text(), QString("単語ボタンを表示してください。"));
        Click(w.Ui().BGiveup);
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("Just words"));
        // Start on it: the question area empties and nothing is built.
        w.View().ShowCurrentQuestion();
        QCOMPARE(w.Ui().Quest->text(), QString());
        QCOMPARE(w.Ui().Anser->toPlainText(), QString());
        QCOMPARE(p->w().View().WordButtonCount(), 0);
    }

    void countersStopAtTheLimit()
    {
        frmMain& w = open({"Go.\t行け。"}, 0, {"1: 1", "2: 7", "3: 1 1 7 0 32767 0"});
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, 32767);
        Click(Word(w, "Go."));
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, 32767);
    }

    void correctMessageWithEmptyListKeepsLabel()
    {
        frmMain& w = open({"Go.\t行け。"});
        p->m().CorrectMessageCount = 0;
        w.Ui().LabelCHK->setText("kept");
        Click(Word(w, "Go."));
        QCOMPARE(w.Ui().LabelCHK->text(), QString("kept"));
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, 1);
    }

    // Going from question to question and clicking words leaves nothing
    // behind: no widgets in the window, and no new palettes for the style to
    // keep faces under, however long the study goes on.
    void manyMovesLeaveNothingBehind()
    {
        auto* recorder = new FaceRecorder;
        QApplication::setStyle(new FocusStyle(recorder));
        const auto restore = qScopeGuard([this] {
            p.reset();
            QApplication::setStyle(new FocusStyle);
        });
        frmMain& w = open({"One two three.\t一", "Four five six seven.\t二", "Eight nine.\t三"});
        auto study = [&] {
            for (int i = 0; i < 12; ++i) {
                Click(i % 6 < 3 ? w.Ui().BNext : w.Ui().BBack);
                // Past the last question no buttons are left to click.
                if (w.WordButtons().size() > 1)
                    Click(w.WordButtons()[1]);
                w.grab();
                if (i % 4 == 0) {
                    Click(w.Ui().BClear);
                    w.grab();
                }
            }
        };
        // Every face, in every state it can be in, is drawn once.
        study();
        // Widgets beside the word buttons of the question on display.
        auto others = [&] {
            return w.findChildren<QWidget*>().size() - qsizetype(w.WordButtons().size());
        };
        const qsizetype widgets = others();
        const size_t palettes = recorder->palettes.size();
        QVERIFY(palettes > 0);
        for (int round = 0; round < 5; ++round)
            study();
        QCOMPARE(others(), widgets);
        QCOMPARE(recorder->palettes.size(), palettes);
    }

    // A command that arrives while another runs waits for it to end.
    void commandsNeverNest()
    {
        frmMain& w = open({"One.\t一", "Two.\t二"});
        QStringList order;
        w.Handle([&] {
            order << "outer start";
            w.Handle([&] { order << "inner"; });
            order << "outer end";
        });
        QCOMPARE(order, (QStringList{"outer start", "outer end"}));
        QTRY_COMPARE(order.size(), 3);
        QCOMPARE(order.last(), QString("inner"));
    }

    // Each file opens on the question last shown in it, kept per file in the
    // settings store, where the display mode still asks it; 最初から goes to
    // the first. A fresh settings store starts at question 1.
    void resumePerFile()
    {
        frmMain& w = open({"One.\t一", "Two.\t二", "Three.\t三", "Four.\t四"});
        QCOMPARE(p->m().Current().LineNo, 1);
        GoToLine(w, 3);
        frmMain& again = p->start();
        QCOMPARE(p->m().Current().LineNo, 3);
        QCOMPARE(again.Ui().Quest->text(), QString("三"));
        again.Ui().mnuStudyFromStart->trigger();
        QCOMPARE(p->m().Current().LineNo, 1);
        QCOMPARE(again.Ui().Text1->text(), QString("1"));
        // A question the display mode no longer asks: the first that it asks.
        GoToLine(again, 2);
        Answer(again, true);
        again.BExit_Click();
        AppSettings notYet = p->m().Settings;
        notYet.DisplayMode = DisplayFilter::NotYetCorrect;
        frmMain& third = p->start();
        QVERIFY(third.ApplyOptions(notYet, true));
        QCOMPARE(p->m().Current().LineNo, 1);
        // Another file has a place of its own.
        const QString other = p->writeQuestions("other.txt", {"A.\tあ", "B.\tい"});
        third.BExit_Click();
        AppSettings second = p->m().Settings;
        second.QuestionFile = other;
        second.DisplayMode = DisplayFilter::All;
        frmMain& fourth = p->start();
        QVERIFY(fourth.ApplyOptions(second, true));
        QCOMPARE(p->m().Current().LineNo, 1);
    }
};

QTEST_MAIN(TestStudyLoop)
#include "test_studyloop.moc"
