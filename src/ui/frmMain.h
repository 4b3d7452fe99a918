#pragma once

#include "quiz/Module1.h"
#include "quiz/QuestionLoad.h"
#include "store/IniFile.h"
#include "ui/MainControls.h"
#include "ui/Messages.h"
#include "ui/Options.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class DailyReview;
class DialogSeam;
class FileMenu;
class GuideWindow;
class HelpMenu;
class Options;
class ReviewSchedule;
class ScheduleKeeper;
class Speaker;
class SpeechController;
class StudyLog;
class StudySession;
class StudyStatus;
class StudyStatusOpener;
class StudyView;
class WindowZoom;
class QPushButton;
class QSettings;

// The main window: the designed controls, the menus, and the routing of each
// command to the study view (what a question shows) or to the store (saving,
// the options, the ways out).
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    // state is the process-wide state, store the per-user settings store (window
    // geometry), dialogs the seam for every modal prompt. state.Ini must name
    // english.ini.
    frmMain(Module1& state, QSettings& store, DialogSeam& dialogs, QWidget* parent = nullptr);
    // Its dialogs and windows are its children and go with it.
    ~frmMain() override = default;

    // The load step: place the window, read english.ini, apply the settings and,
    // in word-button mode, show the first question. Run once, before showing.
    // With startup, english.ini and the question file were read already (on
    // another thread while the window was built) and are taken from there.
    void Load(StartupFiles* startup = nullptr);
    // Keeps every counted event in log from now on, and takes back from it,
    // at each load, the answers a run that ended without saving gave and the
    // history of the lines an edit of the file left alone; LabelCHK says
    // what came back. log must outlive the window.
    void KeepStudyLog(StudyLog& log);
    // What ＯＫ (save false) and 更新 (save true) of the options dialog do (the
    // ファイル menu's).
    bool ApplyOptions(const AppSettings& wanted, bool save);
    // SaveHistory of the loaded question file under the name it was read
    // from; nothing to do when no file is held. On failure LabelCHK says so.
    bool SaveHistoryOrSay();
    // The desktop session is ending: the history is saved without asking.
    void SessionEnding();
    // Asked to end from outside (SIGTERM, SIGHUP, SIGINT): prompts that are
    // open are cancelled, the history is saved as at a session end, and the
    // window ends without asking.
    void EndBySignal();
    // WriteSettings; on failure LabelCHK says so.
    bool WriteSettingsOrSay();
    // ClearHistory of questionFile (the loaded table is zeroed when it is that
    // file's); on failure LabelCHK says so.
    bool ClearHistoryOrSay(const QString& questionFile);

    // Event handlers, named by control and event.
    void BStart_Click();
    void BNext_Click();
    void BBack_Click();
    void BCheck_Click();
    void BGiveup_Click();
    void BClear_Click();
    void BExit_Click();
    void Mazeru_Click();
    void mnuFileOpen_Click();
    void mnuFileExit_Click();
    // 今日の復習 (F8): the questions due today, least likely recalled first,
    // then the day's new questions; once the log has been read.
    void Review_Click();
    int NewPerDay() const;
    // The loaded file's review schedule, once the study log has been read.
    const ReviewSchedule* Schedule() const;
    // Lays the window out at percent of its designed size (拡大, 縮小, 標準),
    // moved back onto its screen where it grew past it.
    void ApplyZoom(int percent);
    int Zoom() const;
    GuideWindow* Guide() const;
    // The folder english.ini, its backups and the study log are in.
    QString DataFolder() const;
    // 学習状況: opens the progress window, or brings it forward.
    void StudyStatus_Click();
    StudyStatus* StudyStatusWindow() const;
    // The speech engine; tests put one of their own in before Load.
    void SetSpeaker(Speaker* replacement);
    // Finds out off the window's thread whether 読み上げ can be heard, so it
    // is disabled with its reason before it is pressed. Start-up calls it
    // once the window is painted.
    void ProbeSpeech();

    Module1& State() { return m; }
    StudySession& Session() { return *session; }
    // What the window shows of the study, and the word buttons.
    StudyView& View() { return *view; }
    // The word buttons; element 0 is the hidden template.
    const std::vector<QPushButton*>& WordButtons() const;
    DialogSeam& Dialogs() { return dialogs; }
    Options* OptionsWindow() const;
    QString StatusText() const;

    // Runs a user command unless another one is still running (a long load lets
    // the window paint); then it runs right after that one ends, never inside it.
    void Handle(std::function<void()> command);

    // The window's controls. Only the window changes them; tests and the
    // benchmark read them here.
    using Controls = MainControls;
    const Controls& Ui() const { return ui; }

signals:
    // The user asked to end the program and the history is safe.
    void Exited();
    // The window is about to end (closing stays true) or, when the user kept
    // it open after all, goes on (false). A start made meanwhile must not be
    // answered by a window that is on its way out.
    void Closing(bool closing);

protected:
    // The unload step: other windows closed, geometry stored unless minimized.
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectCommands();
    // True for a change of english.ini that worked; otherwise LabelCHK says so.
    bool SayIfFailed(IniResult result);
    void Exit();
    // Saves for an exit; when that fails with answers unsaved, asks whether to
    // end without them. True when the program may end.
    bool SaveForExit();
    // Releases the lists and tells the program to end.
    void Finish();

    Controls ui;
    Module1& m;
    QSettings& store;
    DialogSeam& dialogs;
    FileMenu* files = nullptr;
    bool busy = false;
    bool exiting = false; // the exit command is closing the window
    SpeechController* speech = nullptr;
    StudySession* session = nullptr;
    StudyView* view = nullptr;
    StudyStatusOpener* progress = nullptr;
    ScheduleKeeper* keeper = nullptr;
    DailyReview* review = nullptr;
    WindowZoom* zoom = nullptr;
    HelpMenu* help = nullptr;
    std::vector<std::function<void()>> deferred;
};
