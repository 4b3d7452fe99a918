/*
 * Main window: builds the controls and menus, then the helpers that share the study state, the
 * settings store and the dialog seam, and links each control to its handler. Every user command
 * goes through Handle, which runs one command at a time; a command that arrives while another is
 * running waits for a later turn of the event loop. KeepStudyLog is called after construction to
 * add the journal, recovery and schedule keeper; until then Schedule() is null. Failed saves of
 * history or settings are reported in the status line, not thrown.
 */
#include "ui/frmMain.h"

#include "quiz/DailyReview.h"
#include "quiz/HistoryRecovery.h"
#include "quiz/ScheduleKeeper.h"
#include "quiz/StudyJournal.h"
#include "quiz/StudySession.h"
#include "ui/DialogSeam.h"
#include "ui/FileMenu.h"
#include "ui/HelpMenu.h"
#include "ui/MainLayout.h"
#include "ui/SpeechController.h"
#include "ui/StudyChoices.h"
#include "ui/StudyKeys.h"
#include "ui/StudyStatus.h"
#include "ui/StudyStatusOpener.h"
#include "ui/StudyView.h"
#include "ui/WindowZoom.h"
#include "ui/WordButtonPanel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSessionManager>
#include <QSettings>
#include <QTimer>

frmMain::frmMain(Module1& state, QSettings& settingsStore, DialogSeam& dialogSeam, QWidget* parent)
    : QMainWindow(parent), m(state), store(settingsStore), dialogs(dialogSeam)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quillmere"));
    setWindowIcon(WindowIcon());
    speech = new SpeechController(store, this);
    session = new StudySession(m, this);
    review = new DailyReview(*session, store, this);
    // BuildMainControls fills ui before the menus and StudyView take widgets from it, so it must
    // run first.
    const BuiltControls built = BuildMainControls(*this, ui);
    BuildMainMenus(*this, ui);
    view = new StudyView(
        ui, *session, *speech, built.words0, built.client, built.statusText,
        [this](std::function<void()> command) { Handle(std::move(command)); }, this);
    // view exists before this line, so the rezoom callback always finds it.
    zoom = new WindowZoom(*this, store, ui.mnuViewZoomIn, ui.mnuViewZoomOut,
                          [this] { view->Rezoom(); });
    files = new FileMenu({this, ui, [this](std::function<void()> c) { Handle(std::move(c)); },
                          [this] { return SaveHistoryOrSay(); },
                          [this] { return WriteSettingsOrSay(); },
                          [this](const QString& file) { return ClearHistoryOrSay(file); }},
                         m, dialogs, *view, *session);
    progress = new StudyStatusOpener(*this, ui.BExit, *session, *view, store,
                                     [this](std::function<void()> c) { Handle(std::move(c)); });
    help = new HelpMenu(
        *this, dialogs, [this] { return m.Ini.Path(); }, ui.BExit);
    // No pointer is kept; the window owns it as its QObject parent.
    new StudyChoices(this, ui, store, dialogs, *session, *view, *review,
                     [this](std::function<void()> c) { Handle(std::move(c)); });
    // ConnectCommands dereferences view, zoom, files, help and speech, so every one of them must
    // exist before this call.
    ConnectCommands();
    // An event filter on qApp sees the key events of every widget in the application, not only
    // this window's.
    qApp->installEventFilter(new StudyKeys(
        *this, *view, [this](std::function<void()> command) { Handle(std::move(command)); }));
#ifndef QT_NO_SESSIONMANAGER
    // When the desktop session ends, unsaved history is written.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { SessionEnding(); });
#endif
}

// The journal and recovery are owned by the window. Only the keeper is kept as a member, and it is
// handed to the review and the progress opener.
void frmMain::KeepStudyLog(StudyLog& log)
{
    auto* journal = new StudyJournal(*session, log, this);
    auto* recovery = new HistoryRecovery(*session, log, this);
    keeper = new ScheduleKeeper(*session, *journal, this);
    review->SetSchedule(keeper);
    // A review that asks to go again runs Review_Click as a new user command.
    connect(review, &DailyReview::askAgain, this, [this] { Handle([this] { Review_Click(); }); });
    progress->SetSchedule(keeper);
    connect(recovery, &HistoryRecovery::recovered, this,
            [this](int answers, int kept) { view->Say(Messages::Recovered(answers, kept)); });
    connect(&log, &StudyLog::damaged, this, [this] { view->Say(Messages::StudyLogDamaged); });
    connect(&log, &StudyLog::foreign, this, [this](const QString& movedTo) {
        view->Say(Messages::StudyLogForeign);
        // The status line changes at once. The dialog runs as a command, so if a command is
        // running it opens only after that command ends.
        Handle([this, movedTo] {
            dialogs.Inform(this, QStringLiteral("Quillmere"), Messages::StudyLogForeignAt(movedTo));
        });
    });
    connect(&log, &StudyLog::unavailable, this, [this](const QString& why) { view->Say(why); });
    // An empty reason means the log was written.
    connect(&log, &StudyLog::writing, this, [this](const QString& why) {
        view->Say(why.isEmpty() ? Messages::StudyLogWritten : why);
    });
}

