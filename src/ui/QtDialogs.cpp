#include "ui/QtDialogs.h"

#include "ui/ImportDialog.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QUrl>

namespace {

// Icons and types from the names alone. Qt's own provider reads a file whose
// name says nothing of its type to guess it; a read of the study log's files
// by this process closes a descriptor of theirs, and the kernel then drops
// every lock the log holds on them, so an outside reader could checkpoint
// and delete the journal under the running program.
class NameOnlyIcons : public QFileIconProvider
{
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info);
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        if (!mime.isDefault())
            return mime.comment();
        // A name that says nothing of its type: named by its suffix.
        return info.suffix().isEmpty() ? QStringLiteral("ファイル")
                                       : info.suffix() + QStringLiteral(" ファイル");
    }
};

// A file dialog that never opens the files it lists (see NameOnlyIcons).
// Qt's own dialog always: a desktop's native one guesses types its own way.
QString ChooseFile(QWidget* parent, const QString& title, const QString& start,
                   const QString& filter, QFileDialog::AcceptMode mode)
{
    NameOnlyIcons icons; // outlives the dialog, which only borrows it
    QFileDialog dialog(parent, title, start, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        const QFileInfo suggested(start);
        if (!start.isEmpty() && !suggested.isDir())
            dialog.selectFile(suggested.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtDialogs::OpenFileName(QWidget* parent, const QString& title, const QString& filter)
{
    return ChooseFile(parent, title, startFolder_, filter, QFileDialog::AcceptOpen);
}

std::optional<QFont> QtDialogs::ChooseFont(QWidget* parent, const QFont& preset)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, preset, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

bool QtDialogs::ConfirmOkCancel(QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

SaveChoice QtDialogs::AskSave(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QStringLiteral("保存しない"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveChoice::Save;
    if (box.clickedButton() == discard)
        return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

void QtDialogs::Inform(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text);
}

std::optional<int> QtDialogs::AskNumber(QWidget* parent, const QString& title, const QString& label,
                                        int value, int low, int high)
{
    bool ok = false;
    const int n = QInputDialog::getInt(parent, title, label, value, low, high, 1, &ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString QtDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& suggested)
{
    return ChooseFile(parent, title, suggested,
                      QStringLiteral("テキストﾌｧｲﾙ (*.txt);;") + AllFilesFilter(),
                      QFileDialog::AcceptSave);
}

std::optional<std::pair<int, int>> QtDialogs::ChooseImportColumns(QWidget* parent, ImportJob& job)
{
    ImportDialog dialog(job, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

bool QtDialogs::ConfirmSplit(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quillmere"), text, QMessageBox::NoButton,
                    parent);
    QPushButton* split = box.addButton(QStringLiteral("分割して開く"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(split);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == split;
}

QString AllFilesFilter()
{
    // "*.*" would hide files without a dot here; "*" is every file.
    return QStringLiteral("すべてのﾌｧｲﾙ (*)");
}

bool QtDialogs::ShowFolder(const QString& folder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
