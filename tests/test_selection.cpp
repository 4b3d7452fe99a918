// Which questions are asked: eligibility per display mode, the eligible count,
// and the Start, Next and Back moves with every refusal.
#include "TestSupport.h"
#include "quiz/Selection.h"

#include <QtTest>

namespace {

// A table from a pattern: 'q' a question never answered, 'c' answered correctly
// once, 'w' answered wrongly once, '-' an empty line.
void FillTable(Module1& m, const QString& pattern, bool hasSection)
{
    // Each pattern character becomes one file line, an empty one for '-' and "Q\tJ" otherwise, so
    // file line i always matches pattern[i - 1].
    QStringList lines;
    for (QChar c : pattern)
        lines << (c == '-' ? QString() : QStringLiteral("Q\tJ"));
    m.Questions = QuestionFile::Build(TextLines::FromList(lines));
    // The table is indexed from 1 to QuestionLineCount, so record i reads pattern[i - 1]. Each
    // comparison gives 0 or 1: for "qc-w", record 2 gets CorrectCount 1 and record 4 gets
    // WrongCount 1.
    for (int i = 1; i <= m.QuestionLineCount(); ++i) {
        m.QuestionTable()[i].CorrectCount = pattern[i - 1] == 'c';
        m.QuestionTable()[i].WrongCount = pattern[i - 1] == 'w';
    }
    // EligibleCount is worked out once, from the counters as they are now. Steps that change
    // counters later do not recount it, and moves() checks that the moves leave it alone.
    m.EligibleCount =
        CountEligible(m.QuestionTable(), m.QuestionLineCount(), m.Settings.DisplayMode, hasSection);
    // Both position fields start at 1, as after a load, so a Next with no Start before it moves on
    // from record 1.
    m.CurrentIndex = m.CurrentNumber = 1;
}

// Turns each result into the short word that the rows list. A value that matches no case gives an
// empty string, which equals no expected word.
QString Name(MoveResult r)
{
    switch (r) {
    case MoveResult::Found:
        return "found";
    case MoveResult::PastEnd:
        return "end";
    case MoveResult::NoFile:
        return "nofile";
    case MoveResult::NothingEligible:
        return "none";
    case MoveResult::AtLimit:
        return "limit";
    case MoveResult::Exhausted:
        return "exhausted";
    case MoveResult::AtFirst:
        return "first";
    case MoveResult::NoneBefore:
        return "nonebefore";
    case MoveResult::ReviewDone:
        return "reviewdone";
    }
    return {};
}

} // namespace