void frmMain::ConnectCommands()
{
    // Each button and menu item runs its handler as a user command.
    auto route = [this](auto* sender, auto signal, void (frmMain::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { Handle([this, handler] { (this->*handler)(); }); });
    };
    const std::pair<QPushButton*, void (frmMain::*)()> buttons[] = {
        {ui.BStart, &frmMain::BStart_Click}, {ui.BCheck, &frmMain::BCheck_Click},
        {ui.BNext, &frmMain::BNext_Click},   {ui.BBack, &frmMain::BBack_Click},
        {ui.BClear, &frmMain::BClear_Click}, {ui.BGiveup, &frmMain::BGiveup_Click},
        {ui.BExit, &frmMain::BExit_Click}};
    for (const auto& entry : buttons)
        route(entry.first, &QPushButton::clicked, entry.second);
    route(ui.Mazeru, &QAction::triggered, &frmMain::Mazeru_Click);
    route(ui.mnuFileExit, &QAction::triggered, &frmMain::mnuFileExit_Click);
    connect(ui.mnuFileOpen, &QAction::triggered, this,
            [this] { Handle([this] { files->mnuFileOpen_Click(); }); });
    connect(ui.mnuFileImport, &QAction::triggered, this,
            [this] { Handle([this] { files->mnuFileImport_Click(); }); });
    connect(ui.FileSetting, &QAction::triggered, this,
            [this] { Handle([this] { files->FileSetting_Click(); }); });
    // A study command runs only where the mode offers its button.
    const std::pair<QAction*, QPushButton*> study[] = {{ui.mnuStudyStart, ui.BStart},
                                                       {ui.mnuStudyNext, ui.BNext},
                                                       {ui.mnuStudyBack, ui.BBack},
                                                       {ui.mnuStudyClear, ui.BClear},
                                                       {ui.mnuStudyGiveup, ui.BGiveup}};
    // These menu items only click the button, and only when the mode offers it. The button's own
    // connection then runs the handler through Handle, so it is not wrapped again here.
    for (const auto& entry : study) {
        QPushButton* button = entry.second;
        connect(entry.first, &QAction::triggered, this, [this, button] {
            if (view->Offers(button))
                button->click();
        });
    }
    connect(ui.mnuStudyCheck, &QAction::triggered, this,
            [this] { Handle([this] { view->CheckKey(); }); });
    // Runs directly, not as a command.
    connect(ui.mnuStudyProgress, &QAction::triggered, this, [this] { StudyStatus_Click(); });
    connect(ui.mnuStudyReview, &QAction::triggered, this,
            [this] { Handle([this] { Review_Click(); }); });
    // Connected with zoom as context, so these links are dropped when zoom is destroyed. A zoom
    // step does not go through Handle.
    connect(ui.mnuViewZoomIn, &QAction::triggered, zoom, [this] { zoom->Step(1); });
    connect(ui.mnuViewZoomOut, &QAction::triggered, zoom, [this] { zoom->Step(-1); });
    connect(ui.mnuViewZoomReset, &QAction::triggered, zoom, [this] { zoom->Step(0); });
    // Zoom in and zoom out are enabled against the window's screen as it is when the menu opens.
    connect(ui.mnuView, &QMenu::aboutToShow, zoom, &WindowZoom::ShowSteps);
    connect(ui.mnuHelpGuide, &QAction::triggered, help, &HelpMenu::Guide);
    connect(ui.mnuHelpDataFolder, &QAction::triggered, help, &HelpMenu::OpenDataFolder);
    connect(ui.mnuHelpAbout, &QAction::triggered, help, &HelpMenu::About);
    connect(view, &StudyView::reviewFinished, this,
            [this] { view->Say(Messages::ReviewOver(true, review->DueTomorrow())); });
    connect(ui.mnuStudyUndo, &QAction::triggered, this,
            [this] { Handle([this] { view->Undo(); }); });
    // The change handler runs at once, also when the load writes the box.
    connect(ui.Text2, &QLineEdit::textChanged, view, &StudyView::LimitChanged);

    auto speak = [this] { Handle([this] { view->Speak(); }); };
    connect(ui.mnuStudySpeak, &QAction::triggered, this, speak);
    connect(ui.BSpeak, &QPushButton::clicked, this, speak);
    // Checked before the toggled link exists, so this setChecked does not call SetAfterVerdict.
    ui.mnuStudySpeakAfter->setChecked(speech->AfterVerdict());
    connect(ui.mnuStudySpeakAfter, &QAction::toggled, speech, &SpeechController::SetAfterVerdict);
    // The voice list is filled again each time the menu opens.
    connect(ui.mnuStudyVoice, &QMenu::aboutToShow, speech,
            [this] { speech->FillVoiceMenu(ui.mnuStudyVoice); });
    speech->FillRateMenu(ui.mnuStudyRate);
    connect(ui.mnuStudy, &QMenu::aboutToShow, view, &StudyView::CheckSpeech);
    connect(speech, &SpeechController::Changed, view, &StudyView::CheckSpeech);
}

Options* frmMain::OptionsWindow() const
{
    return files->OptionsWindow();
}

