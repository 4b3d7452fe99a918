#include "ui/StudyRecord.h"

#include "quiz/Fsrs.h"
#include "quiz/ModeRules.h"

#include <QDate>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int Weeks = 53;
constexpr int Cell = 10;
constexpr int Gap = 2;
constexpr int DaysShown = Weeks * 7;
constexpr int ForecastDays = 30;

QColor ShadeFor(int answers)
{
    if (answers <= 0)
        return QColor(0xE4, 0xE4, 0xE4);
    if (answers < 5)
        return QColor(0xB7, 0xE4, 0xA8);
    if (answers < 20)
        return QColor(0x6C, 0xC0, 0x5A);
    if (answers < 50)
        return QColor(0x2E, 0x8B, 0x2E);
    return QColor(0x14, 0x5A, 0x1E);
}

} // namespace

AnswerCalendar::AnswerCalendar(QWidget* parent) : QWidget(parent), counts(DaysShown, 0)
{
    setObjectName(QStringLiteral("AnswerCalendar"));
}

void AnswerCalendar::SetDays(const std::vector<std::pair<int, int>>& days, int day)
{
    today = day;
    std::fill(counts.begin(), counts.end(), 0);
    for (const auto& [d, answers] : days) {
        const int back = today - d;
        if (back >= 0 && back < DaysShown)
            counts[static_cast<size_t>(DaysShown - 1 - back)] += answers;
    }
    update();
}

int AnswerCalendar::AnswersOn(int day) const
{
    const int back = today - day;
    return back >= 0 && back < DaysShown ? counts[static_cast<size_t>(DaysShown - 1 - back)] : 0;
}

QSize AnswerCalendar::sizeHint() const
{
    return {Weeks * (Cell + Gap) + 24, CellsTop() + 7 * (Cell + Gap)};
}

int AnswerCalendar::Step() const
{
    // Cells shrink to fit a narrow window.
    return std::max(4, std::min(Cell + Gap, width() / Weeks));
}

int AnswerCalendar::Left() const
{
    // The last week holds today at the right edge.
    return width() - Weeks * Step();
}

int AnswerCalendar::FirstDay() const
{
    const int todayRow = QDate::fromJulianDay(today).dayOfWeek() - 1;
    return today - todayRow - (Weeks - 1) * 7;
}

int AnswerCalendar::CellsTop() const
{
    return fontMetrics().height() + 2;
}

std::vector<DrawnText> AnswerCalendar::MonthLabels() const
{
    const QFontMetrics metrics = fontMetrics();
    const int step = Step();
    const int left = Left();
    const int firstDay = FirstDay();
    // Where each month begins: the first week whose Monday is in it (the
    // first week counts as a beginning).
    std::vector<std::pair<int, int>> starts; // (x, month)
    int lastMonth = 0;
    for (int week = 0; week < Weeks; ++week) {
        const int month = QDate::fromJulianDay(firstDay + week * 7).month();
        if (month != lastMonth)
            starts.emplace_back(left + week * step, month);
        lastMonth = month;
    }
    // From today's end leftwards, so that the months of the last year win over
    // the part of a month the first week cuts off.
    auto place = [&](bool full, int& dropped) {
        std::vector<DrawnText> labels;
        dropped = 0;
        int limit = width();
        for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
            const QString text =
                full ? QStringLiteral("%1月").arg(it->second) : QString::number(it->second);
            QRect r(std::max(0, it->first), 0, metrics.horizontalAdvance(text), metrics.height());
            // The month of today may lean a week's width left to be named.
            if (labels.empty() && r.right() >= limit && r.right() - limit < step)
                r.moveRight(limit - 1);
            if (r.right() + (labels.empty() ? 0 : metrics.averageCharWidth()) >= limit) {
                // A month just begun at the right edge, or the first week's
                // remnant, is no reason to shorten the others.
                dropped += !labels.empty() && it + 1 != starts.rend();
                continue;
            }
            labels.push_back({r, text});
            limit = r.left();
        }
        std::reverse(labels.begin(), labels.end());
        return labels;
    };
    int dropped = 0;
    std::vector<DrawnText> labels = place(true, dropped);
    if (dropped > 0)
        labels = place(false, dropped);
    return labels;
}

