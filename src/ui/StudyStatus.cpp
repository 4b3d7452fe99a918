/*
 * Builds the 学習状況 window and the pieces it shows over the session's question table, where entry 0
 * is never a row and row r shows record r + 1. The table model and its proxy filter give the
 * sortable, filterable list. The history map draws each line's state as a cell, or many lines per
 * bin when the file is too long for the widget. The window follows the session: an answer redraws
 * one row, one cell and the totals, a table reset rebuilds the model and map, and a question shown
 * moves the selection. The files and record tabs are filled only while they are the current tab.
 */
#include "ui/StudyStatus.h"

#include "quiz/Clock.h"
#include "quiz/ScheduleKeeper.h"
#include "quiz/StudyJournal.h"
#include "quiz/StudySession.h"
#include "store/History.h"
#include "ui/HistoryMap.h"
#include "ui/QuestionFilter.h"
#include "ui/QuestionTableModel.h"
#include "ui/StudyRecord.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>
#include <numeric>

// rows is counted once here; after the table changes, Reset must run before views read it again.
QuestionTableModel::QuestionTableModel(const Module1& state, QObject* parent)
    : QAbstractTableModel(parent), m(state), rows(CountRows())
{}

int QuestionTableModel::CountRows() const
{
    // The smaller of the line count and the entries past index 0, never below 0: a line count of
    // 10 with a table of 8 entries gives 7 rows.
    return std::max(
        0, std::min(m.QuestionLineCount(), static_cast<int>(m.QuestionTable().size()) - 1));
}

int QuestionTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows;
}

QModelIndex QuestionTableModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only the flat grid of rows by ColumnCount has indexes; anything else is invalid.
    if (parent.isValid() || row < 0 || row >= rows || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column);
}

int QuestionTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QuestionTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Row r shows record r + 1.
    const QuestionRecord& r = m.QuestionTable()[static_cast<size_t>(index.row() + 1)];
    // StateRole gives the state as an int, which QuestionFilter compares with the state combo's
    // data.
    if (role == StateRole)
        return static_cast<int>(StateOf(r));
    if (role == Qt::ToolTipRole)
        return StateName(StateOf(r));
    // Only display and accessible text carry cell values; other roles are empty.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case LineColumn:
        return r.LineNo;
    case JapaneseColumn:
        return HasTab(r.Text) ? JapanesePart(r.Text) : QString();
    case EnglishColumn:
        return EnglishPart(r.Text);
    case CorrectColumn:
        return r.CorrectCount;
    case WrongColumn:
        return r.WrongCount;
    default:
        return {};
    }
}

bool QuestionTableModel::Less(int a, int b, int column) const
{
    // a and b are source rows, read as records a + 1 and b + 1; text is compared by code units,
    // case-sensitive, not by locale.
    const QuestionRecord& l = m.QuestionTable()[static_cast<size_t>(a + 1)];
    const QuestionRecord& r = m.QuestionTable()[static_cast<size_t>(b + 1)];
    // The parts as the columns show them: no Japanese without a TAB.
    auto english = [](QStringView t) {
        const qsizetype tab = t.indexOf(u'\t');
        return tab < 0 ? t : t.left(tab);
    };
    auto japanese = [](QStringView t) {
        const qsizetype tab = t.indexOf(u'\t');
        return tab < 0 ? QStringView() : t.sliced(tab + 1);
    };
    switch (column) {
    case LineColumn:
        return l.LineNo < r.LineNo;
    case JapaneseColumn:
        return japanese(l.Text).compare(japanese(r.Text)) < 0;
    case EnglishColumn:
        return english(l.Text).compare(english(r.Text)) < 0;
    case CorrectColumn:
        return l.CorrectCount < r.CorrectCount;
    case WrongColumn:
        return l.WrongCount < r.WrongCount;
    // An unknown column compares every pair as equal.
    default:
        return false;
    }
}

void QuestionFilter::setSourceModel(QAbstractItemModel* model)
{
    // table is null when the source is another model, and sorting then falls back to the base
    // comparison of displayed data.
    table = qobject_cast<const QuestionTableModel*>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

bool QuestionFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The left column stands for both sides, since a sort compares within one column.
    if (table)
        return table->Less(left.row(), right.row(), left.column());
    return QSortFilterProxyModel::lessThan(left, right);
}

