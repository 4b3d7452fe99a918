#include "ui/frmMain.h"

#include "quiz/Clock.h"
#include "quiz/StudyJournal.h"
#include "quiz/StudySession.h"
#include "ui/DialogSeam.h"
#include "ui/GuideWindow.h"
#include "ui/MainLayout.h"
#include "ui/SpeechController.h"
#include "ui/StudyStatus.h"
#include "ui/StudyView.h"
#include "ui/WordButtonPanel.h"
#include "ui/Zoom.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

frmMain::frmMain(Module1& state, QSettings& settingsStore, DialogSeam& dialogSeam, QWidget* parent)
    : QMainWindow(parent), m(state), store(settingsStore), dialogs(dialogSeam)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quillmere"));
    setWindowIcon(WindowIcon());
    speech = new SpeechController(store, this);
    // The progress window follows the session: a verdict redraws its record,
    // a load, mix or clear everything.
    session = new StudySession(m, this);
    connect(session, &StudySession::recordChanged, this,
            [this](int index) { RefreshStatus(index); });
    connect(session, &StudySession::tableReset, this, [this] { RefreshStatus(); });
    const BuiltControls built = BuildMainControls(*this, ui);
    BuildMainMenus(*this, ui);
    view = new StudyView(
        ui, *session, *speech, built.words0, built.client, built.statusText,
        [this](std::function<void()> command) { Handle(std::move(command)); }, this);
    ConnectCommands();
    qApp->installEventFilter(this);
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { SessionEnding(); });
#endif
}

void frmMain::KeepStudyLog(StudyLog& log)
{
    journal = new StudyJournal(*session, log, this);
    connect(journal, &StudyJournal::scheduled, this, [this] {
        if (std::exchange(reviewAsked, false))
            Handle([this] { Review_Click(); });
        if (statusWindow)
            statusWindow->ScheduleChanged(journal->Schedule());
    });
    connect(journal, &StudyJournal::recovered, this, [this](int answers, int kept) {
        view->Say(Messages::Recovered(answers, kept));
        view->RefreshQuestionStatus();
    });
    connect(&log, &StudyLog::damaged, this, [this] { view->Say(Messages::StudyLogDamaged); });
    connect(&log, &StudyLog::foreign, this, [this](const QString& movedTo) {
        view->Say(Messages::StudyLogForeign);
        Handle([this, movedTo] {
            dialogs.Inform(this, QStringLiteral("Quillmere"), Messages::StudyLogForeignAt(movedTo));
        });
    });
    connect(&log, &StudyLog::unavailable, this, [this](const QString& why) { view->Say(why); });
    connect(&log, &StudyLog::writing, this, [this](const QString& why) {
        view->Say(why.isEmpty() ? Messages::StudyLogWritten : why);
    });
}

