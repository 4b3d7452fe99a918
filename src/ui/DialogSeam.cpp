/*
 * Puts each DialogSeam prompt on a standard Qt modal dialog, opened on the given parent and waited
 * on until it closes. A dismissed dialog comes back as an empty path, no value, false or Cancel,
 * which the callers read as "do nothing".
 */
#include "ui/DialogSeam.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

QString QtDialogs::OpenFileName(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, startFolder_, filter);
}

std::optional<QFont> QtDialogs::ChooseFont(QWidget* parent, const QFont& preset)
{
    bool ok = false;
    // Qt hands back preset when the dialog is cancelled, so ok, not the font, tells a choice from
    // a cancel.
    const QFont font = QFontDialog::getFont(&ok, preset, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

bool QtDialogs::ConfirmOkCancel(QWidget* parent, const QString& title, const QString& text)
{
    // Cancel is the default, so Enter or closing the box counts as not OK.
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
    // Escape and the close button both act as キャンセル; any click on neither save nor discard ends as
    // Cancel below.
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
    // The step is 1, and n is ignored unless ok is set.
    const int n = QInputDialog::getInt(parent, title, label, value, low, high, 1, &ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString AllFilesFilter()
{
    // "*.*" would hide files without a dot here; "*" is every file.
    return QStringLiteral("すべてのﾌｧｲﾙ (*)");
}