QVariant QuestionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by section, so this order follows the column numbers.
    static const char16_t* const names[] = {u"行", u"日本語", u"英語", u"正解数", u"誤答数"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(names[section]) : QVariant();
}

void QuestionTableModel::Reset()
{
    // rows is recounted between begin and end, so views see the new count only after the reset.
    beginResetModel();
    rows = CountRows();
    endResetModel();
}

void QuestionTableModel::RecordChanged(int index)
{
    // index counts table records from 1; its row is index − 1, and indexes outside the rows are
    // ignored.
    if (index >= 1 && index <= rowCount())
        emit dataChanged(this->index(index - 1, 0), this->index(index - 1, ColumnCount - 1));
}

void QuestionFilter::SetText(const QString& t)
{
    text = t;
    // Every row is filtered again at each change of text or state.
    invalidateFilter();
}

void QuestionFilter::SetState(int s)
{
    state = s;
    invalidateFilter();
}

bool QuestionFilter::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    const QAbstractItemModel* source = sourceModel();
    // A state of −1, the すべて item, passes every state.
    if (state >= 0 &&
        source->index(row, 0, parent).data(QuestionTableModel::StateRole).toInt() != state)
        return false;
    if (text.isEmpty())
        return true;
    // The text must be a case-insensitive substring of the Japanese or the English column.
    for (const int column :
         {QuestionTableModel::JapaneseColumn, QuestionTableModel::EnglishColumn}) {
        if (source->index(row, column, parent)
                .data()
                .toString()
                .contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

HistoryMap::HistoryMap(const Module1& state, QWidget* parent) : QWidget(parent), m(state)
{
    setObjectName(QStringLiteral("HistoryMap"));
    setMouseTracking(true);
    setMinimumHeight(60);
    setAccessibleName(QStringLiteral("学習状況の図"));
}

QColor HistoryMap::ColourOf(QuestionState state)
{
    // Colours told apart with every kind of colour vision; the hover text
    // names the state too.
    switch (state) {
    case QuestionState::Gap:
        return QColor(0xFF, 0xFF, 0xFF);
    case QuestionState::NeverTried:
        return QColor(0xC8, 0xC8, 0xC8);
    case QuestionState::OnlyWrong:
        return QColor(0xD5, 0x5E, 0x00);
    case QuestionState::CorrectAndWrong:
        return QColor(0xF0, 0xE4, 0x42);
    case QuestionState::OnlyCorrect:
        return QColor(0x00, 0x72, 0xB2);
    }
    // Only a value outside the enumeration gets here, and it gets an invalid colour.
    return QColor();
}

namespace {

// Below this a cell a line would be strips of single pixels: bins instead.
constexpr int SmallestLineCell = 4;
// The side of a bin: wide enough to show a few shares stacked.
constexpr int BinCell = 6;

} // namespace

QSize HistoryMap::sizeHint() const
{
    return {320, 110};
}

void HistoryMap::Refresh()
{
    // Counted as the table model counts its rows.
    const int count = std::max(
        0, std::min(m.QuestionLineCount(), static_cast<int>(m.QuestionTable().size()) - 1));
    // byLine maps a line number to its table index; 0 marks a line without a record, a gap.
    // Records whose line is outside 1 to count are left out.
    byLine.assign(static_cast<size_t>(count + 1), 0);
    for (int i = 1; i <= count; ++i) {
        const int line = m.QuestionTable()[static_cast<size_t>(i)].LineNo;
        if (line >= 1 && line <= count)
            byLine[static_cast<size_t>(line)] = i;
    }
    Layout();
    update();
}

void HistoryMap::Layout()
{
    const int count = static_cast<int>(byLine.size()) - 1;
    const int width = std::max(1, this->width());
    const int height = std::max(1, this->height());
    // The largest square cells that fit the whole file in the widget.
    cellSize = count > 0
                   ? std::clamp(static_cast<int>(std::sqrt(double(width) * height / count)), 1, 24)
                   : 24;
    // Shrunk until ceil(count / columns) rows fit the height. With 100 lines in 320 by 110 pixels,
    // √(320·110/100) gives 18, so 17 columns and 6 rows of 18 make 108 pixels, which fits.
    while (cellSize > 1 &&
           ((count + width / cellSize - 1) / std::max(1, width / cellSize)) * cellSize > height)
        --cellSize;
    perCell = 1;
    // Cells under SmallestLineCell become BinCell bins of perCell lines. With 20000 lines in 320
    // by 110 pixels the cell comes out at 1, so 6-pixel bins are used, 53 × 18 = 954 of them, and
    // perCell = ceil(20000 / 954) = 21.
    if (count > 0 && cellSize < SmallestLineCell) {
        cellSize = std::max(1, std::min({BinCell, width, height}));
        const int cellsThere = std::max(1, width / cellSize) * std::max(1, height / cellSize);
        perCell = (count + cellsThere - 1) / cellsThere;
    }
    columns = std::max(1, width / cellSize);
    // Drawn at the next paint: a window being built is laid out at sizes it
    // never shows.
    picture = QImage();
}

void HistoryMap::Draw()
{
    const int count = static_cast<int>(byLine.size()) - 1;
    // The last row may be partly filled; its spare cells keep the window's colour from the fill.
    const int cellCount = (count + perCell - 1) / perCell;
    const int rows = std::max(1, (cellCount + columns - 1) / columns);
    picture = QImage(columns * cellSize, rows * cellSize, QImage::Format_RGB32);
    picture.fill(palette().color(QPalette::Window));
    QPainter painter(&picture);
    for (int cell = 0; cell < cellCount; ++cell)
        DrawCell(painter, cell);
}

std::array<int, 5> HistoryMap::StatesIn(int cell) const
{
    std::array<int, 5> n{};
    const int count = static_cast<int>(byLine.size()) - 1;
    // The bin's lines run from first to first + perCell − 1, cut at count for the last bin; lines
    // without a record count under Gap, and n is indexed by the state's value.
    const int first = cell * perCell + 1;
    for (int line = first; line <= std::min(count, first + perCell - 1); ++line) {
        const QuestionRecord* r = RecordAt(line);
        ++n[static_cast<size_t>(r ? StateOf(*r) : QuestionState::Gap)];
    }
    return n;
}

void HistoryMap::DrawCell(QPainter& painter, int cell) const
{
    // Every line of a bin maps to the same rectangle, that of its first line.
    const QRect at = CellOf(cell * perCell + 1);
    if (perCell == 1) {
        const QuestionRecord* r = RecordAt(cell + 1);
        painter.fillRect(at, ColourOf(r ? StateOf(*r) : QuestionState::Gap));
        return;
    }
    // A seam of the window's colour keeps neighbouring bins apart.
    painter.fillRect(at, palette().color(QPalette::Window));
    // The bar leaves the right column and bottom row of pixels as the seam.
    const QRect bar = at.adjusted(0, 0, -1, -1);
    const std::array<int, 5> n = StatesIn(cell);
    // questions sums every entry but the first; a bin where that sum is 0 is drawn as a gap.
    const int questions = std::accumulate(n.begin() + 1, n.end(), 0);
    if (questions == 0) {
        painter.fillRect(bar, ColourOf(QuestionState::Gap));
        return;
    }
    // Right answers at the bottom, as bars fill up; every state present keeps
    // at least a pixel, the largest gives way for it.
    static constexpr QuestionState order[] = {QuestionState::OnlyCorrect,
                                              QuestionState::CorrectAndWrong,
                                              QuestionState::OnlyWrong, QuestionState::NeverTried};
    std::array<int, 4> heights{};
    int used = 0;
    size_t largest = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int k = n[static_cast<size_t>(order[i])];
        // Each present state gets its rounded share, at least 1 pixel; the largest, or the earlier
        // on a tie, takes the difference. A 5-pixel bar with 18 only-correct, 1 only-wrong and 1
        // never-tried lines gets 5, 1 and 1, which make 7, so the only-correct part drops to 3.
        heights[i] =
            k > 0 ? std::max(1, static_cast<int>(std::lround(double(bar.height()) * k / questions)))
                  : 0;
        used += heights[i];
        if (heights[i] > heights[largest])
            largest = i;
    }
    heights[largest] += bar.height() - used;
    // Stacked upward from the bar's bottom in the order above.
    int bottom = bar.bottom() + 1;
    for (size_t i = 0; i < 4; ++i) {
        if (heights[i] <= 0)
            continue;
        painter.fillRect(QRect(bar.left(), bottom - heights[i], bar.width(), heights[i]),
                         ColourOf(order[i]));
        bottom -= heights[i];
    }
}

void HistoryMap::RecordChanged(int index)
{
    if (index < 1 || index >= static_cast<int>(m.QuestionTable().size()))
        return;
    const int line = m.QuestionTable()[static_cast<size_t>(index)].LineNo;
    // Only the changed cell is painted into the cached picture and updated; without a picture
    // nothing is done, since the next paint draws it all.
    if (picture.isNull() || line < 1 || line >= static_cast<int>(byLine.size()))
        return;
    // In a bin the whole bin is painted again, its shares counted anew.
    QPainter painter(&picture);
    DrawCell(painter, (line - 1) / perCell);
    update(CellOf(line));
}

const QuestionRecord* HistoryMap::RecordAt(int line) const
{
    // Null for a line outside the file or a gap.
    if (line < 1 || line >= static_cast<int>(byLine.size()) ||
        byLine[static_cast<size_t>(line)] == 0)
        return nullptr;
    return &m.QuestionTable()[static_cast<size_t>(byLine[static_cast<size_t>(line)])];
}

QRect HistoryMap::CellOf(int line) const
{
    const int cell = (line - 1) / perCell;
    return QRect((cell % columns) * cellSize, (cell / columns) * cellSize, cellSize, cellSize);
}

int HistoryMap::LineAt(const QPoint& at) const
{
    // Left of, above or right of the cells there is no line; below the last cell there is none
    // either, once first passes count.
    if (at.x() < 0 || at.y() < 0 || at.x() >= columns * cellSize)
        return 0;
    const int count = static_cast<int>(byLine.size()) - 1;
    // first is the first line of the cell under the point.
    const int first = ((at.y() / cellSize) * columns + at.x() / cellSize) * perCell + 1;
    if (first > count)
        return 0;
    if (perCell == 1)
        return first;
    // A bin goes to what is still to learn in it.
    int question = 0;
    for (int line = first; line <= std::min(count, first + perCell - 1); ++line) {
        const QuestionRecord* r = RecordAt(line);
        const QuestionState s = r ? StateOf(*r) : QuestionState::Gap;
        if (s == QuestionState::NeverTried || s == QuestionState::OnlyWrong)
            return line;
        if (s != QuestionState::Gap && question == 0)
            question = line;
    }
    // Otherwise the first line with a question, or the bin's first line when it holds only gaps.
    return question ? question : first;
}

QString HistoryMap::HoverText(int line) const
{
    const int count = static_cast<int>(byLine.size()) - 1;
    // A bin's text lists its range and the count of each state. It also names the line a
    // double-click would open, found by LineAt at the bin's corner.
    if (perCell > 1 && line >= 1 && line <= count) {
        const int cell = (line - 1) / perCell;
        const int first = cell * perCell + 1;
        const std::array<int, 5> n = StatesIn(cell);
        const int questions = std::accumulate(n.begin() + 1, n.end(), 0);
        // An empty string hides the tooltip.
        if (questions == 0)
            return QString();
        auto stateCount = [&](QuestionState s) {
            return QStringLiteral("%1：%2").arg(StateName(s)).arg(n[static_cast<size_t>(s)]);
        };
        return QStringLiteral("%1～%2行目（%3問）\n%4　%5\n%6　%7\nダブルクリックで%8行目へ")
            .arg(first)
            .arg(std::min(count, first + perCell - 1))
            .arg(questions)
            .arg(stateCount(QuestionState::OnlyCorrect), stateCount(QuestionState::CorrectAndWrong),
                 stateCount(QuestionState::OnlyWrong), stateCount(QuestionState::NeverTried))
            .arg(LineAt(CellOf(line).topLeft()));
    }
    const QuestionRecord* r = RecordAt(line);
    // An empty line is a gap: nothing to say.
    if (!r || StateOf(*r) == QuestionState::Gap)
        return QString();
    return QStringLiteral("%1行目（%2）\n%3\n%4\n正解数：%5　誤答数：%6")
        .arg(line)
        .arg(StateName(StateOf(*r)), HasTab(r->Text) ? JapanesePart(r->Text) : QString(),
             EnglishPart(r->Text))
        .arg(r->CorrectCount)
        .arg(r->WrongCount);
}

void HistoryMap::paintEvent(QPaintEvent*)
{
    // Drawn here only after Layout has cleared it.
    if (picture.isNull())
        Draw();
    QPainter painter(this);
    // The whole widget is filled first, as the picture may be smaller than it.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.drawImage(QPoint(0, 0), picture);
}

void HistoryMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Layout drops the picture; the next paint draws it at the new size.
    Layout();
}