// The options dialog is a child of the window and goes with it.
frmMain::~frmMain() = default;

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
    const std::pair<QAction*, void (frmMain::*)()> files[] = {
        {ui.mnuFileOpen, &frmMain::mnuFileOpen_Click},
        {ui.mnuFileImport, &frmMain::mnuFileImport_Click},
        {ui.Mazeru, &frmMain::Mazeru_Click},
        {ui.FileSetting, &frmMain::FileSetting_Click},
        {ui.mnuFileExit, &frmMain::mnuFileExit_Click}};
    for (const auto& entry : files)
        route(entry.first, &QAction::triggered, entry.second);
    // A study command runs only where its button is offered.
    const std::pair<QAction*, QPushButton*> study[] = {{ui.mnuStudyStart, ui.BStart},
                                                       {ui.mnuStudyNext, ui.BNext},
                                                       {ui.mnuStudyBack, ui.BBack},
                                                       {ui.mnuStudyClear, ui.BClear},
                                                       {ui.mnuStudyGiveup, ui.BGiveup}};
    for (const auto& entry : study) {
        QPushButton* button = entry.second;
        connect(entry.first, &QAction::triggered, this, [button] {
            if (!button->isHidden())
                button->click();
        });
    }
    connect(ui.mnuStudyCheck, &QAction::triggered, this,
            [this] { Handle([this] { view->CheckKey(); }); });
    connect(ui.mnuStudyProgress, &QAction::triggered, this, [this] { StudyStatus_Click(); });
    connect(ui.mnuStudyReview, &QAction::triggered, this,
            [this] { Handle([this] { Review_Click(); }); });
    connect(ui.mnuStudyNewPerDay, &QAction::triggered, this, [this] { NewPerDay_Click(); });
    connect(ui.mnuViewZoomIn, &QAction::triggered, this, [this] { Zoom_Click(1); });
    connect(ui.mnuViewZoomOut, &QAction::triggered, this, [this] { Zoom_Click(-1); });
    connect(ui.mnuViewZoomReset, &QAction::triggered, this, [this] { Zoom_Click(0); });
    connect(ui.mnuView, &QMenu::aboutToShow, this, [this] { ShowZoomSteps(); });
    connect(ui.mnuHelpGuide, &QAction::triggered, this, [this] { Guide_Click(); });
    connect(ui.mnuHelpDataFolder, &QAction::triggered, this, [this] { DataFolder_Click(); });
    connect(ui.mnuHelpAbout, &QAction::triggered, this, [this] { About_Click(); });
    connect(session, &StudySession::reviewChanged, this, &frmMain::ShowReviewLeft);
    connect(view, &StudyView::reviewFinished, this,
            [this] { view->Say(Messages::ReviewOver(true, DueTomorrow())); });
    connect(ui.mnuStudyUndo, &QAction::triggered, this,
            [this] { Handle([this] { view->Undo(); }); });
    const QString showAnswer = QStringLiteral("Study/ShowAnswerAfterWrong");
    ui.mnuStudyShowAnswer->setChecked(store.value(showAnswer, true).toBool());
    connect(ui.mnuStudyShowAnswer, &QAction::toggled, this,
            [this, showAnswer](bool on) { store.setValue(showAnswer, on); });
    // The change handler runs at once, also when the load writes the box.
    connect(ui.Text2, &QLineEdit::textChanged, view, &StudyView::LimitChanged);

    auto speak = [this] { Handle([this] { view->Speak(); }); };
    connect(ui.mnuStudySpeak, &QAction::triggered, this, speak);
    connect(ui.BSpeak, &QPushButton::clicked, this, speak);
    ui.mnuStudySpeakAfter->setChecked(speech->AfterVerdict());
    connect(ui.mnuStudySpeakAfter, &QAction::toggled, speech, &SpeechController::SetAfterVerdict);
    connect(ui.mnuStudyVoice, &QMenu::aboutToShow, speech,
            [this] { speech->FillVoiceMenu(ui.mnuStudyVoice); });
    speech->FillRateMenu(ui.mnuStudyRate);
    connect(ui.mnuStudy, &QMenu::aboutToShow, view, &StudyView::CheckSpeech);
    connect(speech, &SpeechController::Changed, view, &StudyView::CheckSpeech);
}

Options* frmMain::OptionsWindow() const
{
    return optionsWindow.data();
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

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == statusWindow.data() && event->type() == QEvent::Hide)
        store.setValue(StatusPlaceKey, statusWindow->geometry());
    // The status bar's text shows itself again after a new face (a new
    // scale); a message the bar shows over it is then shown again, which
    // hides the text until the message goes.
    if (event->type() == QEvent::Show && watched->parent() == ui.sbStatusBar &&
        !ui.sbStatusBar->currentMessage().isEmpty()) {
        QTimer::singleShot(0, this, [this, message = ui.sbStatusBar->currentMessage()] {
            if (ui.sbStatusBar->currentMessage() != message)
                return;
            ui.sbStatusBar->clearMessage();
            ui.sbStatusBar->showMessage(message, 8000);
        });
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this || !isActiveWindow())
        return false;
    // Keys for a text box are its own, and so are those of the menu bar once it
    // has the keyboard (Alt, then a menu's letter).
    if (menuBar()->activeAction() || menuBar()->hasFocus() || QApplication::activePopupWidget())
        return false;
    for (const QWidget* box = w; box; box = box->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(box) || qobject_cast<const QTextEdit*>(box) ||
            qobject_cast<const QMenuBar*>(box))
            return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        Handle([this] { view->Return(); });
        return true;
    }
    return view->WordKey(key);
}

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
    view->Say(result == IniResult::Unreadable ? Messages::IniUnreadable : Messages::IniNotWritten);
    return false;
}

