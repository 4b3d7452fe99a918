#include "ui/StudyRecord.h"

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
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
    return {Weeks * (Cell + Gap) + 24, 7 * (Cell + Gap) + 16};
}

void AnswerCalendar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Columns are weeks from Monday, the last one holding today at the right
    // edge; cells shrink to fit a narrow window.
    const int step = std::max(4, std::min(Cell + Gap, width() / Weeks));
    const int size = std::max(3, step - Gap);
    const int left = width() - Weeks * step;
    const int todayRow = QDate::fromJulianDay(today).dayOfWeek() - 1;
    const int firstDay = today - todayRow - (Weeks - 1) * 7;
    int lastMonth = 0;
    for (int week = 0; week < Weeks; ++week) {
        for (int row = 0; row < 7; ++row) {
            const int day = firstDay + week * 7 + row;
            if (day > today)
                break;
            const QRect cell(left + week * step, 14 + row * step, size, size);
            p.fillRect(cell, ShadeFor(AnswersOn(day)));
            if (row == 0 && step >= 10) {
                const int month = QDate::fromJulianDay(day).month();
                if (month != lastMonth && cell.left() + 26 <= width()) {
                    p.drawText(cell.left(), 10, QStringLiteral("%1月").arg(month));
                    lastMonth = month;
                }
            }
        }
    }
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

void DueBars::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (due.empty())
        return;
    const int most = std::max(1, *std::max_element(due.begin(), due.end()));
    const int width = std::max(4, this->width() / static_cast<int>(due.size()));
    const int base = height() - 18;
    for (size_t i = 0; i < due.size(); ++i) {
        const int x = static_cast<int>(i) * width;
        const int h = (base - 14) * due[i] / most;
        p.fillRect(QRect(x + 1, base - h, width - 2, h), QColor(0x4A, 0x7F, 0xC0));
        if (due[i] > 0)
            p.drawText(QRect(x, base - h - 13, width, 12), Qt::AlignCenter,
                       QString::number(due[i]));
        if (i % 7 == 0)
            p.drawText(QRect(x, base + 2, width * 4, 16), Qt::AlignLeft | Qt::AlignTop,
                       i == 0 ? QStringLiteral("今日") : QStringLiteral("%1日後").arg(i));
    }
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
    dueTitle->setText(QStringLiteral("復習の予定（この問題ファイル、今日から30日）"));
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
