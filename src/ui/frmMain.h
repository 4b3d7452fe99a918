#pragma once

#include "quiz/Module1.h"
#include "store/IniFile.h"
#include "ui/MainControls.h"
#include "ui/Messages.h"
#include "ui/Options.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class DialogSeam;
class GuideWindow;
class Options;
class Speaker;
class SpeechController;
class StudyJournal;
class StudyLog;
class StudySession;
class StudyStatus;
class StudyView;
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
    ~frmMain() override;

    // The load step: place the window, read english.ini, apply the settings and,
    // in word-button mode, show the first question. Run once, before showing.
    // With files, english.ini and the question file were read already (on
    // another thread while the window was built) and are taken from there.
    void Load(StartupFiles* files = nullptr);
    // Keeps every counted event in log from now on, and takes back from it,
    // at each load, the answers a run that ended without saving gave and the
    // history of the lines an edit of the file left alone; LabelCHK says
    // what came back. log must outlive the window.
    void KeepStudyLog(StudyLog& log);
    // What ＯＫ (save false) and 更新 (save true) of the options dialog do with
    // the settings it hands over: save the loaded file's history, take the
    // settings, write them (更新), apply them and show the first question. False
    // when a step failed; the settings in force are then those before.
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
    // インポート: material of another format (sentence-pair downloads, a card
    // program's export, CSV) written as a question file and opened.
    void mnuFileImport_Click();
    // Opens path as File > Open does; one too long to open whole is offered
    // split into parts, and the first part opened.
    void OpenQuestionFile(const QString& path);
    void mnuFileExit_Click();
    void FileSetting_Click();
    // 今日の復習 (F8): the questions due today, least likely recalled first,
    // then the day's new questions; once the log has been read.
    void Review_Click();
    // How many new questions a day's review brings, asked and kept in the
    // settings store.
    void NewPerDay_Click();
    int NewPerDay() const;
    StudyJournal* Journal() const { return journal; }
    // 拡大 (direction +1), 縮小 (-1) or 標準 (0): the whole window a step larger,
    // smaller or at its designed size, as far as the screen holds it; the
    // scale is kept in the settings store.
    void Zoom_Click(int direction);
    // Lays the window out at percent of its designed size, moved back onto
    // its screen where it grew past it.
    void ApplyZoom(int percent);
    int Zoom() const;
    // 使い方 (F1): the guide, opened or brought forward.
    void Guide_Click();
    GuideWindow* Guide() const;
    // データフォルダーを開く: the folder english.ini, its backups and the study
    // log are in, in the desktop's file manager; where none can open it, a
    // message says where it is.
    void DataFolder_Click();
    QString DataFolder() const;
    // バージョン情報: the version, the licence, the data folder and Qt's version.
    void About_Click();
    // 学習状況: opens the progress window, or brings it forward.
    void StudyStatus_Click();
    StudyStatus* StudyStatusWindow() const;
    // Shows the question on line (from 1) of the file, as 次 or 前 would have
    // reached it; one the display mode does not ask says so instead.
    void ShowQuestionAtLine(int line);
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
    // Study keys typed anywhere in the window but a text box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectCommands();
    // The question file the settings name, applied by the view.
    LoadOutcome ApplySettings(std::optional<PreparedQuestions> prepared = std::nullopt);
    // True for a change of english.ini that worked; otherwise LabelCHK says so.
    bool SayIfFailed(IniResult result);
    void Exit();
    // Saves for an exit; when that fails with answers unsaved, asks whether to
    // end without them. True when the program may end.
    bool SaveForExit();
    // Releases the lists and tells the program to end.
    void Finish();
    // Brings the progress window up to the state: everything, or one record.
    void RefreshStatus(int recordIndex = 0);
    // Writes the question file at path as parts of at most the line limit
    // beside it (or where the user picks when its folder is not writable);
    // the parts' paths, none when nothing was written.
    QStringList SplitQuestionFile(const QString& path);
    // 分割して開く offered for a file of too many lines: the parts written
    // (none when they could not be), or nothing when declined.
    std::optional<QStringList> OfferSplit(const QString& path);
    // Shows how much of 今日の復習 is left, or hides that when none runs.
    void ShowReviewLeft();
    // How many questions of the loaded file are due tomorrow.
    int DueTomorrow() const;
    // The scale kept in the settings store, as far as the screen holds it.
    void ApplyStoredZoom();
    int LargestZoomOnScreen() const;
    // The scale 拡大 (+1), 縮小 (-1) or 標準 (0) would go to; the scale in
    // force where there is no step to take.
    int ZoomTowards(int direction) const;
    // Where a window of size (and its kept place) goes beside this one, on
    // the screen and never over 終了.
    QRect PlaceBeside(QSize size, const std::optional<QRect>& kept) const;
    // Moves the window back onto its screen as far as it sticks out.
    void KeepOnScreen();
    // 拡大 and 縮小 offered where there is a step to take.
    void ShowZoomSteps();

    Controls ui;
    Module1& m;
    QSettings& store;
    DialogSeam& dialogs;
    QPointer<Options> optionsWindow;
    bool busy = false;
    bool exiting = false; // the exit command is closing the window
    SpeechController* speech = nullptr;
    StudySession* session = nullptr;
    StudyView* view = nullptr;
    QPointer<StudyStatus> statusWindow;
    QPointer<GuideWindow> guideWindow;
    static const QString StatusPlaceKey;
    StudyJournal* journal = nullptr;
    bool reviewAsked = false; // F8 waits for the schedule
    std::vector<std::function<void()>> deferred;
};