bool HistoryMap::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = HoverText(LineAt(help->pos()));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // Tooltips are always handled here, hidden where there is no text.
        return true;
    }
    return QWidget::event(event);
}

void HistoryMap::mouseDoubleClickEvent(QMouseEvent* event)
{
    // LineAt gives 0 off the cells, and then no signal goes.
    if (const int line = LineAt(event->position().toPoint()))
        emit LineActivated(line);
}

QRect PlaceStatusWindow(const QRect& screen, const QRect& mainWindow, const QRect& keep, QSize size,
                        const std::optional<QRect>& kept)
{
    // A kept place is used again when it lies wholly on the screen and clear of keep.
    if (kept && screen.contains(*kept) && !kept->intersects(keep))
        return *kept;
    // Then, at a size no bigger than the screen, the places right of, left of, below and above the
    // main window are tried in turn. The first one wholly on screen and clear of keep is used.
    size = size.boundedTo(screen.size());
    const QPoint beside[] = {
        {mainWindow.right() + 1, mainWindow.top()},
        {mainWindow.left() - size.width(), mainWindow.top()},
        {mainWindow.left(), mainWindow.bottom() + 1},
        {mainWindow.left(), mainWindow.top() - size.height()},
    };
    for (const QPoint& at : beside) {
        const QRect r(at, size);
        if (screen.contains(r) && !r.intersects(keep))
            return r;
    }
    // No room beside: the top left of the screen, shortened (or narrowed) so
    // that 終了 stays free.
    QRect r(screen.topLeft(), size);
    // With 200 pixels or more above keep, the window ends just above it. Otherwise, with 200 or
    // more left of keep, it ends just left of it. Failing both, it may still cover keep.
    if (r.intersects(keep) && keep.top() - screen.top() >= 200)
        r.setBottom(keep.top() - 1);
    else if (r.intersects(keep) && keep.left() - screen.left() >= 200)
        r.setRight(keep.left() - 1);
    return r;
}

