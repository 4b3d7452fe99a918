#pragma once

#include <QDialog>
#include <optional>
#include <utility>

class ImportJob;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

// インポート: the first rows of the material as soon as they are read, the
// English and the Japanese column to choose, and a progress bar with キャンセル
// while the rest is read and the question file made. Only the first
// MaxImportColumns columns are shown and offered; a line names the rest.
class ImportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ImportDialog(ImportJob& job, QWidget* parent = nullptr);

    // The columns the question file was made of, once it was.
    std::optional<std::pair<int, int>> Chosen() const { return chosen; }

    // The rows shown of the first rows.
    static constexpr int PreviewRows = 20;

    void reject() override;

private:
    void ShowFirstRows();
    void ShowRead();
    void ImportClicked();
    void Ended();

    ImportJob& job;
    QLabel* heading = nullptr;
    QTableWidget* preview = nullptr;
    QLabel* hidden = nullptr; // names the columns not shown
    QComboBox* englishBox = nullptr;
    QComboBox* japaneseBox = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* status = nullptr;
    QPushButton* importButton = nullptr;
    int shownColumns = 0;
    bool guessed = false;
    std::optional<std::pair<int, int>> chosen;
};
