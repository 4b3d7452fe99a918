/*
 * Declares the DialogSeam implementation the program uses, with one override for each question put
 * to the user: file names, a font, confirmations, a save choice, a bounded number, import columns,
 * and showing a folder. Its only state is the start folder, which is fixed when the object is
 * built.
 */
#pragma once

#include "ui/DialogSeam.h"

#include <QString>

// The real dialogs.
class QtDialogs : public DialogSeam
{
public:
    // File dialogs open in startFolder (the installed samples), or where Qt
    // would otherwise start them.
    explicit QtDialogs(QString startFolder = QString()) : startFolder_(std::move(startFolder)) {}

    QString OpenFileName(QWidget* parent, const QString& title, const QString& filter) override;
    std::optional<QFont> ChooseFont(QWidget* parent, const QFont& preset) override;
    bool ConfirmOkCancel(QWidget* parent, const QString& title, const QString& text) override;
    SaveChoice AskSave(QWidget* parent, const QString& title, const QString& text) override;
    void Inform(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<int> AskNumber(QWidget* parent, const QString& title, const QString& label,
                                 int value, int low, int high) override;
    QString SaveFileName(QWidget* parent, const QString& title, const QString& suggested) override;
    // The job is passed by non-const reference, so choosing the columns may change it.
    std::optional<std::pair<int, int>> ChooseImportColumns(QWidget* parent,
                                                           ImportJob& job) override;
    bool ConfirmSplit(QWidget* parent, const QString& text) override;
    bool ShowFolder(const QString& folder) override;

private:
    QString startFolder_;
};