void AnswerCalendar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Columns are weeks from Monday, the last one holding today at the right
    // edge.
    const int step = Step();
    const int size = std::max(3, step - Gap);
    const int left = Left();
    const int top = CellsTop();
    const int firstDay = FirstDay();
    for (int week = 0; week < Weeks; ++week) {
        for (int row = 0; row < 7; ++row) {
            const int day = firstDay + week * 7 + row;
            if (day > today)
                break;
            p.fillRect(QRect(left + week * step, top + row * step, size, size),
                       ShadeFor(AnswersOn(day)));
        }
    }
    for (const DrawnText& label : MonthLabels())
        p.drawText(label.rect, Qt::AlignLeft | Qt::AlignVCenter, label.text);
}

DueBars::DueBars(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DueBars"));
}

void DueBars::SetDue(std::vector<int> perDay)
{
    due = std::move(perDay);
    update();
}

QSize DueBars::sizeHint() const
{
    return {ForecastDays * 18, 100};
}

DueBars::Chart DueBars::Layout() const
{
    Chart chart;
    if (due.empty())
        return chart;
    const QFontMetrics metrics = fontMetrics();
    const int most = std::max(1, *std::max_element(due.begin(), due.end()));
    const int column = std::max(4, width() / static_cast<int>(due.size()));
    // Under the axis: the ticks, then a row for the day names.
    chart.axis = height() - metrics.height() - 9;
    const int top = metrics.height() + 1; // room for the count over the tallest bar
    int labelsEnd = 0;
    for (int i = 0; i < static_cast<int>(due.size()); ++i) {
        const int x = i * column;
        const int middle = x + column / 2;
        const int h = std::max(0, chart.axis - top) * due[static_cast<size_t>(i)] / most;
        chart.bars.emplace_back(x + 1, chart.axis - h, column - 2, h);
        const bool week = i % 7 == 0;
        chart.ticks.emplace_back(middle, chart.axis + 1, middle, chart.axis + (week ? 6 : 3));
        if (!week)
            continue;
        const QString text = i == 0 ? QStringLiteral("今日") : QStringLiteral("%1日後").arg(i);
        const int textWidth = metrics.horizontalAdvance(text);
        // Centred under its tick, kept inside the picture, left out rather
        // than run into the one before.
        const int at = std::clamp(middle - textWidth / 2, 0, std::max(0, width() - textWidth));
        if (!chart.labels.empty() && at < labelsEnd + metrics.averageCharWidth())
            continue;
        chart.labels.push_back({QRect(at, chart.axis + 7, textWidth, metrics.height()), text});
        labelsEnd = at + textWidth;
    }
    // Each count over its bar, left out where it would cover the count before
    // or another bar (a narrow window, counts in thousands); hovering says it.
    for (size_t i = 0; i < due.size(); ++i) {
        if (due[i] <= 0)
            continue;
        const QString count = QString::number(due[i]);
        const int countWidth = metrics.horizontalAdvance(count);
        const int middle = chart.bars[i].center().x();
        const QRect r(std::clamp(middle - countWidth / 2, 0, std::max(0, width() - countWidth)),
                      chart.bars[i].top() - metrics.height() - 1, countWidth, metrics.height());
        const bool covers =
            (!chart.counts.empty() && chart.counts.back().rect.right() + 2 >= r.left()) ||
            std::any_of(chart.bars.begin(), chart.bars.end(),
                        [&](const QRect& bar) { return bar.intersects(r); });
        if (!covers)
            chart.counts.push_back({r, count});
    }
    chart.today = QRect(0, 0, column, chart.axis + 1);
    return chart;
}

void DueBars::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (due.empty())
        return;
    const Chart chart = Layout();
    // Today stands out by a band behind its bar and a darker bar, told apart
    // without colour too.
    p.fillRect(chart.today, QColor(0xFF, 0xF0, 0xC8));
    for (size_t i = 0; i < chart.bars.size(); ++i) {
        const QRect& bar = chart.bars[i];
        p.fillRect(bar, i == 0 ? QColor(0x1F, 0x4E, 0x8C) : QColor(0x4A, 0x7F, 0xC0));
    }
    for (const DrawnText& count : chart.counts)
        p.drawText(count.rect, Qt::AlignCenter, count.text);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawLine(0, chart.axis, width() - 1, chart.axis);
    for (const QLine& tick : chart.ticks)
        p.drawLine(tick);
    for (const DrawnText& label : chart.labels)
        p.drawText(label.rect, Qt::AlignLeft | Qt::AlignTop, label.text);
}

