/*
 * Builds the target-retention dialog: a spin box bounded by Fsrs's lowest and highest retention
 * and started at the value in force, and a label showing the average reviews a day that the loaded
 * records would need over the next 30 days. The label is worked out again on every change of the
 * spin box. Keep hands the choice to KeepModel, has the keeper reread the schedule, then accepts.
 */
#include "ui/RetentionDialog.h"

#include "quiz/Clock.h"
#include "quiz/Fsrs.h"
#include "quiz/FsrsFit.h"
#include "quiz/ScheduleKeeper.h"
#include "quiz/StudySession.h"
#include "ui/MemoryModel.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

RetentionDialog::RetentionDialog(StudySession& studySession, ScheduleKeeper* scheduleKeeper,
                                 QSettings& settingsStore, QWidget* parent)
    : QDialog(parent), session(studySession), keeper(scheduleKeeper), store(settingsStore)
{
    setWindowTitle(QStringLiteral("目標の定着率"));
    auto* form = new QFormLayout(this);
    retention = new QDoubleSpinBox(this);
    retention->setRange(Fsrs::LowestRetention, Fsrs::HighestRetention);
    retention->setSingleStep(0.01);
    retention->setDecimals(2);
    retention->setValue(Fsrs::Current().retention);
    form->addRow(QStringLiteral("覚えている割合の目標："), retention);
    expected = new QLabel(this);
    expected->setObjectName(QStringLiteral("retentionExpected"));
    form->addRow(QStringLiteral("1日の復習（次の30日の平均）："), expected);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ＯＫ"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &RetentionDialog::Keep);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(retention, &QDoubleSpinBox::valueChanged, this, &RetentionDialog::ShowExpected);
    // Called once here so the label is filled before any edit, since valueChanged fires only on
    // later changes.
    ShowExpected();
}

double RetentionDialog::ReviewsPerDay(double r) const
{
    const ReviewSchedule* schedule = keeper ? keeper->Schedule() : nullptr;
    // -1 means unknown; ShowExpected then shows a note instead of a number.
    if (!schedule)
        return -1;
    const Module1& m = session.State();
    const int today = Today();
    constexpr int Days = 30;
    const Fsrs::Parameters& w = Fsrs::Current().model.w;
    int reviews = 0;
    // Records count from 1. The loop stops at the first line that holds no record.
    for (int i = 1; i <= m.QuestionLineCount() && m.HoldsRecord(i); ++i) {
        if (const ReviewCard* card = schedule->Find(m.QuestionTable()[size_t(i)].LineNo))
            reviews += Fsrs::ReviewsWithin({card->memory.stability, card->memory.difficulty},
                                           card->lastDay, w, r, today, Days);
    }
    // The 30-day total is spread over 30 days: 45 forecast reviews give 1.5 a day.
    return double(reviews) / Days;
}

void RetentionDialog::ShowExpected()
{
    const double perDay = ReviewsPerDay(retention->value());
    expected->setText(perDay < 0 ? QStringLiteral("（学習記録の読み込み後にわかります）")
                                 : QStringLiteral("約%1問").arg(perDay, 0, 'f', 1));
}

void RetentionDialog::Keep()
{
    const Fsrs::InForce& now = Fsrs::Current();
    // A null parameter pointer when the model was not fitted, so only the retention is passed on.
    KeepModel(store, now.fitted ? &now.model.w : nullptr, retention->value());
    if (keeper)
        keeper->Reread();
    accept();
}
