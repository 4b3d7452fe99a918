#pragma once

#include <QFont>
#include <QString>
#include <optional>
#include <utility>

class QWidget;
class ImportJob;

// The answer to "save before closing?".
enum class SaveChoice
{
    Save,
    Discard,
    Cancel,
};

// Every modal prompt of the program goes through here, so tests can answer them
// without a window blocking.
class DialogSeam
{
public:
    virtual ~DialogSeam() = default;
    // The chosen file's full path, or empty when cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& filter) = 0;
    // The chosen font, or nothing when cancelled.
    virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& preset) = 0;
    // True for OK, false for Cancel or a box closed without a choice.
    virtual bool ConfirmOkCancel(QWidget* parent, const QString& title, const QString& text) = 0;
    // 保存 / 保存しない / キャンセル; a box closed without a choice is Cancel.
    virtual SaveChoice AskSave(QWidget* parent, const QString& title, const QString& text) = 0;
    // A message with one OK button.
    virtual void Inform(QWidget* parent, const QString& title, const QString& text) = 0;
    // A whole number between low and high, starting from value; nothing when
    // cancelled.
    virtual std::optional<int> AskNumber(QWidget* parent, const QString& title,
                                         const QString& label, int value, int low, int high) = 0;
    // Where to write a new file, suggested first; empty when cancelled. An
    // existing file is written over only when the user agreed to.
    virtual QString SaveFileName(QWidget* parent, const QString& title,
                                 const QString& suggested) = 0;
    // The English and the Japanese column of material to import, shown with
    // the job's first rows as they come, starting from the guessed ones. The
    // job reads and makes the question file meanwhile; the columns come back
    // once it is made (job Built), nothing when cancelled or when there was
    // nothing to import.
    virtual std::optional<std::pair<int, int>> ChooseImportColumns(QWidget* parent,
                                                                   ImportJob& job) = 0;
    // 分割して開く (true) or キャンセル for a question file too long to open whole.
    virtual bool ConfirmSplit(QWidget* parent, const QString& text) = 0;
    // Shows folder in the desktop's file manager; false when nothing could.
    virtual bool ShowFolder(const QString& folder) = 0;
};

// The file-open filter of every "開く" dialog: all files.
QString AllFilesFilter();
