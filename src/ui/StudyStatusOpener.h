#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QMainWindow;
class QSettings;
class QWidget;
class ScheduleKeeper;
class StudySession;
class StudyStatus;
class StudyView;

// 学習状況 beside the main window: opened once and brought forward after,
// at its kept place (kept in the settings store when it closes); a line
// chosen in it is shown in the main window.
class StudyStatusOpener : public QObject
{
    Q_OBJECT

public:
    // keepClear is the control it never covers; run runs a user command as
    // the window does.
    StudyStatusOpener(QMainWindow& window, QWidget* keepClear, StudySession& session,
                      StudyView& view, QSettings& store,
                      std::function<void(std::function<void()>)> run);

    void Open();
    StudyStatus* Window() const { return status.data(); }
    // Where its 記録 tab reads from.
    void SetSchedule(ScheduleKeeper* keeper);
    // Shows the question on line (from 1) in the main window; one the display
    // mode does not ask is said in 学習状況 instead.
    void ShowLine(int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow& window;
    QWidget* keepClear;
    StudySession& session;
    StudyView& view;
    QSettings& store;
    std::function<void(std::function<void()>)> run;
    ScheduleKeeper* keeper = nullptr;
    QPointer<StudyStatus> status;
};