bool frmMain::SaveHistoryOrSay()
{
    if (!m.HasHistory())
        return true;
    if (!SayIfFailed(
            m.Ini.SaveHistory(m.LoadedQuestionFile, m.QuestionTable(), m.QuestionLineCount())))
        return false;
    session->Saved();
    return true;
}

void frmMain::SessionEnding()
{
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
    else
        RefreshStatus();
    return true;
}

void frmMain::RefreshStatus(int recordIndex)
{
    if (!statusWindow)
        return;
    if (recordIndex > 0)
        statusWindow->RecordChanged(recordIndex);
    else
        statusWindow->Refresh();
}

StudyStatus* frmMain::StudyStatusWindow() const
{
    return statusWindow.data();
}

namespace {
const QString NewPerDayKey = QStringLiteral("Study/NewPerDay");
constexpr int NewPerDayDefault = 20;
} // namespace

int frmMain::NewPerDay() const
{
    bool ok = false;
    const int n = store.value(NewPerDayKey, NewPerDayDefault).toInt(&ok);
    return ok && n >= 0 && n <= MaxQuestionLines ? n : NewPerDayDefault;
}

void frmMain::NewPerDay_Click()
{
    if (const auto n = dialogs.AskNumber(this, QStringLiteral("今日の復習"),
                                         QStringLiteral("1日に新しく出題する問題の数："),
                                         NewPerDay(), 0, 1000))
        store.setValue(NewPerDayKey, *n);
}

int frmMain::DueTomorrow() const
{
    const ReviewSchedule* schedule = journal ? journal->Schedule() : nullptr;
    return schedule ? DueOn(m.QuestionTable(), m.QuestionLineCount(), *schedule, Today() + 1) : 0;
}

void frmMain::Review_Click()
{
    if (!journal) {
        view->Say(Messages::ReviewWithoutLog);
        return;
    }
    if (!m.HasHistory()) {
        view->Say(Messages::NoQuestionFile);
        return;
    }
    const ReviewSchedule* schedule = journal->Schedule();
    if (!schedule) {
        // Asked again once the log has been read.
        reviewAsked = true;
        view->Say(Messages::ReviewPreparing);
        return;
    }
    const ReviewPlan plan =
        PlanReview(m.QuestionTable(), m.QuestionLineCount(), *schedule, Today(), NewPerDay());
    std::vector<int> queue = plan.due;
    queue.insert(queue.end(), plan.fresh.begin(), plan.fresh.end());
    if (!view->Review(std::move(queue)))
        view->Say(Messages::ReviewOver(false, DueTomorrow()));
}

void frmMain::ShowReviewLeft()
{
    if (session->Reviewing()) {
        ui.ReviewLeft->setText(QStringLiteral("復習 残り%1問").arg(session->ReviewLeft()));
        ui.ReviewLeft->show();
    } else {
        ui.ReviewLeft->hide();
    }
}

namespace {

const QString ZoomKey = QStringLiteral("View/Zoom");

} // namespace

int frmMain::Zoom() const
{
    return ZoomOf(this);
}

int frmMain::LargestZoomOnScreen() const
{
    const QScreen* on = screen();
    if (!on)
        return ZoomPercents[std::size(ZoomPercents) - 1];
    // The frame the window manager adds, where the window has one yet.
    const QSize frame = frameGeometry().size() - geometry().size();
    return LargestZoom(on->availableGeometry().size(), frame,
                       menuBar()->sizeHint().height() * 100 / Zoom());
}

int frmMain::ZoomTowards(int direction) const
{
    const int percent = direction == 0 ? ZoomPercents[0] : ZoomStep(Zoom(), direction);
    // Never larger than the screen holds (a scale already larger stays).
    return percent > std::max(Zoom(), LargestZoomOnScreen()) ? Zoom() : percent;
}

void frmMain::ShowZoomSteps()
{
    ui.mnuViewZoomIn->setEnabled(ZoomTowards(1) != Zoom());
    ui.mnuViewZoomOut->setEnabled(ZoomTowards(-1) != Zoom());
}

void frmMain::ApplyStoredZoom()
{
    const int percent = std::min(StoredZoom(store.value(ZoomKey)), LargestZoomOnScreen());
    if (percent != Zoom())
        ApplyZoom(percent);
}