bool DueBars::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        const int column = std::max(4, width() / std::max(1, static_cast<int>(due.size())));
        const int day = at.x() / column;
        if (day >= 0 && day < static_cast<int>(due.size()))
            QToolTip::showText(
                static_cast<QHelpEvent*>(event)->globalPos(),
                (day == 0 ? QStringLiteral("今日") : QStringLiteral("%1日後").arg(day)) +
                    QStringLiteral("：%1問").arg(due[static_cast<size_t>(day)]),
                this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

StudyRecord::StudyRecord(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StudyRecord"));
    auto* column = new QVBoxLayout(this);
    auto* calendarTitle = new QLabel(QStringLiteral("1日の回答数（この1年、すべてのファイル）"));
    column->addWidget(calendarTitle);
    calendar = new AnswerCalendar(this);
    // Below these sizes the pictures would run into each other; the window
    // stops shrinking there.
    calendar->setMinimumSize(Weeks * 6, calendar->sizeHint().height());
    column->addWidget(calendar);
    streak = new QLabel(this);
    streak->setObjectName(QStringLiteral("Streak"));
    column->addWidget(streak);
    dueTitle = new QLabel(QStringLiteral("復習の予定（この問題ファイル、今日から30日）"), this);
    column->addWidget(dueTitle);
    due = new DueBars(this);
    due->setMinimumSize(ForecastDays * 12, due->sizeHint().height());
    column->addWidget(due);
    column->addWidget(new QLabel(QStringLiteral("月ごとの保持率（期日に復習して正解した割合）")));
    retention = new QTableWidget(0, 3, this);
    retention->setObjectName(QStringLiteral("Retention"));
    retention->setHorizontalHeaderLabels(
        {QStringLiteral("月"), QStringLiteral("期日の復習"), QStringLiteral("保持率")});
    retention->verticalHeader()->hide();
    retention->setEditTriggers(QAbstractItemView::NoEditTriggers);
    retention->horizontalHeader()->setStretchLastSection(true);
    retention->setMinimumHeight(80);
    column->addWidget(retention, 1);
}

void StudyRecord::SetDays(const std::vector<std::pair<int, int>>& days, int today)
{
    calendar->SetDays(days, today);
    const int n = Streak(days, today);
    int total = 0;
    for (const auto& [day, answers] : days)
        total += today - day < DaysShown ? answers : 0;
    streak->setText(QStringLiteral("連続学習：%1日　この1年の回答：%2件").arg(n).arg(total));
}

void StudyRecord::SetSchedule(const Module1& m, const ReviewSchedule* schedule, int today)
{
    retention->setRowCount(0);
    if (!schedule) {
        due->SetDue({});
        dueTitle->setText(QStringLiteral("復習の予定（読み込み中…）"));
        return;
    }
    // Each direction has its own schedule: the title says whose is shown.
    const bool recognising =
        DirectionOf(static_cast<int>(m.Settings.OperationMode)) == Direction::Recognising;
    // And which memory model: the defaults or the learner's own, and its aim.
    const Fsrs::InForce& model = Fsrs::Current();
    dueTitle->setText(QStringLiteral("復習の予定（この問題ファイル、%1、今日から30日）\n"
                                     "記憶モデル：%2、目標の定着率 %3%")
                          .arg(recognising ? QStringLiteral("英→和") : QStringLiteral("和→英"))
                          .arg(model.fitted ? QStringLiteral("あなたの学習記録に合わせたパラメータ")
                                            : QStringLiteral("既定のパラメータ"))
                          .arg(qRound(model.retention * 100)));
    due->SetDue(
        DueForecast(m.QuestionTable(), m.QuestionLineCount(), *schedule, today, ForecastDays));
    const auto& months = schedule->Retention();
    retention->setRowCount(static_cast<int>(months.size()));
    int row = 0;
    // Newest month first.
    for (auto it = months.rbegin(); it != months.rend(); ++it, ++row) {
        const auto& [month, r] = *it;
        const QString share =
            r.due > 0 ? QStringLiteral("%1%").arg(100.0 * r.right / r.due, 0, 'f', 1) : QString();
        const QString cells[] = {QStringLiteral("%1年%2月").arg(month / 100).arg(month % 100),
                                 QString::number(r.due), share};
        for (int c = 0; c < 3; ++c)
            retention->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
}