StudyStatus::StudyStatus(StudySession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m(session.State()), ini(session.State().Ini)
{
    connect(&session, &StudySession::answered, this,
            [this](const StudyEvent& e) { Answered(e.index); });
    connect(&session, &StudySession::tableReset, this, &StudyStatus::Refresh);
    connect(&session, &StudySession::questionShown, this, &StudyStatus::ShowQuestion);
    setObjectName(QStringLiteral("StudyStatus"));
    setWindowTitle(QStringLiteral("学習状況"));
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    layout->addWidget(tabs);

    // The totals beside the picture, and the picture above the table on a
    // splitter: the table keeps most of the height, the learner can move it.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    split = new QSplitter(Qt::Vertical, page);
    split->setObjectName(QStringLiteral("split"));
    split->setChildrenCollapsible(false);
    column->addWidget(split);
    auto* top = new QWidget(split);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    auto* overview = new QHBoxLayout;
    totals = new QLabel(top);
    totals->setObjectName(QStringLiteral("totals"));
    // Plain, selectable text, so the totals can be copied.
    totals->setTextFormat(Qt::PlainText);
    totals->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    totals->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    overview->addWidget(totals);
    map = new HistoryMap(m, top);
    map->setMinimumHeight(60);
    overview->addWidget(map, 1);
    topColumn->addLayout(overview, 1);
    auto* legend = new QLabel(top);
    legend->setTextFormat(Qt::RichText);
    QString legendText;
    // The swatches come from ColourOf, so the legend matches the map; gaps are not listed.
    for (const QuestionState s : {QuestionState::NeverTried, QuestionState::OnlyWrong,
                                  QuestionState::CorrectAndWrong, QuestionState::OnlyCorrect})
        legendText += QStringLiteral("<span style=\"background:%1\">&nbsp;&nbsp;&nbsp;</span> %2　")
                          .arg(HistoryMap::ColourOf(s).name(), StateName(s));
    legend->setText(legendText);
    topColumn->addWidget(legend);

    auto* bottom = new QWidget(split);
    auto* bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(0, 0, 0, 0);
    auto* filters = new QHBoxLayout;
    filterText = new QLineEdit(bottom);
    filterText->setObjectName(QStringLiteral("filterText"));
    filterText->setPlaceholderText(QStringLiteral("日本語・英語で絞り込み"));
    filterText->setClearButtonEnabled(true);
    filterState = new QComboBox(bottom);
    filterState->setObjectName(QStringLiteral("filterState"));
    // Each item's data is the state value SetState filters on, −1 for every state.
    filterState->addItem(QStringLiteral("すべて"), -1);
    for (const QuestionState s : {QuestionState::NeverTried, QuestionState::OnlyWrong,
                                  QuestionState::CorrectAndWrong, QuestionState::OnlyCorrect})
        filterState->addItem(StateName(s), static_cast<int>(s));
    filters->addWidget(filterText, 1);
    filters->addWidget(filterState);
    bottomColumn->addLayout(filters);

    model = new QuestionTableModel(m, this);
    filter = new QuestionFilter(this);
    // setSourceModel also keeps the model for lessThan, so sorting goes through Less.
    filter->setSourceModel(model);
    // Most wrong first: the questions that keep failing lead. Sorted before
    // the view sees the rows, which it then lays out once; turning the
    // sorting on by the same column sorts nothing again.
    filter->sort(QuestionTableModel::WrongColumn, Qt::DescendingOrder);
    table = new QTableView(bottom);
    table->setObjectName(QStringLiteral("questionTable"));
    table->verticalHeader()->hide();
    // Rows as tall as a line of text needs, not the style's roomy default;
    // set before the rows come, so that each is made at that height once.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setModel(filter);
    table->horizontalHeader()->setSortIndicator(QuestionTableModel::WrongColumn,
                                                Qt::DescendingOrder);
    table->setSortingEnabled(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The number columns as wide as their heading (and the sort mark) needs,
    // so a narrow window leaves its width to the sentences.
    for (const int number : {QuestionTableModel::LineColumn, QuestionTableModel::CorrectColumn,
                             QuestionTableModel::WrongColumn}) {
        const QString heading = model->headerData(number, Qt::Horizontal).toString();
        // Wide enough for the sample digits or the heading, whichever is wider, plus 28 pixels for
        // the sort mark and margins.
        table->horizontalHeader()->resizeSection(
            number, std::max(table->fontMetrics().horizontalAdvance(QStringLiteral("32767")),
                             table->horizontalHeader()->fontMetrics().horizontalAdvance(heading)) +
                        28);
    }
    table->horizontalHeader()->setSectionResizeMode(QuestionTableModel::JapaneseColumn,
                                                    QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(QuestionTableModel::EnglishColumn,
                                                    QHeaderView::Stretch);
    bottomColumn->addWidget(table, 1);
    message = new QLabel(bottom);
    message->setObjectName(QStringLiteral("message"));
    // Shown only while it says something: its row goes to the table otherwise.
    message->hide();
    bottomColumn->addWidget(message);
    // Extra height goes to the table's side of the splitter, none to the map's.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    tabs->addTab(page, QStringLiteral("この問題ファイル"));

    files = new QTableWidget(this);
    files->setObjectName(QStringLiteral("files"));
    files->setColumnCount(5);
    files->setHorizontalHeaderLabels({QStringLiteral("問題ファイル"), QStringLiteral("問題数"),
                                      QStringLiteral("回答済み"), QStringLiteral("正解あり"),
                                      QStringLiteral("行数（前回）")});
    files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    files->verticalHeader()->hide();
    files->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tabs->addTab(files, QStringLiteral("学習したファイル"));
    record = new StudyRecord(this);
    tabs->addTab(record, QStringLiteral("記録"));
    // The log is read for the 記録 tab only when it is looked at.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tabs->widget(tab) == record)
            ShowRecord();
    });

    connect(filterText, &QLineEdit::textChanged, filter, &QuestionFilter::SetText);
    // currentData is the state value stored with the item.
    connect(filterState, &QComboBox::currentIndexChanged, this,
            [this] { filter->SetState(filterState->currentData().toInt()); });
    connect(map, &HistoryMap::LineActivated, this, &StudyStatus::LineActivated);
    connect(table, &QTableView::doubleClicked, this, &StudyStatus::ActivateRow);
    // Return on a row goes to its question, as a double-click does.
    table->installEventFilter(this);
    connect(tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // The files tab reads english.ini, so it too is filled only when chosen.
        if (tabs->widget(tab) == files)
            ShowFiles();
    });
    // The model was made from the table as it is: nothing to reset.
    ShowAll();
}