void frmMain::Zoom_Click(int direction)
{
    const int percent = ZoomTowards(direction);
    if (percent == Zoom())
        return;
    store.setValue(ZoomKey, percent);
    ApplyZoom(percent);
}

void frmMain::ApplyZoom(int percent)
{
    ZoomMainWindow(*this, percent);
    view->Rezoom();
    ShowZoomSteps();
    KeepOnScreen();
}

void frmMain::KeepOnScreen()
{
    // A larger window stays on its screen: its top left moves back as far as
    // it grew past the right or bottom edge, and never above or left of it.
    const QScreen* on = screen();
    if (!on)
        return;
    const QRect available = on->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint to = frame.topLeft();
    to.setX(std::max(available.left(), std::min(to.x(), available.right() + 1 - frame.width())));
    to.setY(std::max(available.top(), std::min(to.y(), available.bottom() + 1 - frame.height())));
    if (to != frame.topLeft())
        move(to);
}

const QString frmMain::StatusPlaceKey = QStringLiteral("Status/Geometry");

QRect frmMain::PlaceBeside(QSize size, const std::optional<QRect>& kept) const
{
    // Beside the main window where there is room, never over its 終了; a
    // window's frame, taken as wide as the main window's, counted in.
    const QScreen* on = screen();
    const QRect available = on ? on->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect exitButton(ui.BExit->mapToGlobal(QPoint(0, 0)), ui.BExit->size());
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const std::optional<QRect> keptOuter =
        kept ? std::optional<QRect>(kept->marginsAdded(frame)) : std::nullopt;
    return PlaceStatusWindow(available, outer, exitButton, size.grownBy(frame), keptOuter)
        .marginsRemoved(frame);
}

void frmMain::Guide_Click()
{
    if (!guideWindow) {
        guideWindow = new GuideWindow(this);
        guideWindow->setGeometry(PlaceBeside(guideWindow->size(), std::nullopt));
    }
    guideWindow->show();
    guideWindow->raise();
    guideWindow->activateWindow();
}

GuideWindow* frmMain::Guide() const
{
    return guideWindow.data();
}

QString frmMain::DataFolder() const
{
    return QDir::toNativeSeparators(QFileInfo(m.Ini.Path()).absolutePath());
}

void frmMain::DataFolder_Click()
{
    const QString folder = DataFolder();
    // A first run may not have written anything there yet.
    QDir().mkpath(folder);
    if (!dialogs.ShowFolder(folder))
        dialogs.Inform(this, QStringLiteral("データフォルダー"), Messages::DataFolderAt(folder));
}

void frmMain::About_Click()
{
    dialogs.Inform(this, QStringLiteral("バージョン情報"),
                   Messages::About(QStringLiteral(QUILLMERE_VERSION), DataFolder(),
                                   QString::fromLatin1(qVersion())));
}

void frmMain::StudyStatus_Click()
{
    if (!statusWindow) {
        statusWindow = new StudyStatus(m, this);
        statusWindow->SetJournal(journal);
        connect(statusWindow, &StudyStatus::LineActivated, this, [this](int line) {
            Handle([this, line] {
                ShowQuestionAtLine(line);
                // The learner goes on in the main window, on the question.
                activateWindow();
                raise();
                view->FocusForNextKey();
            });
        });
        // Its table follows the question on display.
        connect(session, &StudySession::questionShown, statusWindow.data(),
                &StudyStatus::ShowQuestion);
        // Its place is kept in the settings store when it is closed.
        statusWindow->installEventFilter(this);
        const QRect kept = store.value(StatusPlaceKey).toRect();
        statusWindow->setGeometry(PlaceBeside(
            statusWindow->size(), kept.isValid() ? std::optional<QRect>(kept) : std::nullopt));
    } else {
        statusWindow->Refresh();
    }
    statusWindow->show();
    statusWindow->raise();
    statusWindow->activateWindow();
}

void frmMain::ShowQuestionAtLine(int line)
{
    const bool shown = view->GoToLine(line);
    if (statusWindow)
        statusWindow->SetMessage(
            shown ? QString()
                  : QStringLiteral("%1行目は今の表示方法では出題されません。").arg(line));
}
