// The study session without a window: what each operation mode shows, the
// phase each command moves a question to (and what it counts and records),
// and the moves, going to a line, mixing and dropping.
#include "TestSupport.h"
#include "quiz/StudySession.h"

#include <QtTest>

// Registers Phase so it can be a data column and be read with QFETCH.
Q_DECLARE_METATYPE(Phase)

namespace {

// A session over three questions in mode, its first question shown.
struct Fixture
{
    // Members are destroyed in reverse order, so the session and the module go before the
    // directory that holds their files is removed.
    QTemporaryDir dir;
    Module1 m;
    std::unique_ptr<StudySession> s;
    // Events from answered, in the order they were sent; phases() and oneAnswerOneValue() read
    // them.
    std::vector<StudyEvent> answers;

    // The mode is cast to Operation. The perMode rows show 0 as word buttons, 1 as Japanese to
    // English postcards and 2 as English to Japanese.
    explicit Fixture(int mode)
    {
        const QString q = dir.filePath("q.txt");
        WriteBytes(q, CrLf({"One two.\t一", "Red blue.\t二", "I am fine.\t三"}));
        m.Ini = IniFile(dir.filePath("english.ini"));
        m.Settings.OperationMode = static_cast<Operation>(mode);
        s = std::make_unique<StudySession>(m);
        // Connected before Take and Start, so no answer event is missed.
        QObject::connect(s.get(), &StudySession::answered,
                         [this](const StudyEvent& e) { answers.push_back(e); });
        s->Take(PrepareQuestionFile(m.Ini, m.Settings.DisplayMode, q));
        m.CurrentIndex = 1;
        m.CurrentNumber = 1;
        s->Start();
    }
    // Picks the word buttons that spell words, in that order.
    void Pick(const QStringList& words)
    {
        // For each word, the scan starts at button 1 (slot 0 is unused) and takes the first unused
        // button whose trimmed text matches. The answer is passed through PickWord so each pick
        // adds to the one before. A word with no matching button is skipped.
        QString answer;
        for (const QString& word : words) {
            const WordButtons& b = s->Words();
            for (int i = 1; i < b.words.size(); ++i) {
                if (b.words[i].trimmed() == word && !b.used[static_cast<size_t>(i)]) {
                    answer = s->PickWord(i, answer)->answer;
                    break;
                }
            }
        }
    }
    // Record 1's counters as "correct/wrong"; after one right answer this gives "1/0".
    QString Counts() const
    {
        const QuestionRecord& r = m.QuestionTable()[1];
        return QString("%1/%2").arg(r.CorrectCount).arg(r.WrongCount);
    }
};

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    // Word buttons show the Japanese and wait in Idle after a load; postcards wait in Waiting, and
    // mode 2 shows the English.
    void perMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("wordButtons");
        QTest::addColumn<Phase>("empty");
        QTest::newRow("word buttons") << 0 << "一" << true << Phase::Idle;
        QTest::newRow("postcard, Japanese to English") << 1 << "一" << false << Phase::Waiting;
        QTest::newRow("postcard, English to Japanese")
            << 2 << "One two." << false << Phase::Waiting;
    }
    void perMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, shown);
        QFETCH(bool, wordButtons);
        QFETCH(Phase, empty);
        QTemporaryDir dir;
        const QString q = dir.filePath("q.txt");
        WriteBytes(q, CrLf({"One two.\t一", "Red blue.\t二", "I am fine.\t三"}));
        Module1 m;
        m.Ini = IniFile(dir.filePath("english.ini"));
        m.Settings.OperationMode = static_cast<Operation>(mode);
        StudySession s(m);
        QSignalSpy questionShown(&s, &StudySession::questionShown);
        QSignalSpy answered(&s, &StudySession::answered);
        QSignalSpy reset(&s, &StudySession::tableReset);

        // Take is expected to report Loaded and send tableReset once.
        QCOMPARE(s.Take(PrepareQuestionFile(m.Ini, m.Settings.DisplayMode, q)),
                 LoadOutcome::Loaded);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(s.CurrentPhase(), empty);
        m.CurrentIndex = 1;
        m.CurrentNumber = 1;
        QCOMPARE(s.Start(), MoveResult::Found);
        QCOMPARE(s.CurrentPhase(), Phase::Asking);
        QCOMPARE(questionShown.count(), 1);
        auto view = s.Current();
        QVERIFY(view);
        QCOMPARE(view->question, shown);
        QCOMPARE(view->english, QString("One two."));
        QCOMPARE(view->wordButtons, wordButtons);
        QCOMPARE(s.Words().Built(), wordButtons);
        // Only the postcard modes grade.
        QCOMPARE(s.Rules()->graded, mode != 0);

        // A verdict counts once and can be taken back until the session moves.
        QCOMPARE(s.Judge("two One."), std::optional<bool>(false));
        QCOMPARE(m.QuestionTable()[1].WrongCount, 1);
        QVERIFY(s.Unsaved());
        // Undo returns the verdict it took back. answered is then 2: the Wrong event and its Undo.
        QCOMPARE(s.Undo(), std::optional<bool>(false));
        QCOMPARE(s.Undo(), std::nullopt); // only the last one
        QCOMPARE(m.QuestionTable()[1].WrongCount, 0);
        QCOMPARE(answered.count(), 2);

        // Once the session has moved, there is nothing left to undo.
        QCOMPARE(s.Next(std::nullopt), MoveResult::Found);
        QCOMPARE(s.Undo(), std::nullopt);
        QCOMPARE(s.Current()->english, QString("Red blue."));
        QCOMPARE(s.Back(), MoveResult::Found);
        QCOMPARE(s.Current()->english, QString("One two."));
        // questionShown counts 3 (Start, Next and Back); the refused Back sends nothing.
        QCOMPARE(s.Back(), MoveResult::AtFirst);
        QCOMPARE(questionShown.count(), 3);

        // Going to a line the display mode does not ask moves nothing.
        QVERIFY(s.GoToLine(3));
        QCOMPARE(s.Current()->english, QString("I am fine."));
        QVERIFY(!s.GoToLine(9));
        QCOMPARE(s.Current()->english, QString("I am fine."));

        // Mix sends a second reset, returns to index 1 and goes back to the phase seen after the
        // load.
        s.Mix();
        QCOMPARE(reset.count(), 2);
        QCOMPARE(m.CurrentIndex, 1);
        QCOMPARE(s.CurrentPhase(), empty);
        // Saved clears the unsaved flag that Judge set.
        s.Saved();
        QVERIFY(!s.Unsaved());

        // Drop sends a third reset and leaves a line count of -1, unlike the 0 of an emptied
        // table. With no question, Judge, Grade and GiveUp all give nullopt.
        s.Drop();
        QCOMPARE(reset.count(), 3);
        QCOMPARE(m.QuestionLineCount(), -1);
        QVERIFY(!s.Current());
        QCOMPARE(s.Judge("One two."), std::nullopt);
        QCOMPARE(s.Grade(true), std::nullopt);
        QCOMPARE(s.GiveUp(), std::nullopt);
    }

    // Each command from each phase it meets in use: the phase after it, the
    // counters of the question, and the answers recorded (kinds in order).
    void phases_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("recorded");
        using L = QStringList;
        // "right" picks One, then two., and the verdict counts one correct answer.
        QTest::newRow("built right") << 0 << L{"right"} << Phase::Right << "1/0"
                                     << "R";
        QTest::newRow("built wrong") << 0 << L{"wrong"} << Phase::Wrong << "0/1"
                                     << "W";
        // Taking back the last word returns to Asking but keeps the count and the record of the
        // verdict.
        QTest::newRow("a word taken back after the verdict")
            << 0 << L{"right", "take back"} << Phase::Asking << "1/0"
            << "R";
        // A wrong verdict, then clear, then a right one: both verdicts count and both are
        // recorded.
        QTest::newRow("judged again after a word taken back")
            << 0 << L{"wrong", "clear", "right"} << Phase::Right << "1/1"
            << "WR";
        QTest::newRow("give-up") << 0 << L{"give up"} << Phase::GivenUp << "0/0"
                                 << "G";
        // The second give-up records nothing more.
        QTest::newRow("a second give-up records nothing")
            << 0 << L{"give up", "give up"} << Phase::GivenUp << "0/0"
            << "G";
        QTest::newRow("give-up after a right verdict does nothing")
            << 0 << L{"right", "give up"} << Phase::Right << "1/0"
            << "R";
        // After a wrong verdict, give-up moves to GivenUp, but only the W is recorded.
        QTest::newRow("give-up after a wrong verdict shows, records nothing")
            << 0 << L{"wrong", "give up"} << Phase::GivenUp << "0/1"
            << "W";
        QTest::newRow("undo after the verdict") << 0 << L{"wrong", "undo"} << Phase::Asking << "0/0"
                                                << "WU";
        // Undo reaches back past the give-up to the verdict, so the counters return to 0/0.
        QTest::newRow("undo after give-up that followed a verdict")
            << 0 << L{"wrong", "give up", "undo"} << Phase::Asking << "0/0"
            << "WU";
        // Once the verdict is undone, the give-up is recorded as G.
        QTest::newRow("a give-up can grade once the verdict is undone")
            << 0 << L{"wrong", "undo", "give up"} << Phase::GivenUp << "0/0"
            << "WUG";
        // A grade before the reveal changes nothing, because Asking does not allow Grade.
        QTest::newRow("no grade before the reveal")
            << 1 << L{"remembered"} << Phase::Asking << "0/0"
            << "";
        QTest::newRow("revealed") << 1 << L{"reveal"} << Phase::Revealed << "0/0"
                                  << "";
        QTest::newRow("graded 覚えた") << 1 << L{"reveal", "remembered"} << Phase::Graded << "1/0"
                                       << "M";
        QTest::newRow("graded まだ") << 2 << L{"reveal", "not yet"} << Phase::Graded << "0/1"
                                     << "N";
        // Only the first grade after a reveal counts.
        QTest::newRow("one grade a reveal")
            << 2 << L{"reveal", "not yet", "remembered"} << Phase::Graded << "0/1"
            << "N";
        QTest::newRow("a second reveal changes nothing")
            << 1 << L{"reveal", "reveal"} << Phase::Revealed << "0/0"
            << "";
        // Next shows the next question in Asking; record 1 keeps its wrong count.
        QTest::newRow("next shows the next question anew")
            << 0 << L{"wrong", "next"} << Phase::Asking << "0/1"
            << "W";
    }
    void phases()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, commands);
        QFETCH(Phase, phase);
        QFETCH(QString, counts);
        QFETCH(QString, recorded);
        Fixture f(mode);
        QString answer;
        for (const QString& c : commands) {
            if (c == "right")
                f.Pick({"One", "two."});
            else if (c == "wrong")
                f.Pick({"two.", "One"});
            else if (c == "take back")
                f.s->PickWord(f.s->Words().chosen.back(), f.s->JudgedAnswer());
            else if (c == "clear")
                QVERIFY(f.s->Clear());
            else if (c == "give up")
                f.s->GiveUp();
            else if (c == "undo")
                f.s->Undo();
            else if (c == "reveal")
                f.s->Reveal();
            else if (c == "remembered" || c == "not yet")
                f.s->Grade(c == "remembered");
            else if (c == "next")
                f.s->Next(std::nullopt);
        }
        QCOMPARE(f.s->CurrentPhase(), phase);
        QCOMPARE(f.Counts(), counts);
        QString kinds;
        for (const StudyEvent& e : f.answers) {
            // Any kind not in the map becomes '?', which no expected string contains.
            static const QHash<LogKind, QChar> letter = {
                {LogKind::Right, 'R'}, {LogKind::Wrong, 'W'},  {LogKind::GiveUp, 'G'},
                {LogKind::Undo, 'U'},  {LogKind::NotYet, 'N'}, {LogKind::Remembered, 'M'}};
            kinds += letter.value(e.kind, '?');
        }
        QCOMPARE(kinds, recorded);
    }

    // One answer is one value: the question, its text, the mode, the counters
    // after it and before it; an undo carries what it put back.
    void oneAnswerOneValue()
    {
        Fixture f(0);
        f.Pick({"two.", "One"});
        f.s->Undo();
        QCOMPARE(f.answers.size(), size_t(2));
        const StudyEvent& wrong = f.answers[0];
        QCOMPARE(wrong.kind, LogKind::Wrong);
        QCOMPARE(wrong.index, 1);
        QCOMPARE(wrong.line, 1);
        QCOMPARE(wrong.text, QString("One two.\t一"));
        QCOMPARE(wrong.mode, Operation::WordButtons);
        // The Wrong event carries the counters after it (0/1) and before it (0/0).
        QCOMPARE(std::make_pair(wrong.correct, wrong.wrong), std::make_pair(0, 1));
        QCOMPARE(std::make_pair(wrong.correctBefore, wrong.wrongBefore), std::make_pair(0, 0));
        // The elapsed seconds are only checked to lie within a loose range.
        QVERIFY(wrong.seconds >= 0 && wrong.seconds < 60);
        QVERIFY(wrong.at > 0);
        const StudyEvent& undo = f.answers[1];
        QCOMPARE(undo.kind, LogKind::Undo);
        QCOMPARE(std::make_pair(undo.correct, undo.wrong), std::make_pair(0, 0));
        // The Undo event reverses them: after 0/0, before 0/1.
        QCOMPARE(std::make_pair(undo.correctBefore, undo.wrongBefore), std::make_pair(0, 1));
        // The buttons and the answer go back to before the last word.
        QVERIFY(f.s->RestoredAnswer());
        // After the undo, the answer holds only the first word, "two.", and one button is marked
        // used.
        QCOMPARE(f.s->RestoredAnswer()->trimmed(), QString("two."));
        QCOMPARE(std::count(f.s->Words().used.begin(), f.s->Words().used.end(), true), 1);
    }

    // 今日の復習 asks a mistake again after five others (or last), until it
    // is answered right; each answer counts and is recorded as any answer.
    void reviewReasks_data()
    {
        QTest::addColumn<QString>("answers");  // per question shown: R, W, G (give up), U (W, undo)
        QTest::addColumn<QList<int>>("asked"); // lines, in order
        QTest::addColumn<QString>("counts");   // of line 1
        QTest::addColumn<QString>("recorded"); // line 1's answers
        QTest::newRow("right at once") << "RRRRRRRR" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << "1/0"
                                       << "R";
        QTest::newRow("wrong, then right after five others")
            << "WRRRRRRRR" << QList<int>{1, 2, 3, 4, 5, 6, 1, 7, 8} << "1/1"
            << "WR";
        QTest::newRow("wrong twice: back twice")
            << "WRRRRRWRRRRRRR" << QList<int>{1, 2, 3, 4, 5, 6, 1, 7, 8, 1} << "1/2"
            << "WWR";
        // A give-up brings the line back too. Only the later right answer counts, so the counters
        // read 1/0.
        QTest::newRow("given up") << "GRRRRRRRR" << QList<int>{1, 2, 3, 4, 5, 6, 1, 7, 8} << "1/0"
                                  << "GR";
        QTest::newRow("a wrong verdict taken back is not asked again")
            << "URRRRRRR" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << "0/0"
            << "WU";
    }
    void reviewReasks()
    {
        QFETCH(QString, answers);
        QFETCH(QList<int>, asked);
        QFETCH(QString, counts);
        QFETCH(QString, recorded);
        QTemporaryDir dir;
        QStringList lines;
        for (int i = 1; i <= 8; ++i)
            lines << QString("Word%1 here.\t文%1").arg(i);
        WriteBytes(dir.filePath("q.txt"), CrLf(lines));
        Module1 m;
        m.Ini = IniFile(dir.filePath("english.ini"));
        StudySession s(m);
        QString kinds;
        QObject::connect(&s, &StudySession::answered, [&](const StudyEvent& e) {
            if (e.line == 1)
                kinds += e.kind == LogKind::Right    ? "R"
                         : e.kind == LogKind::Wrong  ? "W"
                         : e.kind == LogKind::GiveUp ? "G"
                         : e.kind == LogKind::Undo   ? "U"
                                                     : "?";
        });
        s.Take(PrepareQuestionFile(m.Ini, m.Settings.DisplayMode, dir.filePath("q.txt")));
        // The review asks all eight lines, in the order given.
        QVERIFY(s.StartReview({1, 2, 3, 4, 5, 6, 7, 8}));
        QList<int> shown;
        int left = s.ReviewLeft();
        // The loop stops when the review ends or the letters run out.
        for (int k = 0; s.Reviewing() && k < answers.size(); ++k) {
            shown << m.Current().LineNo;
            // Judging with the line's own English part gives a right verdict; "x" always gives a
            // wrong one.
            const QString english = EnglishPart(m.Current().Text);
            switch (answers[k].toLatin1()) {
            case 'R':
                s.Judge(english);
                break;
            case 'W':
                s.Judge("x");
                // Counted: the review holds one more.
                QCOMPARE(s.ReviewLeft(), left + 1);
                break;
            case 'G':
                s.GiveUp();
                break;
            case 'U':
                s.Judge("x");
                s.Undo();
                // Undoing the verdict takes its extra place back out of the review.
                QCOMPARE(s.ReviewLeft(), left);
                break;
            }
            s.Next(std::nullopt);
            // The count is read again after each move, so the next step compares against it.
            left = s.ReviewLeft();
        }
        QVERIFY(!s.Reviewing());
        QCOMPARE(shown, asked);
        const QuestionRecord& first = m.QuestionTable()[1];
        QCOMPARE(QString("%1/%2").arg(first.CorrectCount).arg(first.WrongCount), counts);
        QCOMPARE(kinds, recorded);
    }

    // 単語ボタンを難しくする in the session: three extra words from the other
    // questions, none a word of the sentence; the answer is judged once it
    // has the sentence's number of words, with the capital and the full stop
    // put back; a two-word sentence comes in either order.
    void hardButtons()
    {
        QTemporaryDir dir;
        // The first sentence has two words, and the other four supply the extra words.
        WriteBytes(dir.filePath("q.txt"),
                   CrLf({"Good night.\t一", "Red blue green.\t二", "I am fine.\t三",
                         "We won the game.\t四", "Go now.\t五"}));
        Module1 m;
        m.Ini = IniFile(dir.filePath("english.ini"));
        StudySession s(m);
        s.SetHardWords(true);
        s.Take(PrepareQuestionFile(m.Ini, m.Settings.DisplayMode, dir.filePath("q.txt")));
        QSet<QString> firstWords;
        // The check after the loop needs both sentence words to have come first at least once in
        // forty restarts.
        for (int round = 0; round < 40; ++round) {
            m.CurrentIndex = 1;
            m.CurrentNumber = 1;
            s.Start();
            const WordButtons& b = s.Words();
            QVERIFY(b.hard);
            // Slot 0, plus the two sentence words, plus three extra words.
            QCOMPARE(b.words.size(), 1 + 2 + 3);
            for (int i = 1; i < b.words.size(); ++i) {
                const QString w = b.words[i].trimmed();
                // Buttons show sentence words in lower case and without the full stop, so "Good"
                // and "night." never appear.
                QVERIFY2(w != "Good" && w != "night.", qPrintable(w));
                // A button whose text is not in the sentence is an extra word, and it must not
                // equal a sentence word in any case.
                if (!b.sentence.contains(b.words[i]))
                    QVERIFY2(w.compare("good", Qt::CaseInsensitive) != 0 &&
                                 w.compare("night", Qt::CaseInsensitive) != 0,
                             qPrintable(w));
            }
            firstWords << b.words[1].trimmed();
        }
        // Either word of the sentence may come first (and so may an extra).
        QVERIFY(firstWords.contains("good") && firstWords.contains("night"));

        // Two words built in order: judged right, restored as the sentence.
        m.CurrentIndex = 1;
        // CurrentNumber is still 1 from the loop, so only the index needs setting again.
        s.Start();
        QString answer;
        for (const QString& word : {QString("good"), QString("night")}) {
            const WordButtons& b = s.Words();
            for (int i = 1; i < b.words.size(); ++i) {
                if (b.words[i].trimmed() == word) {
                    // judged stays nullopt until the answer has the sentence's two words; the
                    // second pick brings the verdict.
                    const auto picked = s.PickWord(i, answer);
                    answer = picked->answer;
                    if (word == "night")
                        QCOMPARE(picked->judged, std::optional<bool>(true));
                    else
                        QCOMPARE(picked->judged, std::nullopt);
                    break;
                }
            }
        }
        // The judged answer has the capital and the full stop put back.
        QCOMPARE(s.JudgedAnswer(), QString("Good night."));
        QCOMPARE(s.CurrentPhase(), Phase::Right);
        // Judged: an extra word is no longer taken.
        const WordButtons& b = s.Words();
        // After a Right verdict, each unused button is refused.
        for (int i = 1; i < b.words.size(); ++i) {
            if (!b.used[size_t(i)])
                QCOMPARE(s.PickWord(i, answer), std::nullopt);
        }
        // An extra word in place of a sentence word is wrong at the count.
        m.CurrentIndex = 1;
        s.Start();
        answer.clear();
        const WordButtons& again = s.Words();
        int extra = 0;
        // extra is the first button whose text is not in the sentence, or 0 if there is none.
        for (int i = 1; i < again.words.size() && !extra; ++i)
            extra = again.sentence.contains(again.words[i]) ? 0 : i;
        answer = s.PickWord(extra, answer)->answer;
        for (int i = 1; i < again.words.size(); ++i) {
            if (again.words[i].trimmed() == "good") {
                // An extra word plus "good" makes two words, so the verdict comes and it is false.
                QCOMPARE(s.PickWord(i, answer)->judged, std::optional<bool>(false));
                break;
            }
        }
    }

    // Past the last question nothing is on display: a give-up shows nothing
    // and records nothing.
    void giveUpPastTheEnd()
    {
        Fixture f(0);
        // Moves on until Next stops reporting Found, which leaves the session past the last
        // question.
        while (f.s->Next(std::nullopt) == MoveResult::Found) {
        }
        QCOMPARE(f.s->CurrentPhase(), Phase::Idle);
        QCOMPARE(f.s->GiveUp(), std::nullopt);
        QVERIFY(f.answers.empty());
    }

    // The rules in one table: nothing is judged, graded or given up from a
    // phase that does not allow it.
    void table()
    {
        // Give-up is refused after a right verdict or another give-up, but allowed after a wrong
        // one.
        QVERIFY(!Allowed(Phase::Right, Command::GiveUp));
        QVERIFY(!Allowed(Phase::GivenUp, Command::GiveUp));
        QVERIFY(Allowed(Phase::Wrong, Command::GiveUp));
        // Grade needs a reveal, Check is refused once revealed, and PickWord is refused while
        // waiting.
        QVERIFY(!Allowed(Phase::Asking, Command::Grade));
        QVERIFY(Allowed(Phase::Revealed, Command::Grade));
        QVERIFY(!Allowed(Phase::Revealed, Command::Check));
        QVERIFY(!Allowed(Phase::Waiting, Command::PickWord));
        for (Phase p : {Phase::Waiting, Phase::Idle, Phase::Asking, Phase::Right, Phase::Wrong,
                        Phase::Revealed, Phase::Graded, Phase::GivenUp, Phase::ReviewDone}) {
            // Start, Next and Mix are allowed from each phase listed.
            QVERIFY(Allowed(p, Command::Start));
            QVERIFY(Allowed(p, Command::Next));
            QVERIFY(Allowed(p, Command::Mix));
        }
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