void StudyStatus::Refresh()
{
    // The model is reset first, so that ShowQuestion maps into the new rows.
    model->Reset();
    ShowAll();
}

void StudyStatus::ShowAll()
{
    map->Refresh();
    ShowTotals();
    // The other files are read from english.ini when their tab is looked at.
    if (tabs->currentWidget() == files)
        ShowFiles();
    if (tabs->currentWidget() == record)
        ShowRecord();
    // The current question is selected again after the rebuild.
    ShowQuestion(m.CurrentIndex);
}

void StudyStatus::ShowQuestion(int index)
{
    // index counts records from 1 and must be one of the model's rows.
    if (!m.HoldsRecord(index) || index > model->rowCount())
        return;
    // A row the filter hides stays hidden; the selection stays where it was.
    const QModelIndex row = filter->mapFromSource(model->index(index - 1, 0));
    if (!row.isValid())
        return;
    // A row come from afar is shown in the middle, with rows around it; one
    // in sight with two rows either side stays where it is.
    const QRect at = table->visualRect(row);
    const int around = 2 * at.height();
    // inSight needs the row and two row heights above and below it inside the viewport; with rows
    // 20 pixels tall that is 40 pixels each way.
    const bool inSight = table->viewport()->rect().contains(at.adjusted(0, -around, 0, around));
    // Selected either way; only the scroll depends on being in sight.
    table->setCurrentIndex(row);
    if (!inSight)
        table->scrollTo(row, QAbstractItemView::PositionAtCenter);
}

