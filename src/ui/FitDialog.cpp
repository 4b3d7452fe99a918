/*
 * Reads the loaded file's study log into per-item review histories and, when there are enough of
 * them, fits the memory model's parameters on a worker thread, then shows the fit beside the
 * defaults so the learner can keep either. The log scan runs on the log's thread and ends in Read.
 * Read either refuses or starts the worker. The worker runs Fsrs::Fit and then the comparison
 * figures, and posts progress and finally Fitted back to the window's thread. Choose stores the
 * chosen weights, or the defaults, and rereads the schedule. Stop raises the shared cancelled flag
 * and joins the worker; it runs on rejection and again in the destructor.
 */
#include "ui/FitDialog.h"

#include "quiz/Clock.h"
#include "quiz/Fsrs.h"
#include "quiz/ReviewHistories.h"
#include "quiz/ScheduleKeeper.h"
#include "quiz/StudySession.h"
#include "ui/MemoryModel.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

// Builds the whole window first, then starts the log scan; nothing is fitted until the scan's
// completion callback hands the collected histories to Read.
FitDialog::FitDialog(ScheduleKeeper& scheduleKeeper, QSettings& settingsStore, QWidget* parent)
    : QDialog(parent), keeper(scheduleKeeper), store(settingsStore)
{
    setWindowTitle(QStringLiteral("記憶モデルを最適化"));
    auto* column = new QVBoxLayout(this);
    message = new QLabel(QStringLiteral("学習記録を読んでいます…"), this);
    message->setObjectName(QStringLiteral("fitMessage"));
    message->setWordWrap(true);
    column->addWidget(message);
    progress = new QProgressBar(this);
    // The range is in permille, the unit Fit's progress callback reports; Fitted sets it to 1000
    // at the end.
    progress->setRange(0, 1000);
    progress->setTextVisible(false);
    column->addWidget(progress);
    // Three rows by two columns, matching Figures: one row per measure, with the defaults in
    // column 0 and the fit in column 1. It stays hidden until Fitted fills it.
    results = new QTableWidget(3, 2, this);
    results->setObjectName(QStringLiteral("fitResults"));
    results->setHorizontalHeaderLabels({QStringLiteral("既定"), QStringLiteral("最適化")});
    results->setVerticalHeaderLabels({QStringLiteral("ログ損失"), QStringLiteral("RMSE"),
                                      QStringLiteral("1日の復習（次の30日の平均）")});
    results->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results->hide();
    column->addWidget(results, 1);
    // Without a table, the message stays at the top.
    column->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    use = buttons->addButton(QStringLiteral("使う"), QDialogButtonBox::AcceptRole);
    defaults = buttons->addButton(QStringLiteral("元に戻す"), QDialogButtonBox::ResetRole);
    cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    use->hide();
    // The defaults can be put back whether or not a fit is done.
    defaults->setEnabled(Fsrs::Current().fitted);
    column->addWidget(buttons);
    connect(use, &QPushButton::clicked, this, [this] {
        // The use button is only shown once Fitted has set result, but the check keeps a click
        // from dereferencing an empty optional.
        if (result)
            Choose(&result->weights);
    });
    connect(defaults, &QPushButton::clicked, this, [this] { Choose(nullptr); });
    connect(cancel, &QPushButton::clicked, this, &FitDialog::reject);
    // Cancel, Escape and closing the window all end in rejected, so each of them stops the worker
    // and waits for it before the dialog goes.
    connect(this, &QDialog::rejected, this, &FitDialog::Stop);
    resize(520, 300);

    // The loaded file's log, read on the log's thread; each review dated as
    // the schedule dates it.
    auto collected = std::make_shared<ReviewHistories>();
    // Shared pointers let the per-event callback and the completion callback, both captured by
    // value, fill and then take the same collection and the same day cache.
    auto days = std::make_shared<DayCache>();
    keeper.Log().Scan(
        keeper.File(), [collected, days](const LogEvent& e) { collected->Add(e, days->Day(e.at)); },
        [](qint64, const QString&) {}, this, [this, collected] { Read(collected->Take()); });
}

FitDialog::~FitDialog()
{
    Stop();
}

void FitDialog::Stop()
{
    cancelled = true;
    if (worker.joinable())
        worker.join();
}

