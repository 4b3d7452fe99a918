#pragma once

#include <QDialog>
#include <optional>
#include <utility>

class ImportJob;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

// インポート: the first rows of the material as soon as they are read, the
// English and the Japanese column to choose, what to leave out (pairs that
// stand twice, short sentences) and the order (the file's, or easiest
// first), with how many of the first rows each choice leaves out, and a
// progress bar with キャンセル while the rest is read and the question file made. Only the first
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
    // How many of the first rows the choices leave out.
    void ShowLeftOut();

    ImportJob& job;
    QLabel* heading = nullptr;
    QTableWidget* preview = nullptr;
    QLabel* hidden = nullptr; // names the columns not shown
    QComboBox* englishBox = nullptr;
    QComboBox* japaneseBox = nullptr;
    QCheckBox* leaveOut = nullptr;
    QSpinBox* minWords = nullptr;
    QRadioButton* easiestFirst = nullptr; // else the file's order
    QLabel* leftOut = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* status = nullptr;
    QPushButton* importButton = nullptr;
    int shownColumns = 0;
    bool guessed = false;
    std::optional<std::pair<int, int>> chosen;
};