void StudyStatus::ActivateRow(const QModelIndex& index)
{
    // index is the proxy's; the line column of the same proxy row gives the question's line
    // number, which LineActivated carries as the map's signal does.
    if (index.isValid())
        emit LineActivated(
            filter->index(index.row(), QuestionTableModel::LineColumn).data().toInt());
}

bool StudyStatus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table && event->type() == QEvent::KeyPress) {
        // Only Return and Enter on the table are taken; other keys and events go on to the base
        // filter.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ActivateRow(table->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StudyStatus::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StudyStatus::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The keys work on the table from the start, on the question on display.
    ShowQuestion(m.CurrentIndex);
    // With the current question filtered out or absent, the first shown row is selected instead.
    if (!table->currentIndex().isValid() && filter->rowCount() > 0)
        table->setCurrentIndex(filter->index(0, 0));
    table->setFocus();
    // The splitter gives the table its height only after this: the row is
    // put in the middle again once it has.
    QTimer::singleShot(0, this, [this] {
        if (table->currentIndex().isValid())
            table->scrollTo(table->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
}

void StudyStatus::SetSchedule(ScheduleKeeper* scheduleKeeper)
{
    // A null keeper leaves the record tab saying the schedule is being read.
    keeper = scheduleKeeper;
    if (!keeper)
        return;
    // The forecast follows the schedule while the tab is open.
    connect(keeper, &ScheduleKeeper::changed, this, [this] {
        // Only while the record tab is current; it is filled again when chosen.
        if (tabs->currentWidget() == record)
            record->SetSchedule(m, keeper->Schedule(), Today());
    });
}

void StudyStatus::Answered(int index)
{
    // The row, the map cell and the totals follow each answer.
    RecordChanged(index);
    // Today's count on the calendar and the streak follow the answers; the
    // forecast follows the schedule itself.
    if (tabs->currentWidget() == record && isVisible())
        ShowDays();
}

void StudyStatus::ShowRecord()
{
    // Without a keeper, the title says the schedule is being read.
    record->SetSchedule(m, keeper ? keeper->Schedule() : nullptr, Today());
    ShowDays();
}

void StudyStatus::ShowDays()
{
    // Without a keeper, the calendar and streak stay as they are.
    if (!keeper)
        return;
    // today is captured, so that the answers come back drawn against the day they were asked for.
    const int today = Today();
    // A year of calendar, from the Monday the first column starts on.
    keeper->Log().AnswersPerDay(today - 53 * 7, DayStart(), this,
                                [this, today](const std::vector<std::pair<int, int>>& days) {
                                    record->SetDays(days, today);
                                });
}

void StudyStatus::RecordChanged(int index)
{
    model->RecordChanged(index);
    map->RecordChanged(index);
    ShowTotals();
    // The files tab shows the loaded file's counts from memory, so it follows too.
    if (tabs->currentWidget() == files)
        ShowFiles();
}

void StudyStatus::SetMessage(const QString& text)
{
    message->setText(text);
    // An empty text hides the label, giving its row back to the table.
    message->setVisible(!text.isEmpty());
}

void StudyStatus::ShowTotals()
{
    const StudyTotals t = TotalsOf(m.QuestionTable(), m.QuestionLineCount());
    auto share = [&](int n) {
        // A share of all questions to one decimal, or − with none; 37 of 120 gives 30.8%.
        return t.questions > 0 ? QString::number(100.0 * n / t.questions, 'f', 1) + QLatin1Char('%')
                               : QStringLiteral("-");
    };
    totals->setText(QStringLiteral("問題数：%1\n回答済み：%2（%3）\n一度でも正解：%4（%5）\n"
                                   "回答したが未正解：%6（%7）\n未回答：%8（%9）")
                        .arg(t.questions)
                        .arg(t.tried)
                        .arg(share(t.tried))
                        .arg(t.correctAtLeastOnce)
                        .arg(share(t.correctAtLeastOnce))
                        .arg(t.neverCorrectButTried)
                        .arg(share(t.neverCorrectButTried))
                        .arg(t.neverTried)
                        .arg(share(t.neverTried)));
    // Screen readers get the same text.
    totals->setAccessibleName(totals->text());
}

void StudyStatus::ShowFiles()
{
    // Read again from disk, so the other files' counts are current.
    ini.Reread();
    const std::vector<SectionSummary> sections = SummarizeSections(ini.Lines(), ini.Count());
    files->setRowCount(static_cast<int>(sections.size()));
    for (int row = 0; row < static_cast<int>(sections.size()); ++row) {
        SectionSummary s = sections[static_cast<size_t>(row)];
        // The loaded file shows its counts as the first tab does, answers not
        // yet saved included.
        if (m.HasHistory() && s.path == m.LoadedQuestionFile) {
            const StudyTotals t = TotalsOf(m.QuestionTable(), m.QuestionLineCount());
            s.questions = t.questions;
            s.tried = t.tried;
            s.correctAtLeastOnce = t.correctAtLeastOnce;
        }
        // A path no longer on disk stays listed, marked as missing; the 行数（前回） column always comes
        // from the summary.
        const bool exists = QFileInfo::exists(s.path);
        const QString path = exists ? s.path : s.path + QStringLiteral("（ファイルがありません）");
        const QStringList cells{path, QString::number(s.questions), QString::number(s.tried),
                                QString::number(s.correctAtLeastOnce), QString::number(s.lines)};
        for (int c = 0; c < cells.size(); ++c)
            files->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
}