void FitDialog::Read(std::vector<Fsrs::History> read)
{
    // Kept as a member because the worker reads it through this; it must not change while the
    // worker runs.
    histories = std::move(read);
    const int items = Fsrs::CountItems(histories);
    // Example: with 350 qualifying reviews where 400 are needed, the text shows 400, 350 and 50,
    // and the dialog ends with no fit started.
    if (items < Fsrs::MinimumItems) {
        message->setText(QStringLiteral("最適化には、前の回答から1日以上たった復習が%1回必要です"
                                        "（今は%2回、あと%3回）。何も変えていません。")
                             .arg(Fsrs::MinimumItems)
                             .arg(items)
                             .arg(Fsrs::MinimumItems - items));
        progress->hide();
        cancel->setText(QStringLiteral("閉じる"));
        emit ended();
        return;
    }
    message->setText(QStringLiteral("%1回の復習に合わせています…").arg(items));
    // The fit runs on its own thread; its progress and its end come back
    // here while the dialog is still open.
    QPointer<FitDialog> self(this);
    // self is a guarded pointer, so each posted call checks that the dialog still exists before
    // touching its widgets.
    worker = std::thread([this, self] {
        auto fit = Fsrs::Fit(histories, [this, self](int permille) {
            QMetaObject::invokeMethod(
                self,
                [self, permille] {
                    if (self)
                        self->progress->setValue(permille);
                },
                Qt::QueuedConnection);
            // The callback's return value tells Fit whether to go on; it turns false once Stop has
            // set cancelled.
            return !cancelled.load();
        });
        // The figures replay every history several times: here too, not on
        // the window's thread.
        Figures figures{};
        // Figures stays all zeros when the fit comes back empty; Fitted then ignores it.
        if (fit) {
            // Both columns use the retention currently in force and the same today, so the two
            // columns differ only in their weights.
            const Fsrs::Parameters& before = Fsrs::Weights;
            const double retention = Fsrs::Current().retention;
            const int today = Today();
            // Row order is log loss, RMSE, then reviews a day. The fitted log loss is taken from
            // fit->loss rather than computed again.
            figures = {{{Fsrs::LogLoss(histories, before), fit->loss},
                        {Fsrs::CalibrationRmse(histories, before),
                         Fsrs::CalibrationRmse(histories, fit->weights)},
                        {Fsrs::ReviewsPerDay(histories, before, retention, today),
                         Fsrs::ReviewsPerDay(histories, fit->weights, retention, today)}}};
        }
        // The fit and the figures are copied into the queued call, so Fitted runs on the window's
        // thread with its own copies.
        QMetaObject::invokeMethod(
            self,
            [self, fit, figures] {
                if (self)
                    self->Fitted(fit, figures);
            },
            Qt::QueuedConnection);
    });
}

void FitDialog::Fitted(std::optional<Fsrs::FitResult> fit, const Figures& figures)
{
    // The worker has posted its last call by now, so the join only waits for the thread to finish.
    // Afterwards worker is no longer joinable, and a later Stop returns at once.
    if (worker.joinable())
        worker.join();
    progress->setValue(1000);
    // An empty fit is treated as cancelled: the message says so and nothing is stored.
    if (!fit) {
        message->setText(QStringLiteral("キャンセルしました。何も変えていません。"));
        emit ended();
        return;
    }
    // Kept so that the use button can pass these weights to Choose.
    result = fit;
    for (int row = 0; row < 3; ++row) {
        // Reviews a day (row 2) get one decimal and the other rows four. For example, 12.34 shows
        // as "12.3" and 0.35217 as "0.3522".
        for (int c = 0; c < 2; ++c)
            results->setItem(row, c,
                             new QTableWidgetItem(QString::number(figures[size_t(row)][size_t(c)],
                                                                  'f', row == 2 ? 1 : 4)));
    }
    results->show();
    message->setText(QStringLiteral("%1回の復習に合わせました。小さいほど予測が当たっています。")
                         .arg(fit->items));
    use->show();
    cancel->setText(QStringLiteral("閉じる"));
    emit ended();
}

void FitDialog::Choose(const Fsrs::Parameters* weights)
{
    // The retention in force is passed back unchanged, so only the weights change; a null pointer
    // stands for the defaults.
    KeepModel(store, weights, Fsrs::Current().retention);
    // This is read after KeepModel so that the button reflects the model just kept.
    defaults->setEnabled(Fsrs::Current().fitted);
    // The schedule is read again with the model now in force.
    keeper.Reread();
    message->setText(weights ? QStringLiteral("最適化したパラメータを使います。")
                             : QStringLiteral("既定のパラメータに戻しました。"));
}
