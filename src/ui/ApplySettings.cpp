// Start-up and the application of settings: the load step of the main window,
// ApplySettings, ApplyOptions and the File menu's open and options commands.
#include "quiz/StudySession.h"
#include "store/Import.h"
#include "store/ImportJob.h"
#include "store/SaveFile.h"
#include "ui/DialogSeam.h"
#include "ui/MainLayout.h"
#include "ui/Options.h"
#include "ui/StudyView.h"
#include "ui/frmMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

void frmMain::Load(StartupFiles* files)
{
    PlaceMainWindow(*this, store);
    ApplyStoredZoom();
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

bool frmMain::ApplyOptions(const AppSettings& wanted, bool save)
{
    // The loaded file's counters go under its own name before any option changes.
    // When they cannot be saved the dialog stays open, so nothing is lost.
    if (!SaveHistoryOrSay())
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
            (parts = OfferSplit(chosen.QuestionFile))) {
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
        view->Say(parts && parts->isEmpty() ? Messages::SplitNotWritten
                                            : Messages::RefusalMessage(refused));
        return false;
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
    if (parts && parts->isEmpty())
        view->Say(Messages::SplitNotWritten);
    else if (parts && m.LoadedQuestionFile == chosen.QuestionFile)
        view->Say(Messages::SplitInto(static_cast<int>(parts->size())));
    return true;
}

std::optional<QStringList> frmMain::OfferSplit(const QString& path)
{
    if (!dialogs.ConfirmSplit(this, Messages::OfferSplit(QFileInfo(path).fileName())))
        return std::nullopt;
    return SplitQuestionFile(path);
}

void frmMain::mnuFileOpen_Click()
{
    const QString path = dialogs.OpenFileName(this, QStringLiteral("開く"), AllFilesFilter());
    if (!path.isEmpty())
        OpenQuestionFile(path);
}

void frmMain::OpenQuestionFile(const QString& path)
{
    if (HasLineBreak(path)) {
        view->Say(Messages::LineBreakRefused);
        return;
    }
    if (m.Ini.Missing()) {
        // An english.ini that is there but cannot be read is never written.
        if (m.Ini.Unreadable()) {
            view->Say(Messages::IniUnreadable);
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
    // Too many lines: the file can still be studied as parts.
    if (outcome == LoadOutcome::TooManyLines &&
        dialogs.ConfirmSplit(this, Messages::OfferSplit(QFileInfo(path).fileName()))) {
        const QStringList parts = SplitQuestionFile(path);
        if (!parts.isEmpty()) {
            OpenQuestionFile(parts.first());
            view->Say(Messages::SplitInto(static_cast<int>(parts.size())));
            return;
        }
        view->Say(Messages::SplitNotWritten);
        return;
    }
    view->ShowCurrentQuestion();
    view->SayHowLoaded(outcome);
}

QStringList frmMain::SplitQuestionFile(const QString& path)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly) || source.size() > MaxTextFileBytes)
        return {};
    const std::vector<QByteArray> parts = SplitQuestionLines(source.readAll(), MaxQuestionLines);
    QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isWritable()) {
        // Beside the file is not possible: the user picks where.
        const QString first = dialogs.SaveFileName(
            this, QStringLiteral("分割したファイルの保存先"),
            QDir::home().filePath(QFileInfo(path).completeBaseName() + QStringLiteral("-1.txt")));
        if (first.isEmpty())
            return {};
        folder = QFileInfo(first).absolutePath();
    }
    const QStringList names = PartNames(path, static_cast<int>(parts.size()), folder);
    if (names.size() != static_cast<int>(parts.size()))
        return {};
    for (size_t k = 0; k < parts.size(); ++k) {
        if (!WriteBytesAtomically(names[static_cast<int>(k)], parts[k]))
            return names.mid(0, static_cast<int>(k));
    }
    return names;
}

void frmMain::mnuFileImport_Click()
{
    const QString source =
        dialogs.OpenFileName(this, QStringLiteral("インポート"), AllFilesFilter());
    if (source.isEmpty())
        return;
    const QFileInfo info(source);
    if (!info.isFile() || !info.isReadable()) {
        view->Say(Messages::ImportUnreadable);
        return;
    }
    if (info.size() > MaxTextFileBytes) {
        view->Say(Messages::TooLarge);
        return;
    }
    // Read and written off the window's thread; the dialog follows it.
    ImportJob job(source);
    job.Start();
    const auto columns = dialogs.ChooseImportColumns(this, job);
    if (!columns) {
        // Cancelled; or the dialog closed on a file it could not read, or
        // one with nothing a question could be made of.
        const ImportJob::Phase how = job.State();
        job.Cancel();
        if (how == ImportJob::Phase::Failed)
            view->Say(Messages::ImportUnreadable);
        else if (how == ImportJob::Phase::Read && (job.Rows() == 0 || job.Columns() < 2))
            view->Say(Messages::NothingToImport);
        return;
    }
    if (columns->first == columns->second) {
        view->Say(Messages::SameColumns);
        return;
    }
    if (job.State() != ImportJob::Phase::Built) {
        view->Say(Messages::ImportUnreadable);
        return;
    }
    ImportedQuestions questions = job.TakeResult();
    if (questions.lines == 0) {
        view->Say(Messages::NothingToImport);
        if (questions.dropped > 0 || !questions.unclosedQuotes.isEmpty())
            dialogs.Inform(this, QStringLiteral("インポート"), Messages::ImportReport(questions));
        return;
    }
    const QString target = dialogs.SaveFileName(
        this, QStringLiteral("問題ファイルの保存"),
        info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-questions.txt")));
    if (target.isEmpty())
        return;
    if (!WriteBytesAtomically(target, questions.bytes)) {
        view->Say(Messages::ImportNotWritten);
        return;
    }
    // Written: the file is read again as any question file is.
    questions.bytes = QByteArray();
    // What was left out, and why, before the file opens.
    if (questions.dropped > 0 || !questions.unclosedQuotes.isEmpty())
        dialogs.Inform(this, QStringLiteral("インポート"), Messages::ImportReport(questions));
    OpenQuestionFile(target);
    if (m.LoadedQuestionFile == target)
        view->Say(Messages::Imported(questions.lines, questions.dropped));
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
