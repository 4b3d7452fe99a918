// The ファイル menu's commands on question files: 開く, インポート and the
// options dialog, and what its ＯＫ and 更新 do with the settings.
#include "ui/FileMenu.h"

#include "quiz/StudySession.h"
#include "ui/DialogSeam.h"
#include "ui/ImportCommand.h"
#include "ui/MainControls.h"
#include "ui/Messages.h"
#include "ui/Options.h"
#include "ui/SplitFile.h"
#include "ui/StudyView.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

FileMenu::FileMenu(Hooks windowHooks, Module1& state, DialogSeam& dialogSeam, StudyView& studyView,
                   StudySession& studySession)
    : QObject(windowHooks.parent), hooks(std::move(windowHooks)), m(state), dialogs(dialogSeam),
      view(studyView), session(studySession)
{}

bool FileMenu::ApplyOptions(const AppSettings& wanted, bool save)
{
    // The loaded file's counters go under its own name before any option changes.
    // When they cannot be saved the dialog stays open, so nothing is lost.
    if (!hooks.saveHistory())
        return false;
    AppSettings chosen = wanted;
    const AppSettings before = m.Settings;
    m.Settings = chosen;
    // The chosen file is read before anything is written: one refused for its
    // size is never named in the settings, which keep naming the file before.
    LoadOutcome refused = LoadOutcome::Loaded;
    std::optional<PreparedQuestions> prepared;
    std::optional<QStringList> parts;
    if (NamesAFile(chosen.QuestionFile) && (save || !m.Ini.Missing())) {
        prepared = PrepareQuestionFile(m.Ini, chosen.DisplayMode, chosen.QuestionFile);
        // Too many lines: the file can still be studied as parts, the first
        // of which is then the file chosen.
        if (prepared->outcome == LoadOutcome::TooManyLines &&
            (parts = OfferSplit(chosen.QuestionFile, dialogs, hooks.parent))) {
            if (!parts->isEmpty()) {
                chosen.QuestionFile = m.Settings.QuestionFile = parts->first();
                prepared = PrepareQuestionFile(m.Ini, chosen.DisplayMode, chosen.QuestionFile);
            }
        }
        if (IsRefusal(prepared->outcome)) {
            refused = prepared->outcome;
            m.Settings.QuestionFile = before.QuestionFile;
            prepared.reset();
        }
    }
    // The first file of a run without english.ini refused: nothing is set up
    // yet, so nothing is written that would name no file.
    if (IsRefusal(refused) && m.Ini.Missing()) {
        m.Settings = before;
        view.Say(parts && parts->isEmpty() ? Messages::SplitNotWritten
                                           : Messages::RefusalMessage(refused));
        return false;
    }
    if (save && !hooks.writeSettings()) {
        // Not saved, so not applied either: the settings stay those of the
        // loaded file.
        m.Settings = before;
        return false;
    }
    const LoadOutcome applied = view.ApplySettings(std::move(prepared));
    if (save) {
        hooks.ui.Quest->clear();
        hooks.ui.Anser->clear();
    }
    if (!view.ShowFirstQuestion(true))
        hooks.ui.BStart->show();
    view.SayHowLoaded(IsRefusal(refused) ? refused : applied);
    if (parts && parts->isEmpty())
        view.Say(Messages::SplitNotWritten);
    else if (parts && m.LoadedQuestionFile == chosen.QuestionFile)
        view.Say(Messages::SplitInto(static_cast<int>(parts->size())));
    return true;
}

void FileMenu::mnuFileOpen_Click()
{
    const QString path =
        dialogs.OpenFileName(hooks.parent, QStringLiteral("開く"), AllFilesFilter());
    if (!path.isEmpty())
        OpenQuestionFile(path);
}

void FileMenu::OpenQuestionFile(const QString& path)
{
    if (HasLineBreak(path)) {
        view.Say(Messages::LineBreakRefused);
        return;
    }
    if (m.Ini.Missing()) {
        // An english.ini that is there but cannot be read is never written.
        if (m.Ini.Unreadable()) {
            view.Say(Messages::IniUnreadable);
            return;
        }
        // The first file of a run without english.ini: it is set up as 更新
        // sets one up, with the settings in force, so its history is kept.
        AppSettings chosen = m.Settings;
        chosen.QuestionFile = path;
        ApplyOptions(chosen, true);
        return;
    }
    // The loaded file's answers go under its own name before another file is
    // read; when they cannot, the window stays on the loaded file.
    if (!hooks.saveHistory())
        return;
    const QString before = m.Settings.QuestionFile;
    m.Settings.QuestionFile = path;
    const LoadOutcome outcome = view.ApplySettings(std::nullopt);
    // A refused file leaves nothing of itself: the settings, the status bar and
    // a later 更新 keep naming the file before.
    if (IsRefusal(outcome))
        m.Settings.QuestionFile = before;
    else if (m.QuestionLineCount() == -1 || m.LoadedQuestionFile != path)
        session.Drop();
    // Too many lines: the file can still be studied as parts.
    if (outcome == LoadOutcome::TooManyLines) {
        if (const auto parts = OfferSplit(path, dialogs, hooks.parent)) {
            if (parts->isEmpty()) {
                view.Say(Messages::SplitNotWritten);
                return;
            }
            OpenQuestionFile(parts->first());
            view.Say(Messages::SplitInto(static_cast<int>(parts->size())));
            return;
        }
    }
    view.ShowOpened();
    view.SayHowLoaded(outcome);
}

void FileMenu::mnuFileImport_Click()
{
    const auto imported =
        ImportQuestions(hooks.parent, dialogs, [this](const QString& why) { view.Say(why); });
    if (!imported)
        return;
    OpenQuestionFile(imported->path);
    if (m.LoadedQuestionFile == imported->path)
        view.Say(Messages::Imported(imported->lines, imported->dropped));
}

void FileMenu::FileSetting_Click()
{
    // A dialog that was just closed is on its way out; open a fresh one.
    if (!optionsWindow || !optionsWindow->isVisible()) {
        optionsWindow = new Options(m.Settings, dialogs, hooks.parent);
        Options* dialog = optionsWindow.data();
        connect(dialog, &Options::Committed, this,
                [this, dialog](const AppSettings& chosen, bool save) {
                    hooks.run([this, dialog = QPointer<Options>(dialog), chosen, save] {
                        if (ApplyOptions(chosen, save) && dialog)
                            dialog->close();
                    });
                });
        // 履歴のクリア names and clears the file loaded when it is pressed.
        dialog->SetHistoryFile([this] { return m.Settings.QuestionFile; });
        connect(dialog, &Options::ClearHistoryConfirmed, this, [this](const QString& file) {
            hooks.run([this, file] { hooks.clearHistory(file); });
        });
    }
    optionsWindow->setWindowTitle(QStringLiteral("オプション設定"));
    optionsWindow->show();
    optionsWindow->raise();
    optionsWindow->activateWindow();
}
