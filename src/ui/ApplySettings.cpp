// Start-up and the application of settings: the load step of the main window,
// ApplySettings, ApplyOptions and the File menu's open and options commands.
#include "quiz/StudySession.h"
#include "ui/DialogSeam.h"
#include "ui/MainLayout.h"
#include "ui/Options.h"
#include "ui/StudyView.h"
#include "ui/frmMain.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

void frmMain::Load(StartupFiles* files)
{
    PlaceMainWindow(*this, store);
    WordButtons()[0]->hide();

    // The question file start-up read already, taken by the same load as any
    // later one.
    std::optional<PreparedQuestions> prepared;
    if (files) {
        m.Ini.AdoptRead(std::move(files->ini));
        prepared = std::move(files->questions);
    } else {
        m.Ini.Read();
    }
    if (m.Ini.Missing()) {
        ui.Quest->setText(Messages::NoIniFile);
        ui.Anser->setPlainText(Messages::SetUpOptions);
        // A file that is there but cannot be read is left as it is.
        if (m.Ini.Unreadable())
            view->Say(Messages::IniUnreadable);
        return;
    }
    m.Ini.TakeSettings(m.Settings);
    const LoadOutcome outcome = ApplySettings(std::move(prepared));
    if (m.QuestionLineCount() == -1)
        view->Say(Messages::QuestionFileMissing);
    view->ShowFirstQuestion();
    // The size message outlasts the first question's "no file" message.
    view->SayHowLoaded(outcome);
    view->FocusForNextKey();
}

LoadOutcome frmMain::ApplySettings(std::optional<PreparedQuestions> prepared)
{
    return view->ApplySettings(std::move(prepared));
}

bool frmMain::ApplyOptions(const AppSettings& chosen, bool save)
{
    // The loaded file's counters go under its own name before any option changes.
    // When they cannot be saved the dialog stays open, so nothing is lost.
    if (!SaveHistoryOrSay())
        return false;
    const AppSettings before = m.Settings;
    m.Settings = chosen;
    // The chosen file is read before anything is written: one refused for its
    // size is never named in the settings, which keep naming the file before.
    LoadOutcome refused = LoadOutcome::Loaded;
    std::optional<PreparedQuestions> prepared;
    if (NamesAFile(chosen.QuestionFile) && (save || !m.Ini.Missing())) {
        prepared = PrepareQuestionFile(m.Ini, chosen.DisplayMode, chosen.QuestionFile);
        if (IsRefusal(prepared->outcome)) {
            refused = prepared->outcome;
            m.Settings.QuestionFile = before.QuestionFile;
            prepared.reset();
        }
    }
    if (save && !WriteSettingsOrSay()) {
        // Not saved, so not applied either: the settings stay those of the
        // loaded file.
        m.Settings = before;
        return false;
    }
    const LoadOutcome applied = ApplySettings(std::move(prepared));
    if (save) {
        ui.Quest->clear();
        ui.Anser->clear();
    }
    if (!view->ShowFirstQuestion())
        ui.BStart->show();
    view->SayHowLoaded(IsRefusal(refused) ? refused : applied);
    return true;
}

void frmMain::mnuFileOpen_Click()
{
    const QString path = dialogs.OpenFileName(this, QStringLiteral("開く"), AllFilesFilter());
    if (path.isEmpty())
        return;
    if (HasLineBreak(path)) {
        view->Say(Messages::LineBreakRefused);
        return;
    }
    // The loaded file's answers go under its own name before another file is
    // read; when they cannot, the window stays on the loaded file.
    if (!SaveHistoryOrSay())
        return;
    const QString before = m.Settings.QuestionFile;
    m.Settings.QuestionFile = path;
    const LoadOutcome outcome = ApplySettings();
    // A refused file leaves nothing of itself: the settings, the status bar and
    // a later 更新 keep naming the file before.
    if (IsRefusal(outcome))
        m.Settings.QuestionFile = before;
    else if (m.QuestionLineCount() == -1 || m.LoadedQuestionFile != path)
        session->Drop();
    view->ShowCurrentQuestion();
    view->SayHowLoaded(outcome);
}

void frmMain::FileSetting_Click()
{
    // A dialog that was just closed is on its way out; open a fresh one.
    if (!optionsWindow || !optionsWindow->isVisible()) {
        optionsWindow = new Options(m.Settings, dialogs, this);
        Options* dialog = optionsWindow.data();
        connect(dialog, &Options::Committed, this,
                [this, dialog](const AppSettings& chosen, bool save) {
                    Handle([this, dialog = QPointer<Options>(dialog), chosen, save] {
                        if (ApplyOptions(chosen, save) && dialog)
                            dialog->close();
                    });
                });
        // 履歴のクリア names and clears the file loaded when it is pressed.
        dialog->SetHistoryFile([this] { return m.Settings.QuestionFile; });
        connect(dialog, &Options::ClearHistoryConfirmed, this,
                [this](const QString& file) { Handle([this, file] { ClearHistoryOrSay(file); }); });
    }
    optionsWindow->setWindowTitle(QStringLiteral("オプション設定"));
    optionsWindow->show();
    optionsWindow->raise();
    optionsWindow->activateWindow();
}
