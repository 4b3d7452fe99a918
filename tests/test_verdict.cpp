// What a verdict shows on the window, and taking it back: the verdict in words
// whatever the message switches say, the right sentence with the words that
// differ marked after a wrong answer, 元に戻す, the word buttons never in answer
// order, and the sample settings of an installed first run.
#include "TestSupport.h"
#include "ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QtTest>

class TestVerdict : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> p;

    // A window on questions in word-button mode with every message switch off.
    frmMain& open(const QStringList& questions, int mode = 0)
    {
        return OpenActive(p, questions, mode);
    }

    // The words of the buttons in the order they stand on the window.
    static QStringList ButtonOrder(frmMain& w)
    {
        QStringList words;
        for (size_t i = 1; i < w.WordButtons().size(); ++i)
            words << w.View().Words().WordOf(static_cast<int>(i));
        return words;
    }

    static void Undo(frmMain& w) { w.Ui().mnuStudyUndo->trigger(); }

private slots:
    void initTestCase() { PrepareApplication(); }
    void cleanup() { p.reset(); }

    // ○ 正解 / × 不正解 after every verdict with the messages off, emptied with
    // the question.
    void verdictInWords()
    {
        frmMain& w = open({"I am fine.\t一", "You are kind.\t二"});
        const Module1& m = p->m();
        QCOMPARE(m.Settings.ShowCorrectMessage + m.Settings.ShowWrongMessage, 0);
        QVERIFY(w.Ui().Verdict->text().isEmpty());
        Answer(w, true);
        QCOMPARE(w.Ui().Verdict->text(), QString("○ 正解"));
        QVERIFY(w.Ui().LabelCHK->text().isEmpty());
        w.BNext_Click();
        QVERIFY(w.Ui().Verdict->text().isEmpty());
        Answer(w, false);
        QCOMPARE(w.Ui().Verdict->text(), QString("× 不正解"));
        QVERIFY(!w.Ui().Verdict->geometry().intersects(w.Ui().LabelCHK->geometry()));
        w.BBack_Click();
        QVERIFY(w.Ui().Verdict->text().isEmpty());
    }

    // After a wrong answer: the answer beside the right sentence, the words
    // that differ marked; off, the answer stays in the box as designed.
    void rightSentenceAfterWrong()
    {
        frmMain& w = open({"I am fine.\t一"});
        QVERIFY(w.Ui().mnuStudyShowAnswer->isChecked());
        Answer(w, false); // " fine. amI"
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("I am fine."));
        QVERIFY(w.Ui().Label3->isVisible());
        QVERIFY(w.Ui().Label4->isVisible());
        QCOMPARE(w.Ui().Label4->textFormat(), Qt::RichText);
        QVERIFY(w.Ui().Label4->text().contains("<b><u>"));
        // The answer's words apart, as the learner picked them.
        QVERIFY2(!w.Ui().Label4->text().contains("amI"), qPrintable(w.Ui().Label4->text()));
        // A long answer wraps over the word area instead of being cut.
        const QRect line = TwipsRect(960, 3480, 8295, 495);
        QVERIFY(w.Ui().Label4->wordWrap());
        QVERIFY(w.Ui().Label4->height() > 3 * line.height());
        QVERIFY(w.Ui().Anser->toHtml().contains("text-decoration: underline") ||
                w.Ui().Anser->toHtml().contains("underline"));
        QVERIFY(!w.WordButtons()[1]->isVisible());
        QCOMPARE(p->m().QuestionTable()[1].WrongCount, 1);
        // Letters typed on go nowhere near the answer box; Return goes on.
        QCOMPARE(QApplication::focusWidget(), w.Ui().BNext);
        QTest::keyClicks(QApplication::focusWidget(), "og.");
        QCOMPARE(w.Ui().Anser->toPlainText(), QString("I am fine."));
        QVERIFY(w.Ui().Typed->text().isEmpty());
        // クリア brings the buttons back for another try.
        w.BClear_Click();
        QVERIFY(w.WordButtons()[1]->isVisible());
        QVERIFY(!w.Ui().Label3->isVisible());
        QVERIFY(w.Ui().Anser->toPlainText().isEmpty());
        Answer(w, true);
        QCOMPARE(w.Ui().Verdict->text(), QString("○ 正解"));
        QVERIFY(!w.Ui().Label3->isVisible());

        // Off: kept in the settings store, and a wrong answer stays as built.
        w.Ui().mnuStudyShowAnswer->setChecked(false);
        QCOMPARE(p->store->value("Study/ShowAnswerAfterWrong").toBool(), false);
        w.BClear_Click();
        Answer(w, false);
        QCOMPARE(w.Ui().Verdict->text(), QString("× 不正解"));
        QVERIFY(!w.Ui().Label3->isVisible());
        QCOMPARE(w.Ui().Anser->toPlainText(), QString(" fine. amI"));
        // A give-up shows the answer on the designed line, its words apart.
        w.BGiveup_Click();
        QCOMPARE(w.Ui().Label4->geometry(), line);
        QCOMPARE(w.Ui().Label4->textFormat(), Qt::PlainText);
        QCOMPARE(w.Ui().Label4->text(), QString("fine. am I"));
        frmMain& again = p->start();
        QVERIFY(!again.Ui().mnuStudyShowAnswer->isChecked());
    }

    // 元に戻す takes the last verdict back: the counter goes down, the answer
    // and the buttons go back to before the last word; the counts written at
    // 終了 are those after the undo.
    void undo_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("after a right answer") << true;
        QTest::newRow("after a wrong answer") << false;
    }
    void undo()
    {
        QFETCH(bool, right);
        frmMain& w = open({"I am fine.\t一"});
        Answer(w, right);
        QCOMPARE(CountsInMemory(p->m()), QStringList{right ? "1/0" : "0/1"});
        Undo(w);
        QCOMPARE(CountsInMemory(p->m()), QStringList{"0/0"});
        QVERIFY(w.Ui().Verdict->text().isEmpty());
        QVERIFY(!w.Ui().Label3->isVisible());
        QCOMPARE(w.Ui().Anser->toPlainText(), QString(right ? "I am" : " fine. am"));
        const QString last = right ? " fine." : "I";
        QPushButton* lastButton = WordButton(w, last);
        QVERIFY(lastButton && lastButton->isVisible());
        QCOMPARE(FaceOf(lastButton), QColor(0xC0, 0xFF, 0xFF));
        // A second undo has nothing left to take back.
        Undo(w);
        QCOMPARE(CountsInMemory(p->m()), QStringList{"0/0"});
        // The last word again gives the verdict again.
        QTest::mouseClick(lastButton, Qt::LeftButton);
        QCOMPARE(CountsInMemory(p->m()), QStringList{right ? "1/0" : "0/1"});
        Undo(w);
        w.BExit_Click();
        QCOMPARE(CountsOnDisk(p->ini(), p->path("q.txt")), QStringList{"0/0"});
    }

    // Once the window moved on, the verdict stays.
    void undoAfterMovingOnDoesNothing()
    {
        frmMain& w = open({"I am fine.\t一", "You are kind.\t二"});
        Answer(w, true);
        w.BNext_Click();
        Undo(w);
        QCOMPARE(CountsInMemory(p->m()), (QStringList{"1/0", "0/0"}));
        w.BBack_Click();
        Undo(w);
        QCOMPARE(CountsInMemory(p->m()), (QStringList{"1/0", "0/0"}));
    }

    // The buttons never stand in the answer's order where another order
    // exists: a two-word sentence is always swapped.
    void buttonsNeverInAnswerOrder()
    {
        frmMain& w = open({"Go now.\t一", "No no no.\t二"});
        for (int i = 0; i < 40; ++i) {
            QCOMPARE(ButtonOrder(w), (QStringList{" now.", "Go"}));
            w.BStart_Click();
        }
        w.BNext_Click();
        QCOMPARE(ButtonOrder(w).size(), 3);
    }

    // An installed first run's settings name the samples with the messages on.
    void sampleSettings()
    {
        Program folder;
        const AppSettings s = SampleSettings("/usr/share/quillmere/samples");
        IniFile ini(folder.ini());
        ini.Read();
        QCOMPARE(ini.WriteSettings(s), IniResult::Done);
        AppSettings back;
        IniFile again(folder.ini());
        again.Read();
        again.TakeSettings(back);
        QCOMPARE(back, s);
        QCOMPARE(back.QuestionFile, QString("/usr/share/quillmere/samples/questions.txt"));
        QCOMPARE(back.ShowCorrectMessage + back.ShowWrongMessage + back.ShowGiveupMessage, 3);
        QCOMPARE(back.OperationMode, Operation::WordButtons);
    }
};

QTEST_MAIN(TestVerdict)
#include "test_verdict.moc"
