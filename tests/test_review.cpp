// 今日の復習: the FSRS-6 model against values from its published formulas, the
// schedule built from the log (undo, seeding), the order of the day's queue and
// its per-day limit, the window's review with the clock moved by the test, and
// the figures of the 記録 tab from a fixed log.
#include "LogFixture.h"
#include "TestSupport.h"
#include "quiz/Clock.h"
#include "quiz/Fsrs.h"
#include "quiz/ReviewSchedule.h"
#include "quiz/ScheduleRead.h"
#include "quiz/StudyJournal.h"
#include "quiz/StudySession.h"
#include "ui/FitDialog.h"
#include "ui/HistoryMap.h"
#include "ui/QuestionFilter.h"
#include "ui/QuestionTableModel.h"
#include "ui/RetentionDialog.h"
#include "ui/StudyRecord.h"
#include "ui/StudyStatus.h"

#include <QBuffer>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>
#include <ctime>
#include <numeric>
#include <random>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

const int Day0 = int(QDate(2026, 3, 2).toJulianDay());

QStringList TenQuestions()
{
    QStringList q;
    for (int i = 1; i <= 12; ++i)
        q << QString("Sentence %1 is here.\t文%1").arg(i);
    return q;
}

int Count(const QString& logPath, const QString& kind)
{
    int n = -1;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "count");
        d.setDatabaseName(logPath);
        if (d.open()) {
            QSqlQuery q(d);
            q.exec("SELECT COUNT(*) FROM events WHERE kind = '" + kind + "'");
            n = q.next() ? q.value(0).toInt() : -1;
        }
    }
    QSqlDatabase::removeDatabase("count");
    return n;
}

} // namespace

// The answers per day the log gives from fromDay on.
std::vector<std::pair<int, int>> AnswersPerDayIn(StudyLog& log, int fromDay)
{
    std::vector<std::pair<int, int>> days;
    bool done = false;
    QObject context;
    log.AnswersPerDay(fromDay, DayStart(), &context,
                      [&](const std::vector<std::pair<int, int>>& d) {
                          days = d;
                          done = true;
                      });
    for (int i = 0; i < 500 && !done; ++i)
        QTest::qWait(5);
    return days;
}

class TestReview : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> p;
    qint64 now = 0;

    void moveTo(int daysLater, int hour = 12)
    {
        now = QDateTime(QDate(2026, 3, 2).addDays(daysLater), QTime(hour, 0)).toMSecsSinceEpoch();
    }

    // A program with the study log on the questions, started on the test's
    // clock, its schedule read.
    frmMain& open(const QStringList& questions, int mode = 0)
    {
        p = std::make_unique<Program>();
        p->logged = true;
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", questions), mode));
        return restart();
    }
    frmMain& restart()
    {
        frmMain& w = p->start();
        // The schedule is read on the log's thread; the test waits for it.
        for (int i = 0; i < 500 && !w.Schedule(); ++i) {
            p->settle();
            QTest::qWait(5);
        }
        if (!w.Schedule())
            qWarning("the schedule was not read");
        return w;
    }
    // The lines of the questions the review asks, in order, going through it
    // with 次 and answering each as given (true right, false wrong, nothing
    // none).
    QList<int> goThrough(frmMain& w, std::function<std::optional<bool>(int)> answer = {})
    {
        QList<int> lines;
        for (int guard = 0; guard < 100 && w.Session().Reviewing(); ++guard) {
            const int line = p->m().Current().LineNo;
            lines << line;
            if (answer) {
                if (const auto right = answer(line))
                    Answer(w, *right);
            }
            w.BNext_Click();
        }
        return lines;
    }

