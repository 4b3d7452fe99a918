#pragma once

#include "quiz/Module1.h"
#include "quiz/Progress.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <vector>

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
    // The cells' size and places for the widget's size; the picture is
    // drawn anew (Draw) at the next paint.
    void Layout();
    void Draw();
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