bool frmMain::ApplyOptions(const AppSettings& wanted, bool save)
{
    return files->ApplyOptions(wanted, save);
}

void frmMain::mnuFileOpen_Click()
{
    files->mnuFileOpen_Click();
}

const std::vector<QPushButton*>& frmMain::WordButtons() const
{
    return view->Words().Buttons();
}

QString frmMain::StatusText() const
{
    return view->StatusText();
}

void frmMain::ProbeSpeech()
{
    speech->Probe();
}

void frmMain::SetSpeaker(Speaker* replacement)
{
    speech->SetSpeaker(replacement);
}

// If command A calls Handle(B) while A is running, B is queued. After A ends, a zero timer runs B
// as a command of its own. Anything queued during that flush schedules another timer, because busy
// is true again while each queued command runs.
void frmMain::Handle(std::function<void()> command)
{
    if (busy) {
        deferred.push_back(std::move(command));
        return;
    }
    busy = true;
    command();
    busy = false;
    if (!deferred.empty()) {
        QTimer::singleShot(0, this, [this] {
            auto pending = std::move(deferred);
            // A moved-from vector is only valid, not known to be empty; clear makes it empty.
            deferred.clear();
            for (auto& c : pending)
                Handle(std::move(c));
        });
    }
}

void frmMain::BStart_Click()
{
    view->ShowCurrentQuestion();
}

void frmMain::BNext_Click()
{
    view->Next();
}

void frmMain::BBack_Click()
{
    view->Back();
}

void frmMain::BCheck_Click()
{
    view->JudgeAnswer();
}

void frmMain::BGiveup_Click()
{
    view->GiveUp();
}

void frmMain::BClear_Click()
{
    view->Clear();
}

void frmMain::Mazeru_Click()
{
    // Without question lines there is nothing to mix, and nothing is saved.
    if (m.QuestionLineCount() < 1) {
        view->Say(Messages::NoQuestionFile);
        return;
    }
    // The counters are saved before the order changes. Mixing loses nothing, so
    // a failed save does not stop it; the user is told afterwards.
    const bool saved = SaveHistoryOrSay();
    session->Mix();
    view->Mixed(saved);
}

bool frmMain::SayIfFailed(IniResult result)
{
    if (result == IniResult::Done)
        return true;
    // Any result other than Done or Unreadable is reported as a failed write.
    view->Say(result == IniResult::Unreadable ? Messages::IniUnreadable : Messages::IniNotWritten);
    return false;
}

bool frmMain::SaveHistoryOrSay()
{
    // With no history there is nothing to save, which counts as success.
    if (!m.HasHistory())
        return true;
    if (!SayIfFailed(
            m.Ini.SaveHistory(m.LoadedQuestionFile, m.QuestionTable(), m.QuestionLineCount())))
        return false;
    // The session is told only after the write succeeded.
    session->Saved();
    return true;
}

void frmMain::SessionEnding()
{
    // Only unsaved history is written.
    if (m.Unsaved)
        SaveHistoryOrSay();
}

bool frmMain::WriteSettingsOrSay()
{
    return SayIfFailed(m.Ini.WriteSettings(m.Settings));
}

bool frmMain::ClearHistoryOrSay(const QString& questionFile)
{
    // The loaded table is zeroed only when it is the file whose history goes.
    const bool loaded = m.HasHistory() && m.LoadedQuestionFile == questionFile;
    QuestionList none;
    if (!SayIfFailed(m.Ini.ClearHistory(questionFile, loaded ? m.QuestionTable() : none,
                                        loaded ? m.QuestionLineCount() : 0)))
        return false;
    if (loaded)
        session->Cleared();
    else if (StudyStatusWindow())
        StudyStatusWindow()->Refresh();
    return true;
}

int frmMain::NewPerDay() const
{
    return review->NewPerDay();
}

const ReviewSchedule* frmMain::Schedule() const
{
    // Null until KeepStudyLog has made the keeper.
    return keeper ? keeper->Schedule() : nullptr;
}

void frmMain::Review_Click()
{
    const DailyReview::Plan plan = review->Today();
    switch (plan.status) {
    case DailyReview::Status::NoLog:
        view->Say(Messages::ReviewWithoutLog);
        return;
    case DailyReview::Status::NoFile:
        view->Say(Messages::NoQuestionFile);
        return;
    case DailyReview::Status::Preparing:
        view->Say(Messages::ReviewPreparing);
        return;
    case DailyReview::Status::Ready:
        // Ready but with nothing to show: the user is told the review is over for today.
        if (!view->Review(plan.queue))
            view->Say(Messages::ReviewOver(false, review->DueTomorrow()));
        return;
    }
}

int frmMain::Zoom() const
{
    return zoom->Percent();
}

void frmMain::ApplyZoom(int percent)
{
    zoom->Apply(percent);
}

GuideWindow* frmMain::Guide() const
{
    return help->GuideShown();
}

QString frmMain::DataFolder() const
{
    return help->DataFolder();
}

void frmMain::StudyStatus_Click()
{
    progress->Open();
}

StudyStatus* frmMain::StudyStatusWindow() const
{
    return progress->Window();
}
