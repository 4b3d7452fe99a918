// 学習状況: totals and states, the picture of the file, hover text, sorting and
// filtering the table, live updates, going to a line, and the other files.
#include "TestSupport.h"
#include "quiz/Progress.h"
#include "store/History.h"
#include "ui/HistoryMap.h"
#include "ui/QuestionFilter.h"
#include "ui/QuestionTableModel.h"
#include "ui/StudyStatus.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

namespace {

// A record with a question of the given length and counters.
QuestionRecord Record(int line, int length, int correct, int wrong)
{
    QuestionRecord r;
    r.LineNo = line;
    r.Number = line;
    r.Length = length;
    static const QString text = QStringLiteral("w\tj");
    r.Text = length > 0 ? QStringView(text) : QStringView();
    r.CorrectCount = correct;
    r.WrongCount = wrong;
    return r;
}

const QStringList Four{"I am fine.\t私は元気です。", "", "Good night.\tおやすみなさい。",
                       "See you.\tまたね。"};

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> p;

    // Four lines (one empty) with counts 3/1, -, 0/2, 0/0.
    frmMain& open()
    {
        p = std::make_unique<Program>();
        const QString q = p->writeQuestions("q.txt", Four);
        p->writeIni(SettingsFor(q) + QStringList{"History (", "0: " + q, "1: 3", "2: 51",
                                                 "3: 1 1 17 0 3 1", "3: 2 2 0 0 0 0",
                                                 "3: 3 3 18 0 0 2", "3: 4 4 8 0 0 0", ")History"});
        frmMain& w = p->start();
        w.show();
        w.StudyStatus_Click();
        return w;
    }

private slots:
    void initTestCase() { PrepareApplication(); }
    void cleanup() { p.reset(); }

    void totals_data()
    {
        QTest::addColumn<QList<int>>("counts"); // length, correct, wrong for each line
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("never studied") << QList<int>{5, 0, 0, 5, 0, 0} << QList<int>{2, 0, 0, 0, 2};
        QTest::newRow("empty lines are no questions")
            << QList<int>{5, 1, 0, 0, 0, 0, 5, 0, 3} << QList<int>{2, 2, 1, 1, 0};
        QTest::newRow("every state")
            << QList<int>{5, 0, 0, 5, 0, 2, 5, 1, 1, 5, 4, 0} << QList<int>{4, 3, 2, 1, 1};
        QTest::newRow("a counter at its limit")
            << QList<int>{5, 32767, 32767} << QList<int>{1, 1, 1, 0, 0};
    }
    void totals()
    {
        QFETCH(QList<int>, counts);
        QFETCH(QList<int>, expected);
        QuestionList table(1);
        for (int i = 0; i + 2 < counts.size(); i += 3)
            table.push_back(Record(i / 3 + 1, counts[i], counts[i + 1], counts[i + 2]));
        const StudyTotals t = TotalsOf(table, int(table.size()) - 1);
        QCOMPARE((QList<int>{t.questions, t.tried, t.correctAtLeastOnce, t.neverCorrectButTried,
                             t.neverTried}),
                 expected);
    }

