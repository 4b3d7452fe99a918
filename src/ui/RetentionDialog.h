#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QSettings;
class ScheduleKeeper;
class StudySession;

// 目標の定着率: the share of reviews the schedule aims to have remembered
// (0.70 to 0.97), with the reviews a day the loaded file would ask over the
// next 30 days at the value chosen beside it. ＯＫ keeps it in the settings
// store and reads the schedule again.
class RetentionDialog : public QDialog
{
    Q_OBJECT

public:
    RetentionDialog(StudySession& session, ScheduleKeeper* keeper, QSettings& store,
                    QWidget* parent);

    QDoubleSpinBox* retention = nullptr;
    QLabel* expected = nullptr;

    // Reviews a day over the next 30 days at retention, from the schedule
    // in force; nothing known without one.
    double ReviewsPerDay(double retention) const;

private:
    void ShowExpected();
    void Keep();

    StudySession& session;
    ScheduleKeeper* keeper;
    QSettings& store;
};
