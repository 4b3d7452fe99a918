#pragma once

#include "quiz/Module1.h"
#include "quiz/Progress.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QWidget>
#include <array>
#include <optional>

class QComboBox;
class ReviewSchedule;
class StudyJournal;
class StudyRecord;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QTableView;
class QTableWidget;

// Where the progress window goes on a screen: its kept place when that lies
// wholly on the screen and leaves keep (the main window's 終了) free; else
// beside the main window where there is room; else as large as fits without
// covering keep. Always wholly on the screen.
QRect PlaceStatusWindow(const QRect& screen, const QRect& mainWindow, const QRect& keep, QSize size,
                        const std::optional<QRect>& kept);

// The program's own question table as a table of rows: line, Japanese, English,
// 正解数, 誤答数; no copy is made.
class QuestionTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        LineColumn,
        JapaneseColumn,
        EnglishColumn,
        CorrectColumn,
        WrongColumn,
        ColumnCount
    };
    static constexpr int StateRole = Qt::UserRole;

    explicit QuestionTableModel(const Module1& state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The table was loaded, mixed or cleared.
    void Reset();
    // Record index (from 1) changed its counters.
    void RecordChanged(int index);

private:
    const Module1& m;
};

// Filters the rows by a text in the Japanese or English and by state.
class QuestionFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetText(const QString& text);
    // A QuestionState, or -1 for every state.
    void SetState(int state);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    QString text;
    int state = -1;
};

// The whole file as a picture: cells in file order, coloured by state (empty
// lines are gaps), filling the width. A cell is one line while cells of a few
// pixels fit; a longer file is drawn in bins of consecutive lines, each a bar
// of its lines' states stacked by their shares, so it never turns into strips
// of single pixels.
class HistoryMap : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryMap(const Module1& state, QWidget* parent = nullptr);

    void Refresh();
    // Record index (from 1) changed its counters: only its cell is redrawn.
    void RecordChanged(int index);
    // The line (from 1) under a point, or 0. In a bin, the line a double-click
    // goes to: its first question not yet answered right, else its first
    // question.
    int LineAt(const QPoint& at) const;
    // Where the cell holding line is drawn.
    QRect CellOf(int line) const;
    // What hovering over line's cell says; for a bin, its lines' states.
    QString HoverText(int line) const;
    // How many lines a cell stands for: 1, or the size of a bin.
    int LinesPerCell() const { return perCell; }
    // The side of a cell in pixels.
    int CellSize() const { return cellSize; }
    QSize sizeHint() const override;
    static QColor ColourOf(QuestionState state);

signals:
    void LineActivated(int line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Layout();
    // Draws cell (from 0) into the picture.
    void DrawCell(QPainter& painter, int cell) const;
    // How many of each state the lines of cell (from 0) hold, by QuestionState.
    std::array<int, 5> StatesIn(int cell) const;
    const QuestionRecord* RecordAt(int line) const;

    const Module1& m;
    std::vector<int> byLine; // record index of each line, from 1
    QImage picture;          // the cells as drawn
    int cellSize = 1;
    int columns = 1;
    int perCell = 1;
};

// 学習状況: the loaded file's totals, picture and table, and the other files
// english.ini has a history for. Reads the program's state; writes nothing.
class StudyStatus : public QWidget
{
    Q_OBJECT

public:
    StudyStatus(const Module1& state, QWidget* parent);

    // Everything again: a file was loaded, mixed or cleared.
    void Refresh();
    // One record's counters changed.
    void RecordChanged(int index);
    // The question at index (from 1) of the table is on display: its row is
    // selected and scrolled into view.
    void ShowQuestion(int index);
    // A line shown in the status window's message row.
    void SetMessage(const QString& text);
    // Where the 記録 tab reads the log and the review schedule from; none
    // leaves it empty.
    void SetJournal(StudyJournal* journal);
    // The loaded file's review schedule was read (or is being read again).
    void ScheduleChanged(const ReviewSchedule* schedule);

    QTabWidget* tabs = nullptr;
    QSplitter* split = nullptr;
    QLabel* totals = nullptr;
    HistoryMap* map = nullptr;
    QLineEdit* filterText = nullptr;
    QComboBox* filterState = nullptr;
    QTableView* table = nullptr;
    QuestionTableModel* model = nullptr;
    QuestionFilter* filter = nullptr;
    QLabel* message = nullptr;
    QTableWidget* files = nullptr;
    StudyRecord* record = nullptr;

signals:
    // A double-click on a line of the picture or the table, or Return on a row.
    void LineActivated(int line);

protected:
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ActivateRow(const QModelIndex& index);
    void ShowTotals();
    void ShowFiles();
    // Fills the 記録 tab, asking the log for the answers per day.
    void ShowRecord();

    const Module1& m;
    StudyJournal* journal = nullptr;
};