    void states_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("state");
        QTest::newRow("empty line") << 0 << 0 << 0 << int(QuestionState::Gap);
        QTest::newRow("never tried") << 4 << 0 << 0 << int(QuestionState::NeverTried);
        QTest::newRow("only wrong") << 4 << 0 << 2 << int(QuestionState::OnlyWrong);
        QTest::newRow("both") << 4 << 1 << 2 << int(QuestionState::CorrectAndWrong);
        QTest::newRow("only correct") << 4 << 32767 << 0 << int(QuestionState::OnlyCorrect);
    }
    void states()
    {
        QFETCH(int, length);
        QFETCH(int, correct);
        QFETCH(int, wrong);
        QFETCH(int, state);
        QCOMPARE(int(StateOf(Record(1, length, correct, wrong))), state);
    }

    // The window over a file: totals as text, the picture's colours at known
    // cells, hover text, and the table sorted most wrong first.
    void windowOverAFile()
    {
        frmMain& w = open();
        StudyStatus* s = w.StudyStatusWindow();
        QVERIFY(s);
        QVERIFY(s->totals->text().contains("問題数：3"));
        QVERIFY(s->totals->text().contains("回答済み：2（66.7%）"));
        QVERIFY(s->totals->text().contains("未回答：1（33.3%）"));
        const QImage shot = s->map->grab().toImage();
        auto colourAt = [&](int line) { return QColor(shot.pixel(s->map->CellOf(line).center())); };
        QCOMPARE(colourAt(1), HistoryMap::ColourOf(QuestionState::CorrectAndWrong));
        QCOMPARE(colourAt(2), HistoryMap::ColourOf(QuestionState::Gap));
        QCOMPARE(colourAt(3), HistoryMap::ColourOf(QuestionState::OnlyWrong));
        QCOMPARE(colourAt(4), HistoryMap::ColourOf(QuestionState::NeverTried));
        QCOMPARE(s->map->LineAt(s->map->CellOf(3).center()), 3);
        QCOMPARE(s->map->HoverText(3),
                 QString("3行目（誤答のみ）\nおやすみなさい。\nGood night.\n正解数：0　誤答数：2"));
        QCOMPARE(s->map->HoverText(2), QString());

        const QAbstractItemModel* rows = s->table->model();
        QCOMPARE(rows->rowCount(), 4);
        QCOMPARE(rows->index(0, 0).data().toInt(), 3); // most wrong first
        QCOMPARE(rows->index(1, 0).data().toInt(), 1);
        s->table->sortByColumn(QuestionTableModel::CorrectColumn, Qt::DescendingOrder);
        QCOMPARE(rows->index(0, QuestionTableModel::EnglishColumn).data().toString(),
                 QString("I am fine."));
        s->filterText->setText("NIGHT");
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->index(0, 0).data().toInt(), 3);
        s->filterText->clear();
        s->filterState->setCurrentIndex(s->filterState->findData(int(QuestionState::NeverTried)));
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->index(0, QuestionTableModel::JapaneseColumn).data().toString(),
                 QString("またね。"));
    }

    // A judged answer, a mix and a clear show at once.
    void updatesAsYouStudy()
    {
        frmMain& w = open();
        StudyStatus* s = w.StudyStatusWindow();
        Answer(w, true); // line 1 again
        QVERIFY(s->totals->text().contains("一度でも正解：1"));
        const QAbstractItemModel* source = s->model;
        QCOMPARE(source->index(0, QuestionTableModel::CorrectColumn).data().toInt(), 4);
        GoToLine(w, 4);
        Answer(w, true); // never tried until now: its cell turns
        QCOMPARE(QColor(s->map->grab().toImage().pixel(s->map->CellOf(4).center())),
                 HistoryMap::ColourOf(QuestionState::OnlyCorrect));
        w.Ui().Mazeru->trigger();
        QCOMPARE(s->model->rowCount(), 4);
        QCOMPARE(QColor(s->map->grab().toImage().pixel(s->map->CellOf(3).center())),
                 HistoryMap::ColourOf(QuestionState::OnlyWrong)); // file order, not mixed order
        p->dialogs.confirms.push_back(true);
        w.Ui().FileSetting->trigger();
        QTest::mouseClick(w.OptionsWindow()->ButtonClearHistory, Qt::LeftButton);
        QVERIFY(s->totals->text().contains("回答済み：0"));
    }

    // A file at the line limit is drawn in bins a few pixels wide, each a bar
    // of its lines' states by their shares; hovering tells a bin's lines, a
    // double-click goes to one still to learn, and a verdict redraws the bin.
    void mapOfALongFile()
    {
        QStringList lines;
        for (int i = 1; i <= MaxQuestionLines; ++i)
            lines << (i % 1000 == 0 ? QString() : QString("s%1\tj").arg(i));
        Module1 m;
        m.Questions = QuestionFile::Build(LinesOf(lines));
        // Lines 1–10,000 right only; from 10,001 wrong only and never tried
        // in turn.
        for (int i = 1; i <= 20000; ++i) {
            QuestionRecord& r = m.QuestionTable()[size_t(i)];
            if (i <= 10000)
                r.CorrectCount = 1;
            else if (i % 2)
                r.WrongCount = 1;
        }
        HistoryMap map(m);
        map.resize(600, 120);
        map.Refresh();
        QVERIFY2(map.CellSize() >= 5, qPrintable(QString::number(map.CellSize())));
        QVERIFY(map.LinesPerCell() > 1);
        QVERIFY(map.rect().contains(map.CellOf(MaxQuestionLines)));
        const int bin = map.LinesPerCell();
        QVERIFY(map.CellOf(1) == map.CellOf(bin) && map.CellOf(bin + 1) != map.CellOf(1));

        // The pixels of a bin's bar by colour.
        auto shares = [&map](int line) {
            const QImage shot = map.grab().toImage();
            const QRect cell = map.CellOf(line);
            QMap<QRgb, int> n;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                ++n[shot.pixel(cell.left(), y)];
            return n;
        };
        const QRgb right = HistoryMap::ColourOf(QuestionState::OnlyCorrect).rgb();
        const QRgb wrong = HistoryMap::ColourOf(QuestionState::OnlyWrong).rgb();
        const QRgb never = HistoryMap::ColourOf(QuestionState::NeverTried).rgb();
        const QRgb both = HistoryMap::ColourOf(QuestionState::CorrectAndWrong).rgb();
        QCOMPARE(shares(1).value(right), map.CellSize() - 1);
        const int mixed = 12501; // a bin of wrong and never tried, about half each
        QVERIFY(std::abs(shares(mixed).value(wrong) - shares(mixed).value(never)) <= 1);
        QCOMPARE(shares(mixed).value(wrong) + shares(mixed).value(never), map.CellSize() - 1);

        const int first = (mixed - 1) / bin * bin + 1;
        int questions = 0;
        for (int i = first; i < first + bin; ++i)
            questions += !lines[i - 1].isEmpty();
        QVERIFY(map.HoverText(mixed).startsWith(
            QString("%1～%2行目（%3問）\n").arg(first).arg(first + bin - 1).arg(questions)));
        // A double-click goes to the first line in the bin still to learn,
        // in a bin all right to its first.
        QCOMPARE(map.LineAt(map.CellOf(mixed).center()), first);
        QCOMPARE(map.LineAt(map.CellOf(9990).center()), (9990 - 1) / bin * bin + 1);
        // Lines right before it in its bin are passed over.
        QVERIFY(map.CellOf(9999) == map.CellOf(10001));
        QCOMPARE(map.LineAt(map.CellOf(10001).center()), 10001);

        m.QuestionTable()[2].WrongCount = 3;
        map.RecordChanged(2);
        QCOMPARE(shares(1).value(both), 1); // one line in many still shows
        QCOMPARE(shares(1).value(right), map.CellSize() - 2);
    }

    // The table gives most of the window to its rows: ten at least as it
    // opens, the window within a 1024×768 screen. Its selected row is the
    // question on display, scrolled into view, and follows it.
    void tableFollowsTheQuestionOnDisplay()
    {
        p = std::make_unique<Program>();
        QStringList lines;
        for (int i = 1; i <= 200; ++i)
            lines << QString("Sentence %1 is here.\t文%1").arg(i);
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", lines)));
        frmMain& w = p->start();
        w.show();
        GoToLine(w, 90);
        w.StudyStatus_Click();
        StudyStatus* s = w.StudyStatusWindow();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        QVERIFY(s->frameGeometry().width() <= 1024 && s->frameGeometry().height() <= 700);
        auto shown = [s](const QModelIndex& row) {
            return s->table->viewport()->rect().contains(s->table->visualRect(row));
        };
        int rows = 0;
        for (int r = 0; r < s->table->model()->rowCount(); ++r)
            rows += shown(s->table->model()->index(r, 0));
        QVERIFY2(rows >= 10, qPrintable(QString("%1 rows in %2").arg(rows).arg(s->height())));

        auto selected = [s] {
            const QModelIndexList picked = s->table->selectionModel()->selectedRows();
            return picked.size() == 1 && picked[0] == s->table->currentIndex()
                       ? picked[0].data().toInt()
                       : -1;
        };
        QCOMPARE(selected(), 90);
        // With rows around it, not at an edge.
        auto aroundShown = [&] {
            const QModelIndex at = s->table->currentIndex();
            return shown(at.siblingAtRow(at.row() - 2)) && shown(at.siblingAtRow(at.row() + 2));
        };
        QTRY_VERIFY(aroundShown());
        QTest::mouseClick(w.Ui().BNext, Qt::LeftButton);
        QCOMPARE(selected(), 91);
        QVERIFY(shown(s->table->currentIndex()));
        // Sorted otherwise, mixed, or hidden by the filter and shown again.
        s->table->sortByColumn(QuestionTableModel::LineColumn, Qt::DescendingOrder);
        QCOMPARE(selected(), 91);
        w.Ui().Mazeru->trigger();
        QCOMPARE(selected(), p->m().Current().LineNo);
        QVERIFY(shown(s->table->currentIndex()));
        // A double-click on the picture, on a line in the middle of the mixed
        // order (so that the 次 below has a question to go to) and away from
        // both ends of the table (so that rows show on either side of it).
        int middle = 0;
        for (size_t i = 100; middle == 0; ++i)
            if (const int l = p->m().QuestionTable()[i].LineNo; l > 10 && l < 190)
                middle = l;
        emit s->map->LineActivated(middle);
        QCOMPARE(selected(), middle);
        QVERIFY(aroundShown());
        const int line = p->m().Current().LineNo;
        s->close();
        s->filterText->setText("Sentence 1 ");
        QTest::mouseClick(w.Ui().BNext, Qt::LeftButton); // hidden from the table
        s->filterText->clear();
        w.StudyStatus_Click();
        QVERIFY(line != p->m().Current().LineNo);
        QCOMPARE(selected(), p->m().Current().LineNo);
    }

    // A double-click shows that line's question in the main window, within the
    // display mode; one the mode does not ask says so.
    void goingToALine()
    {
        frmMain& w = open();
        StudyStatus* s = w.StudyStatusWindow();
        emit s->map->LineActivated(3);
        QCOMPARE(w.Ui().Quest->text(), QString("おやすみなさい。"));
        QCOMPARE(WordsOnWindow(w), (QStringList{" night.", "Good"}));
        p->m().Settings.DisplayMode = DisplayFilter::AnsweredWrongly;
        emit s->map->LineActivated(4);
        QCOMPARE(s->message->text(), QString("4行目は今の表示方法では出題されません。"));
        QCOMPARE(w.Ui().Quest->text(), QString("おやすみなさい。"));
    }

    // The other files: every section of english.ini, a missing file marked.
    void otherFiles()
    {
        p = std::make_unique<Program>();
        const QString q = p->writeQuestions("q.txt", Four);
        const QString other = p->writeQuestions("other.txt", {"a\tb"});
        p->writeIni(SettingsFor(q) + QStringList{"History (",
                                                 "0: " + other,
                                                 "1: 1",
                                                 "2: 3",
                                                 "3: 1 1 3 0 2 0",
                                                 ")History",
                                                 "History (",
                                                 "0: /gone/old.txt",
                                                 "1: 3",
                                                 "2: 9",
                                                 "3: 1 1 3 0 0 1",
                                                 "3: 2 2 3 0 0 0",
                                                 "3: 3 3 3 0 x 0",
                                                 ")History",
                                                 "History (",
                                                 "0: " + q,
                                                 "1: 3",
                                                 "2: 51",
                                                 "3: 1 1 17 0 0 0",
                                                 ")History"});
        frmMain& w = p->start();
        w.StudyStatus_Click();
        QTableWidget* files = w.StudyStatusWindow()->files;
        // Read from english.ini when the tab is looked at.
        w.StudyStatusWindow()->tabs->setCurrentWidget(files);
        QCOMPARE(files->rowCount(), 3);
        auto row = [&](int r) {
            QStringList cells;
            for (int c = 0; c < files->columnCount(); ++c)
                cells << files->item(r, c)->text();
            return cells;
        };
        QCOMPARE(row(0), (QStringList{other, "1", "1", "1", "1"}));
        QCOMPARE(row(1),
                 (QStringList{"/gone/old.txt（ファイルがありません）", "3", "1", "0", "3"}));
        QCOMPARE(row(2), (QStringList{q, "3", "0", "0", "1"}));
    }

    // From the keyboard: the table has the focus, Return on a row goes to its
    // question with the main window active on it, Escape closes.
    void keys()
    {
        frmMain& w = open();
        w.show();
        StudyStatus* s = w.StudyStatusWindow();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s->table));
        auto line = [s] {
            return s->table->model()->index(s->table->currentIndex().row(), 0).data().toInt();
        };
        // From the top: the selection starts on the question on display.
        QTest::keyClick(s->table, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 4 && line() != 3; ++i)
            QTest::keyClick(s->table, Qt::Key_Down);
        QCOMPARE(line(), 3);
        QTest::keyClick(s->table, Qt::Key_Return);
        QCOMPARE(w.Ui().Quest->text(), QString("おやすみなさい。"));
        QTRY_VERIFY(w.isActiveWindow());
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == &w);
        QTest::keyClick(s, Qt::Key_Escape);
        QVERIFY(!s->isVisible());

        // The files tab counts answers not yet saved as the first tab does:
        // line 3, never right before, now is.
        Answer(w, true);
        QVERIFY(p->m().Unsaved);
        w.StudyStatus_Click();
        s->tabs->setCurrentWidget(s->files);
        QCOMPARE(s->files->item(0, 3)->text(), QString("2"));
        QVERIFY(s->totals->text().contains("一度でも正解：2"));
    }

    // Where the window goes: beside the main window where there is room, its
    // kept place when that is on the screen, never over 終了, always on the
    // screen (800×600 included).
    void placement_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<QRect>("expected");
        const QRect wide(0, 0, 1920, 1080);
        QTest::newRow("room on the right") << wide << QRect() << QRect(660, 20, 640, 560);
        QTest::newRow("kept place")
            << wide << QRect(1200, 300, 600, 500) << QRect(1200, 300, 600, 500);
        QTest::newRow("kept place off the screen")
            << wide << QRect(1700, 300, 600, 500) << QRect(660, 20, 640, 560);
        QTest::newRow("kept place over 終了")
            << wide << QRect(500, 400, 600, 500) << QRect(660, 20, 640, 560);
        QTest::newRow("small screen") << QRect(0, 0, 800, 600) << QRect() << QRect(0, 0, 640, 500);
    }
    void placement()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, kept);
        QFETCH(QRect, expected);
        const QRect main(20, 20, 640, 560);
        const QRect exit(570, 500, 64, 25);
        const QRect r =
            PlaceStatusWindow(screen, main, exit, QSize(640, 560),
                              kept.isValid() ? std::optional<QRect>(kept) : std::nullopt);
        QCOMPARE(r, expected);
        QVERIFY(screen.contains(r));
        QVERIFY(!r.intersects(exit));
    }
};

QTEST_MAIN(TestProgress)
#include "test_progress.moc"
