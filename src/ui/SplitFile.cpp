/*
 * Splits an over-long question file into parts once the learner agrees. The file is read whole and
 * cut into parts of at most MaxQuestionLines lines. Each part is written atomically under a name
 * from PartNames, either beside the file or in a folder the learner picks.
 */
#include "ui/SplitFile.h"

#include "store/Import.h"
#include "store/SaveFile.h"
#include "store/TextFile.h"
#include "ui/DialogSeam.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList WriteParts(const QString& path, DialogSeam& dialogs, QWidget* parent)
{
    QFile source(path);
    // A file that cannot be opened, or is larger than MaxTextFileBytes, gives an empty list, as a
    // cancelled folder choice does.
    if (!source.open(QIODevice::ReadOnly) || source.size() > MaxTextFileBytes)
        return {};
    const std::vector<QByteArray> parts = SplitQuestionLines(source.readAll(), MaxQuestionLines);
    QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isWritable()) {
        // Beside the file is not possible: the user picks where.
        const QString first = dialogs.SaveFileName(
            parent, QStringLiteral("分割したファイルの保存先"),
            QDir::home().filePath(QFileInfo(path).completeBaseName() + QStringLiteral("-1.txt")));
        if (first.isEmpty())
            return {};
        // Only the chosen folder is kept; the part names still come from PartNames.
        folder = QFileInfo(first).absolutePath();
    }
    const QStringList names = PartNames(path, static_cast<int>(parts.size()), folder);
    if (names.size() != static_cast<int>(parts.size()))
        return {};
    for (size_t k = 0; k < parts.size(); ++k) {
        // A failed write stops here and returns only the parts written before it, which stay on
        // disk.
        if (!WriteBytesAtomically(names[static_cast<int>(k)], parts[k]))
            return names.mid(0, static_cast<int>(k));
    }
    return names;
}

} // namespace

std::optional<QStringList> OfferSplit(const QString& path, DialogSeam& dialogs, QWidget* parent)
{
    // Declining gives nullopt, which callers can tell apart from an empty list.
    if (!dialogs.ConfirmSplit(parent, Messages::OfferSplit(QFileInfo(path).fileName())))
        return std::nullopt;
    return WriteParts(path, dialogs, parent);
}
