/*
 * Runs an import from start to finish. The user picks a source file, which is checked for being
 * readable and not too large. An ImportJob then reads it on another thread while the column dialog
 * shows it. The job's phase decides which refusal is given, and only a built result with at least
 * one question is saved, under a name the user picks. The rows left out are reported even when
 * nothing was written.
 */
#include "ui/ImportCommand.h"

#include "store/Import.h"
#include "store/ImportJob.h"
#include "store/SaveFile.h"
#include "store/TextFile.h"
#include "ui/DialogSeam.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFileInfo>

std::optional<Imported> ImportQuestions(QWidget* parent, DialogSeam& dialogs,
                                        const std::function<void(const QString&)>& say)
{
    const QString source =
        dialogs.OpenFileName(parent, QStringLiteral("インポート"), AllFilesFilter());
    // An empty name means the user closed the file chooser; no message is given then.
    if (source.isEmpty())
        return std::nullopt;
    const QFileInfo info(source);
    if (!info.isFile() || !info.isReadable()) {
        say(Messages::ImportUnreadable);
        return std::nullopt;
    }
    // The size is checked before any reading starts.
    if (info.size() > MaxTextFileBytes) {
        say(Messages::TooLarge);
        return std::nullopt;
    }
    // Read and written off the window's thread; the dialog follows it.
    ImportJob job(source);
    job.Start();
    const auto columns = dialogs.ChooseImportColumns(parent, job);
    if (!columns) {
        // Cancelled; or the dialog closed on a file it could not read, or
        // one with nothing a question could be made of.
        const ImportJob::Phase how = job.State();
        // The phase was read before Cancel, so the message reflects how the dialog ended rather
        // than the cancel.
        job.Cancel();
        if (how == ImportJob::Phase::Failed)
            say(Messages::ImportUnreadable);
        else if (how == ImportJob::Phase::Read && (job.Rows() == 0 || job.Columns() < 2))
            say(Messages::NothingToImport);
        return std::nullopt;
    }
    // The dialog refuses equal columns itself; this repeats the check for any chooser that
    // doesn't.
    if (columns->first == columns->second) {
        say(Messages::SameColumns);
        return std::nullopt;
    }
    if (job.State() != ImportJob::Phase::Built) {
        say(Messages::ImportUnreadable);
        return std::nullopt;
    }
    ImportedQuestions questions = job.TakeResult();
    const bool leftOut = questions.dropped > 0 || questions.duplicates > 0 ||
                         questions.tooShort > 0 || !questions.unclosedQuotes.isEmpty();
    // If every row was left out, the report still explains why before the refusal ends the import.
    if (questions.lines == 0) {
        say(Messages::NothingToImport);
        if (leftOut)
            dialogs.Inform(parent, QStringLiteral("インポート"), Messages::ImportReport(questions));
        return std::nullopt;
    }
    // The suggested name sits beside the source. For example, "pairs.2.csv" suggests
    // "pairs.2-questions.txt", since completeBaseName drops only the last suffix.
    const QString target = dialogs.SaveFileName(
        parent, QStringLiteral("問題ファイルの保存"),
        info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-questions.txt")));
    if (target.isEmpty())
        return std::nullopt;
    if (!WriteBytesAtomically(target, questions.bytes)) {
        say(Messages::ImportNotWritten);
        return std::nullopt;
    }
    // What was left out, and why, before the file opens.
    if (leftOut)
        dialogs.Inform(parent, QStringLiteral("インポート"), Messages::ImportReport(questions));
    return Imported{target, questions.lines, questions.dropped};
}