class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    // With "qc-w", three records hold questions. Mode 0 counts all three, mode 1 the two not yet
    // answered correctly, and mode 2 only the wrong one. With no section, the rows expect every
    // non-empty line to count, even in mode 2 or mode 5.
    void eligibleCount_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("displayMode");
        QTest::addColumn<bool>("hasSection");
        QTest::addColumn<int>("count");
        QTest::newRow("all") << "qc-w" << 0 << true << 3;
        QTest::newRow("not yet correct") << "qc-w" << 1 << true << 2;
        QTest::newRow("answered wrongly") << "qc-w" << 2 << true << 1;
        QTest::newRow("unknown mode") << "qc-w" << 5 << true << 0;
        QTest::newRow("never studied, mode 2") << "qq-q" << 2 << false << 3;
        QTest::newRow("never studied, unknown mode") << "qq-q" << 5 << false << 3;
        QTest::newRow("empty file") << "" << 0 << true << 0;
    }
    void eligibleCount()
    {
        QFETCH(QString, pattern);
        QFETCH(int, displayMode);
        QFETCH(bool, hasSection);
        QFETCH(int, count);
        Module1 m;
        // The row's int is cast straight to the enum, so 5 reaches CountEligible as a value
        // outside the named modes.
        m.Settings.DisplayMode = static_cast<DisplayFilter>(displayMode);
        FillTable(m, pattern, hasSection);
        QCOMPARE(m.EligibleCount, count);
    }

    // Steps: S start, N next, B back, R the question-limit box retyped (number
    // reset to 1), cK / wK record K answered correctly / wrongly.
    void moves_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("displayMode");
        QTest::addColumn<bool>("hasSection");
        QTest::addColumn<int>("limit"); // 0: limit off
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("number");
        // Record 1 is empty and record 2 is already correct, so in mode 1 Start lands on index 3
        // while the number stays 1.
        QTest::newRow("first eligible is not record 1")
            << "-cq" << 1 << true << 0 << QStringList{"S"} << QStringList{"found"} << 3 << 1;
        // A Next straight after the load moves on from record 1 to index 2, and the number rises
        // to 2.
        QTest::newRow("next right after the load skips record 1")
            << "qqq" << 0 << true << 0 << QStringList{"N"} << QStringList{"found"} << 2 << 2;
        // c2 marks record 2 correct after Start, so the mode-1 Next skips to index 3 but counts it
        // as number 2.
        QTest::newRow("mode 1 passes over a question answered after the load")
            << "qqq" << 1 << true << 0 << QStringList{"S", "c2", "N"}
            << QStringList{"found", "found"} << 3 << 2;
        // CountEligible counts both lines here, yet Start finds none and stops at index 3, one
        // past the last line.
        QTest::newRow("mode 2 without history ends past the end")
            << "qq" << 2 << false << 0 << QStringList{"S"} << QStringList{"end"} << 3 << 1;
        // After one Next the number is 2, which equals the limit, so the second Next gives AtLimit
        // and leaves the position as it was.
        QTest::newRow("limit equal to the eligible count")
            << "qq" << 0 << true << 2 << QStringList{"N", "N"} << QStringList{"found", "limit"} << 2
            << 2;
        QTest::newRow("back at number 1") << "qqq" << 0 << true << 0 << QStringList{"S", "B"}
                                          << QStringList{"found", "first"} << 1 << 1;
        // Start lands on 2 and Next on 3 (number 2). c2 then makes record 2 ineligible, so Back
        // finds nothing and both fields stay at 3 and 2.
        QTest::newRow("back that finds nothing restores both")
            << "cqq" << 1 << true << 0 << QStringList{"S", "N", "c2", "B"}
            << QStringList{"found", "found", "nonebefore"} << 3 << 2;
        QTest::newRow("past the last, exhausted, back to the last")
            << "qq" << 0 << true << 0 << QStringList{"N", "N", "N", "B"}
            << QStringList{"found", "end", "exhausted", "found"} << 2 << 2;
        // R sets the number to 1 while the index stays at 3, and Back refuses on the number alone.
        QTest::newRow("back refused at number 1 after a reset")
            << "qqq" << 0 << true << 0 << QStringList{"N", "N", "R", "B"}
            << QStringList{"found", "found", "first"} << 3 << 1;
        // Once past the end, each Next keeps giving end and the index stays at count + 1.
        QTest::newRow("past the end stays one past it")
            << "qq" << 0 << true << 0 << QStringList{"N", "N", "R", "N", "N"}
            << QStringList{"found", "end", "end", "end"} << 3 << 1;
        // An empty pattern means there is no question file, so every move reports nofile and the
        // position stays at 1.
        QTest::newRow("no question file") << "" << 0 << true << 0 << QStringList{"S", "N", "B"}
                                          << QStringList{"nofile", "nofile", "nofile"} << 1 << 1;
        // Start reports that nothing is eligible, but the rows expect Next and Back to report
        // nofile here.
        QTest::newRow("nothing eligible") << "cc" << 1 << true << 0 << QStringList{"S", "N", "B"}
                                          << QStringList{"none", "nofile", "nofile"} << 1 << 1;
        QTest::newRow("unknown display mode stops at once")
            << "-q" << 5 << false << 0 << QStringList{"S"} << QStringList{"found"} << 1 << 1;
        QTest::newRow("empty lines are never shown")
            << "q--q" << 0 << true << 0 << QStringList{"S", "N", "B"}
            << QStringList{"found", "found", "found"} << 1 << 1;
        // w1 leaves record 1 wrong twice, and it stays eligible in mode 2, so Next reaches 2 and
        // Back returns to 1.
        QTest::newRow("a question answered wrongly twice stays in mode 2")
            << "ww" << 2 << true << 0 << QStringList{"S", "w1", "N", "B"}
            << QStringList{"found", "found", "found"} << 1 << 1;
    }
    void moves()
    {
        QFETCH(QString, pattern);
        QFETCH(int, displayMode);
        QFETCH(bool, hasSection);
        QFETCH(int, limit);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, results);
        QFETCH(int, index);
        QFETCH(int, number);
        Module1 m;
        m.Settings.DisplayMode = static_cast<DisplayFilter>(displayMode);
        // The limit setting is switched on only when the row gives a positive limit. The same
        // value goes to NextMove, or nullopt when the limit is off.
        m.Settings.LimitQuestionCount = limit > 0 ? 1 : 0;
        FillTable(m, pattern, hasSection);
        // Saved before the steps, for the final check.
        const int eligible = m.EligibleCount;
        QStringList got;
        for (const QString& step : steps) {
            if (step == "S")
                got << Name(StartMove(m));
            else if (step == "N")
                got << Name(NextMove(m, limit > 0 ? std::optional<int>(limit) : std::nullopt));
            else if (step == "B")
                got << Name(BackMove(m));
            else if (step == "R")
                m.CurrentNumber = 1;
            else if (step[0] == 'c')
                m.QuestionTable()[step.mid(1).toInt()].CorrectCount++;
            else if (step[0] == 'w')
                m.QuestionTable()[step.mid(1).toInt()].WrongCount++;
            // After each step the index must stay between 0 and count + 1, where count + 1 is the
            // position past the end.
            QVERIFY(m.CurrentIndex >= 0 && m.CurrentIndex <= m.QuestionLineCount() + 1);
        }
        QCOMPARE(got, results);
        QCOMPARE(m.CurrentIndex, index);
        QCOMPARE(m.CurrentNumber, number);
        QCOMPARE(m.EligibleCount, eligible); // moving never changes it
    }

    // A table emptied under the position: the count follows the table, and
    // the moves find nothing and read nothing that is not there.
    void emptiedTable()
    {
        Module1 m;
        FillTable(m, "qqq", true);
        // Clears the table but keeps the position and count that FillTable set, so the moves meet
        // index 1 with no record under it.
        m.QuestionTable().clear();
        QCOMPARE(m.QuestionLineCount(), 0);
        QCOMPARE(StartMove(m), MoveResult::NoFile);
        // On an empty table, Current() is expected to give a record of length 0.
        QCOMPARE(m.Current().Length, 0);
        // Number 2 gets past the AtFirst refusal, so Back has to search the empty table and report
        // NoneBefore.
        m.CurrentNumber = 2;
        QCOMPARE(BackMove(m), MoveResult::NoneBefore);
    }
};

QTEST_GUILESS_MAIN(TestSelection)
#include "test_selection.moc"
