#pragma once

#include "quiz/Module1.h"

#include <QRect>
#include <QWidget>
#include <optional>

class HistoryMap;
class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QTableView;
class QTableWidget;
class QuestionFilter;
class QuestionTableModel;
class ScheduleKeeper;
class StudyRecord;
class StudySession;

// Where the progress window goes on a screen: its kept place when that lies
// wholly on the screen and leaves keep (the main window's 終了) free; else
// beside the main window where there is room; else as large as fits without
// covering keep. Always wholly on the screen.
QRect PlaceStatusWindow(const QRect& screen, const QRect& mainWindow, const QRect& keep, QSize size,
                        const std::optional<QRect>& kept);

// 学習状況: the loaded file's totals, picture and table, and the other files
// english.ini has a history for. Reads the program's state; writes nothing.
class StudyStatus : public QWidget
{
    Q_OBJECT

public:
    // It follows session: an answer redraws its record, a load, mix, clear
    // or restore everything, and the table follows the question on display.
    StudyStatus(StudySession& session, QWidget* parent);

    // Everything again: a file was loaded, mixed or cleared.
    void Refresh();
    // One record's counters changed.
    void RecordChanged(int index);
    // The question at index (from 1) of the table is on display: its row is
    // selected and scrolled into view.
    void ShowQuestion(int index);
    // A line shown in the status window's message row.
    void SetMessage(const QString& text);
    // Where the 記録 tab reads the log and the review schedule from, and
    // follows them: none leaves it empty.
    void SetSchedule(ScheduleKeeper* keeper);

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
    // Everything but the table's rows, which follow the model.
    void ShowAll();
    void ShowTotals();
    void ShowFiles();
    // Fills the 記録 tab: the forecast, and the answers per day.
    void ShowRecord();
    // Asks the log for the answers per day, for the calendar and the streak.
    void ShowDays();

    // An answer: its record redrawn, and the 記録 tab's figures when it is open.
    void Answered(int index);

    const Module1& m;
    // Read again for the files tab, as english.ini is now: its lines are not
    // held after start-up.
    IniFile& ini;
    ScheduleKeeper* keeper = nullptr;
};