private slots:
    void initTestCase()
    {
        PrepareApplication();
        SetClock([this] { return now; });
    }
    void init() { moveTo(0); }
    void cleanup()
    {
        p.reset();
        Fsrs::Use(nullptr, Fsrs::DesiredRetention);
    }
    void cleanupTestCase() { SetClock(nullptr); }

    // Sequences of reviews (days after the first, Again or Good) and the
    // stability, difficulty and interval after the last one. The values are
    // those of the published formulas with the default parameters (as the
    // reference implementations give them); the interval is the stability
    // rounded.
    void model_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QString>("grades");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<int>("interval");
        QTest::newRow("Good") << QList<int>{0} << "G" << 2.3065 << 2.1181 << 2;
        QTest::newRow("Again") << QList<int>{0} << "A" << 0.2120 << 6.4133 << 1;
        QTest::newRow("Good, Good 3 days later")
            << QList<int>{0, 3} << "GG" << 13.8269 << 2.1112 << 14;
        QTest::newRow("Good, Again 3 days later")
            << QList<int>{0, 3} << "GA" << 0.6369 << 7.3945 << 1;
        QTest::newRow("Again, Good, Good") << QList<int>{0, 1, 4} << "AGG" << 7.6382 << 6.3909 << 8;
        // Reviews on the day of the last one follow the short-term rule
        // (w17 to w19): a recall never lowers stability, a lapse scales it.
        QTest::newRow("Good twice in a day") << QList<int>{0, 0} << "GG" << 2.3065 << 2.1112 << 2;
        QTest::newRow("Good, then Again the same day")
            << QList<int>{0, 0} << "GA" << 0.7751 << 7.3945 << 1;
        QTest::newRow("Again, then Good the same day")
            << QList<int>{0, 0} << "AG" << 0.2467 << 6.4021 << 1;
        QTest::newRow("Good, Again, Good in a day")
            << QList<int>{0, 0, 0} << "GAG" << 0.8282 << 7.3823 << 1;
        QTest::newRow("a lapse after weeks")
            << QList<int>{0, 2, 10, 40, 41} << "GGGAG" << 4.6905 << 7.3778 << 5;
        QTest::newRow("Good, then long overdue")
            << QList<int>{0, 30} << "GG" << 37.4206 << 2.1112 << 37;
    }
    void model()
    {
        QFETCH(QList<int>, days);
        QFETCH(QString, grades);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        QFETCH(int, interval);
        auto grade = [&](int i) {
            return grades[i] == 'G' ? Fsrs::Grade::Good : Fsrs::Grade::Again;
        };
        Fsrs::Memory m = Fsrs::First(grade(0));
        for (int i = 1; i < days.size(); ++i)
            m = Fsrs::Next(m, days[i] - days[i - 1], grade(i));
        QVERIFY2(qAbs(m.stability - stability) < 0.0006, qPrintable(QString::number(m.stability)));
        QVERIFY2(qAbs(m.difficulty - difficulty) < 0.0006,
                 qPrintable(QString::number(m.difficulty)));
        QCOMPARE(Fsrs::Interval(m.stability), interval);

        // The same through the schedule, by day.
        ReviewSchedule s;
        for (int i = 0; i < days.size(); ++i)
            s.Review(1, grade(i), Day0 + days[i]);
        QVERIFY(qAbs(s.Find(1)->memory.stability - stability) < 0.0006);
        QCOMPARE(s.Find(1)->DueDay(), Day0 + days.last() + interval);
    }

    void retrievabilityAndLimits()
    {
        QCOMPARE(Fsrs::Retrievability(0, 5), 1.0);
        QVERIFY(qAbs(Fsrs::Retrievability(5, 5) - 0.9) < 1e-12);
        QVERIFY(Fsrs::Retrievability(10, 5) < 0.9);
        QCOMPARE(Fsrs::Interval(0.01), 1);
        QCOMPARE(Fsrs::Interval(1e9), Fsrs::MaximumInterval);
        // Many Goods at their due days reach the longest interval and stay.
        Fsrs::Memory m = Fsrs::First(Fsrs::Grade::Good);
        for (int i = 0; i < 20; ++i)
            m = Fsrs::Next(m, Fsrs::Interval(m.stability), Fsrs::Grade::Good);
        QCOMPARE(Fsrs::Interval(m.stability), Fsrs::MaximumInterval);
        QVERIFY(m.difficulty >= 1 && m.difficulty <= 10);
        // Difficulty stays within 1 and 10 after many lapses.
        for (int i = 0; i < 30; ++i)
            m = Fsrs::Next(m, 1, Fsrs::Grade::Again);
        QVERIFY(m.difficulty <= 10 && m.stability > 0);
        // Stability keeps to its published floor through lapses on one day.
        Fsrs::Memory lapses = Fsrs::First(Fsrs::Grade::Again);
        for (int i = 0; i < 30; ++i)
            lapses = Fsrs::Next(lapses, 0, Fsrs::Grade::Again);
        QCOMPARE(lapses.stability, Fsrs::MinimumStability);
    }

    // An undo takes back the last review of a question: a first one leaves it
    // never studied; a later one the state before, and a second undo nothing.
    void undo()
    {
        // Every kind is stored under a name that reads back as itself.
        for (int k = int(LogKind::Right); k <= int(LogKind::Seed); ++k)
            QCOMPARE(KindNamed(KindName(LogKind(k))), std::optional<LogKind>(LogKind(k)));
        ReviewSchedule s;
        s.Apply(1, LogKind::Right, Day0, 1, 0);
        s.Apply(1, LogKind::Undo, Day0, 0, 0);
        QVERIFY(!s.Find(1));
        QCOMPARE(s.FirstStudiedOn(Day0), 0);
        s.Apply(1, LogKind::Wrong, Day0, 0, 1);
        const ReviewCard before = *s.Find(1);
        s.Apply(1, LogKind::GiveUp, Day0 + 3, 0, 1);
        s.Apply(1, LogKind::Undo, Day0 + 3, 0, 1);
        QCOMPARE(s.Find(1)->memory.stability, before.memory.stability);
        QCOMPARE(s.Find(1)->lastDay, Day0);
        s.Apply(1, LogKind::Undo, Day0 + 3, 0, 1);
        QCOMPARE(s.Find(1)->reviews, 1);
        // Marks of the whole file change nothing.
        for (const LogKind k : {LogKind::Save, LogKind::Mix, LogKind::Clear, LogKind::Discard})
            s.Apply(1, k, Day0 + 5, 0, 0);
        QCOMPARE(s.Find(1)->reviews, 1);

        // In the window: an answer taken back leaves the question new.
        frmMain& w = open(TenQuestions());
        Answer(w, true);
        QVERIFY(w.Schedule()->Find(p->m().Current().LineNo));
        w.Ui().mnuStudyUndo->trigger();
        QVERIFY(!w.Schedule()->Find(p->m().Current().LineNo));
    }

    // The queue: the due questions least likely recalled first (the most
    // overdue), then never-studied ones in file order, as many as the day
    // has left; questions not yet due are not asked.
    void queueOrder()
    {
        const TextLines lines = LinesOf(TenQuestions());
        QuestionList table;
        BuildQuestionRecords(lines, 12, table);
        std::swap(table[2], table[9]); // a mixed order asks the same
        ReviewSchedule s;
        s.Review(5, Fsrs::Grade::Again, Day0);     // due on day 1
        s.Review(3, Fsrs::Grade::Good, Day0);      // due on day 2
        s.Review(8, Fsrs::Grade::Again, Day0 + 1); // due on day 2, less overdue
        s.Review(1, Fsrs::Grade::Good, Day0 + 2);  // not due
        auto lineOf = [&](const std::vector<int>& indices) {
            QList<int> out;
            for (const int i : indices)
                out << table[size_t(i)].LineNo;
            return out;
        };
        ReviewPlan plan = PlanReview(table, 12, s, Day0 + 3, 3);
        QCOMPARE(lineOf(plan.due), (QList<int>{5, 8, 3}));
        QCOMPARE(lineOf(plan.fresh), (QList<int>{2, 4, 6}));
        // Studied for the first time today: the day's new count is used up.
        s.Review(2, Fsrs::Grade::Good, Day0 + 3);
        s.Review(4, Fsrs::Grade::Again, Day0 + 3);
        plan = PlanReview(table, 12, s, Day0 + 3, 3);
        QCOMPARE(lineOf(plan.fresh), (QList<int>{6}));
        QCOMPARE(DueOn(table, 12, s, Day0 + 4), 5); // 5, 8 and 3 still, 4 and 1
        QCOMPARE(PlanReview(table, 12, s, Day0 + 3, 0).fresh.size(), size_t(0));
    }

    // Ten questions studied, three wrong; a day later 今日の復習 asks the three
    // first, then the new ones; the label counts down; the end says so and how
    // many are due tomorrow. The day's new count holds across a restart.
    void reviewInTheWindow()
    {
        frmMain& w = open(TenQuestions());
        p->store->setValue("Study/NewPerDay", 2);
        for (int line = 1; line <= 10; ++line) {
            GoToLine(w, line);
            Answer(w, line != 3 && line != 6 && line != 9);
        }
        // Today: ten new ones studied already, more than the day's two.
        w.Ui().mnuStudyReview->trigger();
        QVERIFY(!w.Session().Reviewing());
        QCOMPARE(w.Ui().LabelCHK->text(), QString("今日の復習はありません。明日は3問。"));
        w.BExit_Click();

        moveTo(1);
        frmMain& next = restart();
        next.Ui().mnuStudyReview->trigger();
        QCOMPARE(next.Ui().ReviewLeft->text(), QString("復習 残り5問"));
        // The count stands clear of every control of the window.
        next.show();
        QVERIFY(next.Ui().ReviewLeft->isVisible());
        const QRect label(next.Ui().ReviewLeft->mapTo(&next, QPoint(0, 0)),
                          next.Ui().ReviewLeft->size());
        for (QWidget* c : next.centralWidget()->findChildren<QWidget*>()) {
            if (c->isVisible() && c->parentWidget() == next.centralWidget())
                QVERIFY2(!QRect(c->mapTo(&next, QPoint(0, 0)), c->size()).intersects(label),
                         qPrintable(c->objectName()));
        }
        // Line 11, answered wrong, comes back last (fewer than five are left)
        // and is answered right then.
        int tries = 0;
        QCOMPARE(
            goThrough(next, [&](int line) { return std::optional<bool>(line != 11 || tries++); }),
            (QList<int>{3, 6, 9, 11, 12, 11}));
        QVERIFY(!next.Session().Reviewing());
        QCOMPARE(next.Ui().LabelCHK->text(), QString("今日の復習は終わりました。明日は8問。"));
        QVERIFY(next.Ui().ReviewLeft->isHidden());
        const QStringList counted = CountsInMemory(p->m());
        Answer(next, true); // nothing is on display to answer
        QCOMPARE(CountsInMemory(p->m()), counted);

        // The same day again: nothing due, no new ones left.
        next.BExit_Click();
        frmMain& again = restart();
        again.Ui().mnuStudyReview->trigger();
        QVERIFY(!again.Session().Reviewing());
        QCOMPARE(again.Ui().LabelCHK->text(), QString("今日の復習はありません。明日は8問。"));

        // 開始 leaves a review for the designed navigation.
        moveTo(2);
        frmMain& later = restart();
        later.Ui().mnuStudyReview->trigger();
        QVERIFY(later.Session().Reviewing());
        later.BStart_Click();
        QVERIFY(!later.Session().Reviewing());
        QVERIFY(later.Ui().ReviewLeft->isHidden());
    }

    // In a postcard mode the grades go through the review too.
    void reviewWithCards()
    {
        frmMain& w = open(TenQuestions(), 1);
        p->store->setValue("Study/NewPerDay", 3);
        w.Ui().mnuStudyReview->trigger();
        QCOMPARE(w.Ui().Quest->text(), QString("文1"));
        // まだ on the second card brings it back after the third.
        for (int i = 0; i < 4; ++i) {
            w.View().CheckKey();
            QTest::mouseClick(i == 1 ? w.Ui().BNotYet : w.Ui().BRemembered, Qt::LeftButton);
        }
        QVERIFY(!w.Session().Reviewing());
        QCOMPARE(CountsInMemory(p->m()).mid(0, 4), (QStringList{"1/0", "1/1", "1/0", "0/0"}));
        QCOMPARE(w.Ui().LabelCHK->text(), QString("今日の復習は終わりました。明日は1問。"));
        // The last card is not graded again once the review is over.
        w.View().CheckKey();
        w.View().Grade(true);
        QCOMPARE(CountsInMemory(p->m()).mid(0, 4), (QStringList{"1/0", "1/1", "1/0", "0/0"}));
    }

    // A question with counts in english.ini that the log has never seen
    // starts its schedule once, in each direction: Good when it was more
    // often right than wrong (and more Goods the more it was), else Again;
    // the seeded questions fall due spread over the next 14 days, the
    // weakest first.
    void seedingFromCounts()
    {
        p = std::make_unique<Program>();
        p->logged = true;
        const QString q = p->writeQuestions("q.txt", TenQuestions());
        QuestionList t;
        const TextLines lines = LinesOf(TenQuestions());
        BuildQuestionRecords(lines, 12, t);
        QStringList records;
        const QStringList counts = {"3 1", "1 1", "0 2", "0 0"};
        for (int i = 1; i <= 12; ++i)
            records << QString("%1 %2 %3 0 %4")
                           .arg(i)
                           .arg(i)
                           .arg(t[size_t(i)].Length)
                           .arg(counts.value(i - 1, "0 0"));
        p->writeIni(SettingsFor(q) + Section(q, records, 12, SumQuestionLengths(t, 12)));
        frmMain& w = restart();
        p->settle();
        QCOMPARE(Count(p->logPath(), "seed"), 6);
        const ReviewSchedule& s = *w.Schedule();
        QCOMPARE(s.Size(), 3);
        // Right three times, wrong once: a Good, then a Good when due.
        QVERIFY(qAbs(s.Find(1)->memory.stability - 10.9643) < 0.0006);
        QCOMPARE(s.Find(2)->memory.stability, Fsrs::First(Fsrs::Grade::Again).stability);
        QCOMPARE(s.Find(3)->memory.stability, Fsrs::First(Fsrs::Grade::Again).stability);
        QCOMPARE(s.FirstStudiedOn(Day0), 0); // seeds are not the day's new questions
        // Spread: question k of 3 on day 1 + 14k/3, the weakest first.
        QCOMPARE(s.Find(2)->DueDay(), Day0 + 1);
        QCOMPARE(s.Find(3)->DueDay(), Day0 + 5);
        QCOMPARE(s.Find(1)->DueDay(), Day0 + 10);

        // Once only: the next day's start finds them in the log, due as before.
        w.BExit_Click();
        moveTo(1);
        frmMain& next = restart();
        p->settle();
        QCOMPARE(Count(p->logPath(), "seed"), 6);
        QCOMPARE(next.Schedule()->Find(1)->DueDay(), Day0 + 10);
        QCOMPARE(next.Schedule()->Find(3)->DueDay(), Day0 + 5);
        next.Ui().mnuStudyReview->trigger();
        QCOMPARE(goThrough(next).mid(0, 1), (QList<int>{2})); // the first spread day's
    }

    // The 記録 figures from a fixed log: answers per day (every file), the
    // streak, the questions due in the next days and the retention by month.
    void recordFigures()
    {
        QTemporaryDir dir;
        const QString logPath = dir.filePath("study.sqlite");
        {
            StudyLog log(logPath);
            log.Open();
            auto add = [&](const QString& file, int day, int hour, LogKind kind, int line) {
                LogEvent e;
                e.at = QDateTime(QDate::fromJulianDay(Day0 + day), QTime(hour, 30))
                           .toMSecsSinceEpoch();
                e.file = file;
                e.line = line;
                e.text = QString("q%1").arg(line);
                e.kind = kind;
                log.Append(e);
            };
            // Days 0, 1, 2 studied, day 3 not, days 4 and 5 studied.
            add("/a.txt", 0, 4, LogKind::Right, 1);
            add("/a.txt", 0, 23, LogKind::Wrong, 2);
            add("/b.txt", 1, 9, LogKind::Remembered, 1);
            add("/a.txt", 2, 9, LogKind::NotYet, 1);
            add("/a.txt", 2, 9, LogKind::Save, 0);   // marks are no answers
            add("/a.txt", 2, 9, LogKind::GiveUp, 3); // nor is a give-up
            add("/a.txt", 4, 9, LogKind::Right, 1);
            add("/a.txt", 5, 9, LogKind::Right, 1);
            add("/a.txt", 5, 9, LogKind::Right, 2);
            add("/a.txt", 5, 10, LogKind::Undo, 2); // takes its answer back
            log.Flush();
            std::vector<std::pair<int, int>> days;
            bool done = false;
            QObject context;
            log.AnswersPerDay(Day0 - 10, DayStart(), &context,
                              [&](const std::vector<std::pair<int, int>>& d) {
                                  days = d;
                                  done = true;
                              });
            QTRY_VERIFY(done);
            const std::vector<std::pair<int, int>> expected = {
                {Day0, 2}, {Day0 + 1, 1}, {Day0 + 2, 1}, {Day0 + 4, 1}, {Day0 + 5, 1}};
            QCOMPARE(days, expected);
            QCOMPARE(Streak(days, Day0 + 5), 2);
            QCOMPARE(Streak(days, Day0 + 6), 2); // today not studied yet
            QCOMPARE(Streak(days, Day0 + 7), 0);
            QCOMPARE(Streak(days, Day0 + 2), 3);
            StudyRecord record;
            record.SetDays(days, Day0 + 5);
            QCOMPARE(record.calendar->AnswersOn(Day0), 2);
            QCOMPARE(record.calendar->AnswersOn(Day0 + 3), 0);
            QCOMPARE(record.streak->text(), QString("連続学習：2日　この1年の回答：6件"));
        }

        // Forecast and retention of a schedule: reviews that came when due.
        ReviewSchedule s;
        s.Review(1, Fsrs::Grade::Good, Day0);       // due day 2
        s.Review(1, Fsrs::Grade::Good, Day0 + 2);   // due: right (March)
        s.Review(2, Fsrs::Grade::Again, Day0);      // due day 1
        s.Review(2, Fsrs::Grade::Again, Day0 + 40); // due: wrong (April)
        s.Review(3, Fsrs::Grade::Good, Day0);       // due day 2
        s.Review(3, Fsrs::Grade::Good, Day0 + 1);   // early: no retention
        s.Review(4, Fsrs::Grade::Good, Day0 + 29);  // due day 31
        s.Review(4, Fsrs::Grade::Again, Day0 + 31); // due: wrong (April)
        s.Review(4, Fsrs::Grade::Good, Day0 + 31);  // again the same day: not due
        std::map<int, std::pair<int, int>> months;
        for (const auto& [month, r] : s.Retention())
            months[month] = {r.due, r.right};
        QCOMPARE(months[202603], (std::pair<int, int>{1, 1}));
        QCOMPARE(months[202604], (std::pair<int, int>{2, 0}));
        QCOMPARE(int(months.size()), 2);

        const TextLines lines = LinesOf({"q1", "q2", "q3", "q4", "q5", "q6"});
        QuestionList table;
        BuildQuestionRecords(lines, 6, table);
        // On day 41 the four above are due or overdue and count today; q5,
        // answered right today, falls due in two days; q6 is new.
        s.Review(5, Fsrs::Grade::Good, Day0 + 41);
        std::vector<int> expected(30, 0);
        expected[0] = 4;
        expected[2] = 1;
        QCOMPARE(DueForecast(table, 6, s, Day0 + 41, 30), expected);
        QCOMPARE(DueOn(table, 6, s, Day0 + 41), 4);
    }

    // The calendar's month names at widths from the narrowest the window
    // allows to wide, in the desktop's face and in a large one, for years
    // whose first week is a month's last days: never one over another, all
    // inside the picture, the last months named, most months named.
    void calendarMonths_data()
    {
        QTest::addColumn<int>("today");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("points"); // 0: the desktop's face
        QTest::addColumn<int>("least");  // names at least
        const QDate todays[] = {QDate(2026, 12, 28), QDate(2026, 3, 2), QDate(2027, 1, 31)};
        for (const QDate& today : todays) {
            for (const int width : {53 * 6, 400, 480, 560, 640, 700, 1000})
                QTest::addRow("%s at %d", qPrintable(today.toString(Qt::ISODate)), width)
                    << int(today.toJulianDay()) << width << 0 << 10;
            for (const int width : {53 * 6, 640})
                QTest::addRow("%s at %d, large", qPrintable(today.toString(Qt::ISODate)), width)
                    << int(today.toJulianDay()) << width << 20 << (width < 640 ? 4 : 8);
        }
    }
    void calendarMonths()
    {
        QFETCH(int, today);
        QFETCH(int, width);
        QFETCH(int, points);
        QFETCH(int, least);
        AnswerCalendar calendar;
        if (points > 0) {
            QFont large = calendar.font();
            large.setPointSize(points);
            calendar.setFont(large);
        }
        calendar.SetDays({}, today);
        calendar.resize(width, calendar.sizeHint().height());
        const std::vector<DrawnText> labels = calendar.MonthLabels();
        QVERIFY2(int(labels.size()) >= least, qPrintable(QString::number(labels.size())));
        for (size_t i = 0; i < labels.size(); ++i) {
            QVERIFY(calendar.rect().contains(labels[i].rect));
            QVERIFY(i == 0 || labels[i - 1].rect.right() < labels[i].rect.left());
        }
        // The last name is the month of today's week, or of the week before
        // when a month begins this week and has no room yet.
        const QDate monday =
            QDate::fromJulianDay(today - QDate::fromJulianDay(today).dayOfWeek() + 1);
        const int last = labels.back().text.section("月", 0, 0).toInt();
        QVERIFY2(last == monday.month() || last == monday.addDays(-7).month(),
                 qPrintable(labels.back().text));
        if (width >= 640 && points == 0) {
            for (const DrawnText& label : labels)
                QVERIFY(label.text.endsWith("月"));
        }
    }

    // The forecast: a bar a day, a tick under each on the axis and a longer
    // one each week, the weeks named without running into each other, and
    // today marked by a band behind its bar alone.
    void forecastMarks_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("counts"); // today's wide count covers tomorrow's when narrow
        QTest::newRow("narrowest") << 30 * 12 << 28;
        QTest::newRow("as opened") << 560 << 29;
        QTest::newRow("wide") << 1000 << 29;
    }
    void forecastMarks()
    {
        QFETCH(int, width);
        QFETCH(int, counts);
        DueBars bars;
        std::vector<int> due(30, 3);
        due[0] = 120;
        due[5] = 0;
        bars.SetDue(due);
        bars.resize(width, bars.sizeHint().height());
        const DueBars::Chart chart = bars.Layout();
        QCOMPARE(chart.bars.size(), size_t(30));
        QCOMPARE(chart.ticks.size(), size_t(30));
        for (size_t i = 0; i < 30; ++i) {
            const QLine& tick = chart.ticks[i];
            QVERIFY(tick.x1() == tick.x2() && tick.x1() >= chart.bars[i].left() &&
                    tick.x1() <= chart.bars[i].right());
            QVERIFY(tick.y1() > chart.axis && tick.y2() > tick.y1());
            const int length = tick.y2() - tick.y1();
            QVERIFY(i % 7 == 0 ? length > chart.ticks[1].y2() - chart.ticks[1].y1()
                               : length == chart.ticks[1].y2() - chart.ticks[1].y1());
            QVERIFY(chart.bars[i].bottom() < chart.axis);
        }
        QCOMPARE(chart.bars[5].height(), 0);
        QVERIFY(chart.bars[0].height() > 10 * chart.bars[1].height());
        QStringList names;
        for (size_t i = 0; i < chart.labels.size(); ++i) {
            names << chart.labels[i].text;
            QVERIFY(bars.rect().contains(chart.labels[i].rect));
            QVERIFY(chart.labels[i].rect.top() > chart.axis);
            QVERIFY(i == 0 || chart.labels[i - 1].rect.right() < chart.labels[i].rect.left());
        }
        QCOMPARE(names, (QStringList{"今日", "7日後", "14日後", "21日後", "28日後"}));
        // The counts over the bars: today's among them, none over another
        // count or a bar, none outside.
        QCOMPARE(int(chart.counts.size()), counts);
        QCOMPARE(chart.counts[0].text, QString("120"));
        for (size_t i = 0; i < chart.counts.size(); ++i) {
            const QRect& r = chart.counts[i].rect;
            QVERIFY(bars.rect().contains(r) && r.bottom() < chart.axis);
            QVERIFY(i == 0 || chart.counts[i - 1].rect.right() < r.left());
            for (const QRect& bar : chart.bars)
                QVERIFY(!bar.intersects(r));
        }
        QVERIFY(chart.today.contains(chart.bars[0]) && !chart.today.intersects(chart.bars[1]));
        const QImage shot = bars.grab().toImage();
        // Left of each bar, a pixel of background: today's is the band's.
        auto beside = [&](int day) {
            return shot.pixel(chart.bars[size_t(day)].left() - 1, chart.axis - 1);
        };
        QVERIFY(chart.today.contains(QPoint(chart.bars[0].left() - 1, chart.axis - 1)));
        QVERIFY(beside(0) != beside(1) && beside(1) == beside(2));
        QVERIFY(shot.pixel(chart.bars[0].center()) != shot.pixel(chart.bars[1].center()));
    }

    // The 記録 tab of the window: opened on the log of the run.
    void recordTab()
    {
        frmMain& w = open(TenQuestions());
        Answer(w, true);
        GoToLine(w, 2);
        Answer(w, false);
        p->settle();
        w.Ui().mnuStudyProgress->trigger();
        StudyStatus* status = w.StudyStatusWindow();
        QVERIFY(status);
        status->tabs->setCurrentWidget(status->record);
        QTRY_COMPARE(status->record->calendar->AnswersOn(Day0), 2);
        QCOMPARE(status->record->streak->text(), QString("連続学習：1日　この1年の回答：2件"));
        QCOMPARE(status->record->due->Due().size(), size_t(30));
        QCOMPARE(status->record->due->Due()[1], 1); // the wrong one, tomorrow

        // Answers given with the tab open move its figures at once: today's
        // count, the streak line and the forecast.
        GoToLine(w, 3);
        Answer(w, false);
        QTRY_COMPARE(status->record->calendar->AnswersOn(Day0), 3);
        QCOMPARE(status->record->streak->text(), QString("連続学習：1日　この1年の回答：3件"));
        QCOMPARE(status->record->due->Due()[1], 2);
        // So does a verdict taken back.
        w.Ui().mnuStudyUndo->trigger();
        QTRY_COMPARE(status->record->calendar->AnswersOn(Day0), 2);
        QCOMPARE(status->record->due->Due()[1], 1);
    }

    // After answers come back from the log (a run killed before saving), the
    // status bar shows the counts in force for the question on display.
    void statusBarAfterRecovery()
    {
        frmMain& w = open(TenQuestions());
        Answer(w, true);
        w.BClear_Click();
        Answer(w, false);
        p->settle();
        // A new window on the same folder without a save: a killed run.
        frmMain& again = restart();
        QTRY_VERIFY(again.StatusText().contains(QStringLiteral("正解数：1 誤答数：1")));
    }

    // The learner's day starts at 4 a.m.: 3:59 counts for the evening
    // before, 4:01 for the day itself, in the schedule and on the calendar.
    void dayStartsAtFour()
    {
        const auto at = [](int day, int hour, int minute) {
            return QDateTime(QDate::fromJulianDay(day), QTime(hour, minute)).toMSecsSinceEpoch();
        };
        QCOMPARE(DayOf(at(Day0, 3, 59)), Day0 - 1);
        QCOMPARE(DayOf(at(Day0, 4, 1)), Day0);
        DayCache cache;
        QCOMPARE(cache.Day(at(Day0, 3, 59)), Day0 - 1);
        QCOMPARE(cache.Day(at(Day0, 4, 1)), Day0);
        SetDayStart(0);
        QCOMPARE(DayOf(at(Day0, 0, 30)), Day0);
        SetDayStart(DefaultDayStart);

        QTemporaryDir dir;
        StudyLog log(dir.filePath("study.sqlite"));
        log.Open();
        for (const qint64 t : {at(Day0, 3, 59), at(Day0, 4, 1), at(Day0, 4, 2)}) {
            LogEvent e;
            e.at = t;
            e.file = "/a.txt";
            e.line = 1;
            e.text = "q";
            log.Append(e);
        }
        QCOMPARE(AnswersPerDayIn(log, Day0 - 5),
                 (std::vector<std::pair<int, int>>{{Day0 - 1, 1}, {Day0, 2}}));

        // A new question answered at 3:59 is the evening before's: the day's
        // new count of today does not include it.
        ReviewSchedule schedule;
        schedule.Apply(1, LogKind::Right, DayOf(at(Day0, 3, 59)), 1, 0);
        QCOMPARE(schedule.FirstStudiedOn(Day0), 0);
        QCOMPARE(schedule.FirstStudiedOn(Day0 - 1), 1);
    }

    // Each answer's day comes from its own time and the local offset in force
    // then: one answer a day at 0:30 across a change of summer time is one
    // answer on each evening before, and the streak is unbroken.
    void daysAcrossSummerTime()
    {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "America/Los_Angeles");
        tzset();
        QTemporaryDir dir;
        std::vector<std::pair<int, int>> days;
        {
            StudyLog log(dir.filePath("study.sqlite"));
            log.Open();
            const int first = QDate(2026, 7, 1).toJulianDay();
            const int last = QDate(2026, 12, 13).toJulianDay();
            for (int d = first; d <= last; ++d) {
                LogEvent e;
                e.at = QDateTime(QDate::fromJulianDay(d), QTime(0, 30)).toMSecsSinceEpoch();
                QCOMPARE(DayOf(e.at), d - 1);
                e.file = "/a.txt";
                e.line = 1;
                e.text = "q";
                log.Append(e);
            }
            days = AnswersPerDayIn(log, first - 10);
        }
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        QCOMPARE(days.size(), size_t(166));
        for (const auto& [day, answers] : days)
            QCOMPARE(answers, 1);
        QCOMPARE(days.front().first, int(QDate(2026, 6, 30).toJulianDay()));
        QCOMPARE(Streak(days, QDate(2026, 12, 13).toJulianDay()), 166);
    }

    // The schedule of a fixed log, read by each question's line, is the one
    // the schedule keyed by each sentence's whole text read from it (the
    // figures below are that one's): due days, reviews, last reviews, the
    // day's new questions, the retention by month, the forecast and the
    // queue, in both directions. A text the file no longer holds still
    // counts; two lines of one text share one state, answers to either
    // included.
    void fixedLogReadByQuestion_data()
    {
        QTest::addColumn<int>("mode");
        // Per line: due day, last review day (from the first day) and reviews;
        // an empty string for a question never studied in that direction.
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("months");
        QTest::addColumn<QList<int>>("firstStudied"); // on days 0, 1, 2, 3, 41
        QTest::addColumn<QList<int>>("forecast");     // from day 45, its first days
        QTest::addColumn<QList<int>>("due");          // the queue of day 45: due lines ...
        QTest::addColumn<QList<int>>("fresh");        // ... and 3 new ones at most
        QTest::addColumn<QList<int>>("dueOn");        // days 45 and 50
        QTest::newRow("producing")
            << 0 << QStringList{"43 31 4", "151 41 4", "151 41 4", "4 3 1",
                                "",        "36 31 2",  "13 2 1",   "46 41 2"}
            << 7 << "202603:3/3 202604:4/4" << QList<int>{3, 1, 0, 1, 0} << QList<int>{4, 1, 0}
            << QList<int>{4, 7, 6, 1} << QList<int>{5} << QList<int>{4, 5};
        QTest::newRow("recognising")
            << 2 << QStringList{"", "", "", "", "41 40 4", "", "13 2 1", ""} << 2
            << "202603:1/1 202604:1/0" << QList<int>{0, 1, 0, 0, 0} << QList<int>{2, 0, 0}
            << QList<int>{5, 7} << QList<int>{1, 2, 3} << QList<int>{2, 2};
    }
    void fixedLogReadByQuestion()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, cards);
        QFETCH(int, size);
        QFETCH(QString, months);
        QFETCH(QList<int>, firstStudied);
        QFETCH(QList<int>, forecast);
        QFETCH(QList<int>, due);
        QFETCH(QList<int>, fresh);
        QFETCH(QList<int>, dueOn);
        const int d0 = DayOf(FixtureDay0Ms());
        now = FixtureDay0Ms() + qint64(45) * 86400000;
        p = std::make_unique<Program>();
        p->logged = true;
        const QString q = p->writeQuestions("q.txt", FixtureQuestions);
        QVERIFY(CopyFixtureLog(p->logPath(), q));
        p->writeIni(SettingsFor(q, mode));
        frmMain& w = restart();
        QVERIFY(w.Schedule());
        const ReviewSchedule& s = *w.Schedule();
        QStringList read;
        for (int line = 1; line <= FixtureQuestions.size(); ++line) {
            const ReviewCard* c = s.Find(line);
            read << (c ? QString("%1 %2 %3")
                             .arg(c->DueDay() - d0)
                             .arg(c->lastDay - d0)
                             .arg(c->reviews)
                       : QString());
        }
        QCOMPARE(read, cards);
        QCOMPARE(s.Size(), size);
        QStringList retention;
        for (const auto& [month, r] : s.Retention())
            retention << QString("%1:%2/%3").arg(month).arg(r.due).arg(r.right);
        QCOMPARE(retention.join(' '), months);
        QList<int> first;
        for (const int day : {0, 1, 2, 3, 41})
            first << s.FirstStudiedOn(d0 + day);
        QCOMPARE(first, firstStudied);
        const QuestionList& table = p->m().QuestionTable();
        const std::vector<int> days = DueForecast(table, 8, s, d0 + 45, 30);
        QCOMPARE(QList<int>(days.begin(), days.begin() + 3), forecast);
        QCOMPARE(std::accumulate(days.begin(), days.end(), 0),
                 std::accumulate(forecast.begin(), forecast.end(), 0));
        const ReviewPlan plan = PlanReview(table, 8, s, d0 + 45, 3);
        QCOMPARE(QList<int>(plan.due.begin(), plan.due.end()), due);
        QCOMPARE(QList<int>(plan.fresh.begin(), plan.fresh.end()), fresh);
        QCOMPARE((QList<int>{DueOn(table, 8, s, d0 + 45), DueOn(table, 8, s, d0 + 50)}), dueOn);

        // An answer to line 3 is one to line 2's sentence too.
        if (mode == 0) {
            GoToLine(w, 3);
            Answer(w, true);
            QCOMPARE(w.Schedule()->Find(2)->reviews, 5);
            QCOMPARE(w.Schedule()->Find(3)->lastDay, d0 + 45);
        }
    }

    // A load reads the schedule from the state the last read kept in the log
    // and the events since: the same schedule, to the last bit, as a read of
    // every event, with answers, undos and seeds after the state; a state
    // kept under another day start, another retention, or for rows changed
    // since, or one damaged, is passed over for a read of every event.
    void readFromKeptState()
    {
        QTemporaryDir dir;
        const QString q = dir.filePath("q.txt");
        const QString logPath = dir.filePath("study.sqlite");
        QVERIFY(CopyFixtureLog(logPath, q));
        const TextLines lines = TextLines::FromList(FixtureQuestions);
        StudyLog log(logPath);
        log.Open();
        log.Flush();
        // The schedules as text, every figure to its last bit, and the number
        // of events read.
        auto read = [&](bool keep, int every = 1) {
            auto reader = std::make_shared<ScheduleRead>(lines, 8);
            int events = 0;
            ScanCheckpoint checkpoint;
            if (keep) {
                checkpoint.resume = [reader](QIODevice& b) { return reader->Resume(b); };
                checkpoint.keep = [reader](QIODevice& b) { return reader->Keep(b); };
                checkpoint.every = every;
            }
            QObject context;
            bool done = false;
            log.Scan(
                q,
                [&events, reader](const LogEvent& e) {
                    ++events;
                    reader->Event(e);
                },
                [reader](qint64 id, const QString& text) { reader->Text(id, text); }, &context,
                [&done] { done = true; }, checkpoint);
            if (!QTest::qWaitFor([&done] { return done; }))
                return std::pair{QStringList{"not read"}, events};
            QStringList figures;
            const std::array<ReviewSchedule, 2> built = reader->Take();
            for (const ReviewSchedule& s : built) {
                figures << QString("size %1").arg(s.Size());
                for (int line = 1; line <= s.Size() + 8; ++line) {
                    if (const ReviewCard* c = s.Find(line))
                        figures << QString("%1: %2 %3 %4 %5 %6")
                                       .arg(line)
                                       .arg(c->memory.stability, 0, 'g', 17)
                                       .arg(c->memory.difficulty, 0, 'g', 17)
                                       .arg(c->lastDay)
                                       .arg(c->firstDay)
                                       .arg(c->reviews);
                }
                for (const auto& [month, r] : s.Retention())
                    figures << QString("%1:%2/%3").arg(month).arg(r.due).arg(r.right);
            }
            return std::pair{figures, events};
        };
        auto append = [&](int line, LogKind kind, int mode, int day) {
            LogEvent e;
            e.file = q;
            e.at = FixtureDay0Ms() + qint64(day) * 86400000;
            e.line = line;
            e.text = FixtureQuestions[line - 1];
            e.mode = mode;
            e.kind = kind;
            e.correct = 3;
            log.Append(e);
            log.Flush();
        };
        const auto [all, total] = read(false);
        QVERIFY(all.size() > 10);
        // The first read keeps a state; the next starts from it.
        QCOMPARE(read(true), std::pair(all, total));
        QCOMPARE(read(true, 1000), std::pair(all, 0));

        // After the state: an undo of a review before it (line 1's last
        // answer), a second undo, answers in both directions and a seed.
        append(1, LogKind::Undo, 0, 42);
        append(1, LogKind::Undo, 0, 42);
        append(6, LogKind::Wrong, 0, 43);
        append(6, LogKind::Right, 0, 43);
        append(5, LogKind::Remembered, 2, 44);
        append(8, LogKind::Seed, 2, 44);
        const auto [later, more] = read(false);
        QVERIFY(later != all);
        QCOMPARE(read(true, 1000), std::pair(later, 6));
        QCOMPARE(more, total + 6);

        // A state of many parts: thousands of sentences the file no longer
        // holds, each a question of its own.
        for (int k = 0; k < 3000; ++k) {
            LogEvent e;
            e.file = q;
            e.at = FixtureDay0Ms() + qint64(44) * 86400000 + k;
            e.line = 9;
            e.text = QString("Sentence %1.\t文%1。").arg(k);
            e.kind = k % 3 ? LogKind::Right : LogKind::Wrong;
            log.Append(e);
        }
        log.Flush();
        const auto [many, events] = read(false);
        // From the state before the six answers above, which it then replaces.
        QCOMPARE(read(true, 1), std::pair(many, 6 + 3000));
        QVERIFY(events > 6 + 3000);
        QCOMPARE(read(true, 1000), std::pair(many, 0));

        struct Change
        {
            const char* what;
            std::function<void()> make, undo;
        };
        // A change made to the log's file by another connection.
        auto edit = [&](const std::function<void(QSqlQuery&)>& change) {
            {
                QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "edit");
                d.setDatabaseName(logPath);
                QVERIFY(d.open());
                QSqlQuery query(d);
                change(query);
            }
            QSqlDatabase::removeDatabase("edit");
        };
        auto sql = [&](const QString& statement) {
            edit([&](QSqlQuery& query) { QVERIFY(query.exec(statement)); });
        };
        const Change changes[] = {
            {"day start", [] { SetDayStart(2); }, [] { SetDayStart(DefaultDayStart); }},
            {"retention", [] { Fsrs::Use(nullptr, 0.8); },
             [] { Fsrs::Use(nullptr, Fsrs::DesiredRetention); }},
            {"damaged", [&] { sql("UPDATE checkpoint_parts SET bytes = x'00000004ff'"); }, [] {}},
            // One bit of a memory: bytes that still read as a state.
            {"one bit",
             [&] {
                 edit([](QSqlQuery& query) {
                     QVERIFY(query.exec("SELECT bytes FROM checkpoint_parts WHERE part = 0"));
                     QVERIFY(query.next());
                     QByteArray bytes = query.value(0).toByteArray();
                     QVERIFY(bytes.size() > 400);
                     bytes[400] = char(bytes[400] ^ 1);
                     query.prepare("UPDATE checkpoint_parts SET bytes = ? WHERE part = 0");
                     query.addBindValue(bytes);
                     QVERIFY(query.exec());
                 });
             },
             [] {}},
            {"rows changed",
             [&] {
                 sql("UPDATE events SET at = at + 1 WHERE id = (SELECT upto FROM checkpoints)");
             },
             [] {}},
        };
        for (const Change& change : changes) {
            // A state kept in force first.
            read(true, 1);
            QCOMPARE(read(true, 1000).second, 0);
            change.make();
            const auto [changed, n] = read(false);
            QVERIFY2(read(true, 1000) == std::pair(changed, n), change.what);
            change.undo();
        }
        // A model put in force while a read went on: what it built is not kept.
        ScheduleRead during(lines, 8);
        Fsrs::Use(nullptr, 0.85);
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        QVERIFY(!during.Keep(bytes));
        Fsrs::Use(nullptr, Fsrs::DesiredRetention);
    }

    // The two directions keep schedules apart: word buttons and the
    // Japanese→English cards train producing the sentence, the English→
    // Japanese cards recognising it; the 記録 tab says which it shows.
    void twoDirections()
    {
        frmMain& w = open(TenQuestions());
        Answer(w, false);
        p->settle();
        QVERIFY(w.Schedule()->Find(1));
        AppSettings cards = p->m().Settings;
        cards.OperationMode = Operation::PostcardEnglishJapanese;
        QVERIFY(w.ApplyOptions(cards, true));
        QTRY_VERIFY(w.Schedule());
        QVERIFY(!w.Schedule()->Find(1));
        w.BStart_Click();
        w.View().CheckKey();
        w.View().Grade(true);
        const ReviewCard* recognised = w.Schedule()->Find(1);
        QVERIFY(recognised);
        QCOMPARE(recognised->memory.stability, Fsrs::First(Fsrs::Grade::Good).stability);
        w.Ui().mnuStudyProgress->trigger();
        StudyStatus* status = w.StudyStatusWindow();
        QVERIFY(status);
        status->tabs->setCurrentWidget(status->record);
        QTRY_VERIFY(status->record->dueTitle->text().contains(QStringLiteral("英→和")));

        // Read again from the log, each answer lands in its own schedule.
        w.BExit_Click();
        frmMain& again = restart();
        QCOMPARE(again.Schedule()->Find(1)->memory.stability,
                 Fsrs::First(Fsrs::Grade::Good).stability);
        AppSettings buttons = p->m().Settings;
        buttons.OperationMode = Operation::WordButtons;
        QVERIFY(again.ApplyOptions(buttons, true));
        QTRY_VERIFY(again.Schedule());
        QCOMPARE(again.Schedule()->Find(1)->memory.stability,
                 Fsrs::First(Fsrs::Grade::Again).stability);
        again.Ui().mnuStudyProgress->trigger();
        StudyStatus* shown = again.StudyStatusWindow();
        QVERIFY(shown);
        shown->tabs->setCurrentWidget(shown->record);
        QTRY_VERIFY(shown->record->dueTitle->text().contains(QStringLiteral("和→英")));
    }

    // 記憶モデルを最適化 on the window: too few reviews change nothing and say
    // how many more it takes; enough, and the fit is shown beside the
    // defaults, 使う keeps it in the settings store and the 記録 tab says so,
    // 既定に戻す goes back.
    void fitInTheWindow()
    {
        p = std::make_unique<Program>();
        p->logged = true;
        QStringList questions;
        for (int i = 1; i <= 150; ++i)
            questions << QString("Sentence number %1 here.\t文%1").arg(i);
        const QString q = p->writeQuestions("q.txt", questions);
        p->writeIni(SettingsFor(q));
        frmMain& few = restart();
        const auto openFit = [&](frmMain& w) {
            w.Ui().mnuStudyFit->trigger();
            auto* dialog = w.findChild<FitDialog*>();
            if (dialog) {
                QSignalSpy ended(dialog, &FitDialog::ended);
                if (ended.isEmpty())
                    ended.wait(10000);
            }
            return dialog;
        };
        FitDialog* refused = openFit(few);
        QVERIFY(refused);
        QVERIFY2(refused->message->text().contains("あと400回"),
                 qPrintable(refused->message->text()));
        QVERIFY(!refused->use->isVisible());
        refused->close();
        QVERIFY(!Fsrs::Current().fitted);
        few.BExit_Click();
        p->window.reset();
        p->log.reset();

        // A learner's months of reviews in the log: each question reviewed
        // on growing gaps, a lapse now and then.
        {
            StudyLog log(p->logPath());
            log.Open();
            std::mt19937 random(5);
            for (int i = 0; i < 150; ++i) {
                int day = Day0 - 200 + i % 30;
                int gap = 1;
                for (int k = 0; k < 6; ++k) {
                    LogEvent e;
                    e.at = NoonOf(day);
                    e.file = q;
                    e.line = i + 1;
                    e.text = questions[i];
                    e.kind = random() % 5 == 0 ? LogKind::Wrong : LogKind::Right;
                    log.Append(e);
                    gap = e.kind == LogKind::Wrong ? 1 : gap * 3;
                    day += gap;
                }
            }
        }
        frmMain& w = restart();
        FitDialog* dialog = openFit(w);
        QVERIFY(dialog);
        QVERIFY2(dialog->results->isVisible() || dialog->results->item(0, 1),
                 qPrintable(dialog->message->text()));
        QCOMPARE(dialog->results->rowCount(), 3);
        QVERIFY(dialog->results->item(0, 0) && dialog->results->item(0, 1));
        QVERIFY(dialog->results->item(0, 1)->text().toDouble() <=
                dialog->results->item(0, 0)->text().toDouble());
        dialog->use->click();
        QVERIFY(Fsrs::Current().fitted);
        QCOMPARE(p->store->value("Memory/Weights").toString().split(' ').size(), 21);
        QTRY_VERIFY(w.Schedule());
        w.Ui().mnuStudyProgress->trigger();
        StudyStatus* status = w.StudyStatusWindow();
        status->tabs->setCurrentWidget(status->record);
        QTRY_VERIFY(
            status->record->dueTitle->text().contains("あなたの学習記録に合わせたパラメータ"));
        // Kept for the next start.
        Fsrs::Use(nullptr, Fsrs::DesiredRetention);
        frmMain& next = restart();
        QVERIFY(Fsrs::Current().fitted);
        FitDialog* again = openFit(next);
        QVERIFY(again && again->defaults->isEnabled());
        again->defaults->click();
        QVERIFY(!Fsrs::Current().fitted);
        QVERIFY(!p->store->contains("Memory/Weights"));
        again->close();
    }

    // 目標の定着率: the reviews a day the value chosen would ask, shown
    // beside it (a lower aim asks fewer), kept in the settings store.
    void retentionInTheWindow()
    {
        frmMain& w = open(TenQuestions());
        for (int line = 1; line <= 10; ++line) {
            GoToLine(w, line);
            Answer(w, true);
        }
        p->settle();
        QTRY_VERIFY(w.Schedule());
        w.Ui().mnuStudyRetention->trigger();
        auto* dialog = w.findChild<RetentionDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->retention->value(), 0.9);
        QVERIFY(dialog->ReviewsPerDay(0.97) > dialog->ReviewsPerDay(0.7));
        dialog->retention->setValue(0.97);
        QCOMPARE(dialog->expected->text(),
                 QString("約%1問").arg(dialog->ReviewsPerDay(0.97), 0, 'f', 1));
        dialog->retention->setValue(0.8);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(Fsrs::Current().retention, 0.8);
        QCOMPARE(p->store->value("Memory/Retention").toDouble(), 0.8);
        QVERIFY(Fsrs::Interval(10) > Fsrs::IntervalAt(10, 0.9));
    }
};

QTEST_MAIN(TestReview)
#include "test_review.moc"
