#pragma once

#include "quiz/FsrsFit.h"

#include <QDialog>
#include <array>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QSettings;
class QTableWidget;
class ScheduleKeeper;

// 記憶モデルを最適化: the memory model's parameters fitted to the learner's
// reviews in the study log (both directions together) on a thread of its
// own, with a progress bar and キャンセル; then the fit beside the defaults
// (log loss, calibration RMSE, reviews a day over the next 30 days), and 使う
// or 元に戻す (the defaults). Too few reviews, or キャンセル, change nothing.
class FitDialog : public QDialog
{
    Q_OBJECT

public:
    FitDialog(ScheduleKeeper& keeper, QSettings& store, QWidget* parent);
    ~FitDialog() override;

    QLabel* message = nullptr;
    QProgressBar* progress = nullptr;
    QTableWidget* results = nullptr;
    QPushButton* use = nullptr;
    QPushButton* defaults = nullptr;
    QPushButton* cancel = nullptr;

signals:
    // The fit ended: shown, refused, or cancelled.
    void ended();

private:
    void Read(std::vector<Fsrs::History> histories);
    // The defaults' figures and the fit's, by row (log loss, RMSE, reviews
    // a day) and column.
    using Figures = std::array<std::array<double, 2>, 3>;
    void Fitted(std::optional<Fsrs::FitResult> fit, const Figures& figures);
    void Choose(const Fsrs::Parameters* weights);
    void Stop();

    ScheduleKeeper& keeper;
    QSettings& store;
    std::vector<Fsrs::History> histories;
    std::optional<Fsrs::FitResult> result;
    std::thread worker;
    std::atomic<bool> cancelled{false};
};
