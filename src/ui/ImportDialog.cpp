/*
 * Shows an ImportJob's work: the first rows as they arrive, its progress, and the choice of
 * columns, leave-out rules and order. The job's finished signal drives Ended. After reading it
 * enables インポート; after building it accepts; after a cancel, a failure or a file with nothing
 * usable it rejects. ImportClicked records the chosen columns, locks the controls and starts the
 * build. The constructor catches up with whatever the job did before the dialog connected to it,
 * and reject cancels the job.
 */
#include "ui/ImportDialog.h"

#include "store/ImportJob.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Example: with names {"en", ""}, column 0 shows "en", while column 1, and any column past the
// names, shows its number from 1, such as "列2".
QString ColumnName(const QStringList& names, int column)
{
    return column < names.size() && !names[column].isEmpty()
               ? names[column]
               : QStringLiteral("列%1").arg(column + 1);
}

// A field as the preview shows it: one cut at the limit says so.
QString Shown(const QString& field)
{
    // A field longer than MaxImportField keeps that many characters plus "…".
    return field.size() > MaxImportField ? field.left(MaxImportField) + QStringLiteral("…") : field;
}

} // namespace

// Only a reference to the job is kept, so the job must outlive the dialog.
ImportDialog::ImportDialog(ImportJob& importJob, QWidget* parent) : QDialog(parent), job(importJob)
{
    setWindowTitle(QStringLiteral("インポート"));
    auto* column = new QVBoxLayout(this);
    heading = new QLabel(
        QStringLiteral("「%1」を読み込んでいます…").arg(QFileInfo(job.Path()).fileName()), this);
    column->addWidget(heading);
    preview = new QTableWidget(this);
    preview->setObjectName(QStringLiteral("importPreview"));
    preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview->horizontalHeader()->setDefaultSectionSize(160);
    column->addWidget(preview, 1);
    hidden = new QLabel(this);
    hidden->setObjectName(QStringLiteral("importHiddenColumns"));
    hidden->setWordWrap(true);
    hidden->hide();
    column->addWidget(hidden);
    auto* form = new QFormLayout;
    englishBox = new QComboBox(this);
    japaneseBox = new QComboBox(this);
    form->addRow(QStringLiteral("英語の列："), englishBox);
    form->addRow(QStringLiteral("日本語の列："), japaneseBox);
    auto* leaveOutRow = new QHBoxLayout;
    leaveOut = new QCheckBox(QStringLiteral("重複する組と"), this);
    leaveOut->setObjectName(QStringLiteral("importLeaveOut"));
    minWords = new QSpinBox(this);
    minWords->setObjectName(QStringLiteral("importMinWords"));
    minWords->setRange(1, 5);
    minWords->setValue(3);
    leaveOutRow->addWidget(leaveOut);
    leaveOutRow->addWidget(minWords);
    leaveOutRow->addWidget(new QLabel(QStringLiteral("語未満の文を除く"), this));
    leaveOutRow->addStretch();
    form->addRow(QStringLiteral("除く行："), leaveOutRow);
    auto* orderRow = new QHBoxLayout;
    auto* fileOrder = new QRadioButton(QStringLiteral("ファイルの順"), this);
    fileOrder->setChecked(true);
    easiestFirst = new QRadioButton(QStringLiteral("やさしい順（まれな語のない文から）"), this);
    easiestFirst->setObjectName(QStringLiteral("importEasiestFirst"));
    orderRow->addWidget(fileOrder);
    orderRow->addWidget(easiestFirst);
    orderRow->addStretch();
    form->addRow(QStringLiteral("並べ方："), orderRow);
    column->addLayout(form);
    leftOut = new QLabel(this);
    leftOut->setObjectName(QStringLiteral("importLeftOut"));
    column->addWidget(leftOut);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("importProgress"));
    progress->setRange(0, 1000);
    progress->setTextVisible(false);
    column->addWidget(progress);
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("importStatus"));
    status->setWordWrap(true);
    column->addWidget(status);
    auto* buttons = new QDialogButtonBox(this);
    importButton = buttons->addButton(QStringLiteral("インポート"), QDialogButtonBox::AcceptRole);
    // This stays off until ShowRead, once the whole file has been read.
    importButton->setEnabled(false);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    // Accepting only starts ImportClicked; the dialog accepts itself only when Ended sees the
    // build finished.
    connect(buttons, &QDialogButtonBox::accepted, this, &ImportDialog::ImportClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &ImportDialog::reject);
    column->addWidget(buttons);
    resize(640, 480);

    // A column the learner chose is kept when better guesses come.
    for (QComboBox* box : {englishBox, japaneseBox}) {
        // activated fires only on the learner's own choice, not on setCurrentIndex, so guessed
        // marks a real choice. currentIndexChanged fires for guesses too, so the left-out counts
        // follow either kind of change.
        connect(box, &QComboBox::activated, this, [this] { guessed = true; });
        connect(box, &QComboBox::currentIndexChanged, this, &ImportDialog::ShowLeftOut);
    }
    connect(leaveOut, &QCheckBox::toggled, this, &ImportDialog::ShowLeftOut);
    connect(minWords, &QSpinBox::valueChanged, this, &ImportDialog::ShowLeftOut);
    connect(&job, &ImportJob::previewed, this, &ImportDialog::ShowFirstRows);
    connect(&job, &ImportJob::progressed, progress, &QProgressBar::setValue);
    connect(&job, &ImportJob::finished, this, &ImportDialog::Ended);
    // What the job did before the dialog listened. An end that closes the
    // dialog waits for its event loop: closed before it runs, it would open.
    ShowFirstRows();
    progress->setValue(job.Permille());
    // The same test as in Ended's Read case: a file already read with usable rows goes straight to
    // the import-ready state.
    if (job.State() == ImportJob::Phase::Read && job.Rows() > 0 && job.Columns() >= 2) {
        progress->setValue(1000);
        ShowRead();
    } else if (job.State() != ImportJob::Phase::Reading) {
        QMetaObject::invokeMethod(this, &ImportDialog::Ended, Qt::QueuedConnection);
    }
}

void ImportDialog::ShowFirstRows()
{
    const ImportJob::Preview first = job.FirstRows();
    // Rows are capped at PreviewRows. Columns are the width of the widest row, capped at
    // MaxImportColumns.
    const int rows = std::min<int>(int(first.rows.size()), PreviewRows);
    int columns = 0;
    for (int r = 0; r < rows; ++r)
        columns = std::max(columns, int(first.rows[r].size()));
    for (const QStringList& row : first.rows)
        columns = std::max(columns, int(row.size()));
    columns = std::min(columns, MaxImportColumns);
    preview->clear();
    preview->setRowCount(rows);
    preview->setColumnCount(columns);
    QStringList headers;
    for (int c = 0; c < columns; ++c)
        headers << ColumnName(first.names, c);
    preview->setHorizontalHeaderLabels(headers);
    // A few columns share the width; more keep a width that shows a sentence's
    // start, and scroll.
    preview->horizontalHeader()->setSectionResizeMode(columns <= 4 ? QHeaderView::Stretch
                                                                   : QHeaderView::Interactive);
    for (int r = 0; r < rows; ++r) {
        const QStringList& row = first.rows[r];
        for (int c = 0; c < std::min<int>(int(row.size()), columns); ++c)
            preview->setItem(r, c, new QTableWidgetItem(Shown(row[c])));
    }
    // The boxes are rebuilt only when the number of columns changes, keeping each selection
    // clamped to the new count. For example, index 4 with 3 columns becomes 2, and with no columns
    // the index is -1, which means no selection.
    if (columns != shownColumns) {
        const int english = englishBox->currentIndex();
        const int japanese = japaneseBox->currentIndex();
        englishBox->clear();
        japaneseBox->clear();
        englishBox->addItems(headers);
        japaneseBox->addItems(headers);
        englishBox->setCurrentIndex(std::min(english, columns - 1));
        japaneseBox->setCurrentIndex(std::min(japanese, columns - 1));
        shownColumns = columns;
    }
    // The guess holds until the learner chooses; a better one (from more
    // rows) replaces an earlier guess.
    if (!guessed && columns > 0) {
        // An unknown English column falls back to column 0. An unknown Japanese column falls back
        // to column 1, or to column 0 when the file has only one column.
        englishBox->setCurrentIndex(std::max(first.english, 0));
        japaneseBox->setCurrentIndex(first.japanese >= 0 ? first.japanese
                                                         : std::min(1, columns - 1));
    }
}

void ImportDialog::ShowLeftOut()
{
    const int english = englishBox->currentIndex();
    const int japanese = japaneseBox->currentIndex();
    // Counts are shown only while leaving out is on and both columns are chosen.
    if (!leaveOut->isChecked() || english < 0 || japanese < 0) {
        leftOut->clear();
        return;
    }
    const ImportJob::Preview first = job.FirstRows();
    std::vector<std::pair<QString, QString>> rows;
    for (const QStringList& row : first.rows)
        rows.push_back({row.value(english), row.value(japanese)});
    const int seen = static_cast<int>(rows.size());
    // The same options as Build, but always with leaving out on and in file order; the counts
    // cover only the preview rows, which the text says.
    const LeftOut out = ShapeRows(rows, {true, minWords->value(), false});
    leftOut->setText(QStringLiteral("最初の%1行では、重複する組%2行と%3語未満の文%4行を除きます。")
                         .arg(seen)
                         .arg(out.duplicates)
                         .arg(minWords->value())
                         .arg(out.tooShort));
}

void ImportDialog::ShowRead()
{
    const qint64 rows = job.Rows();
    const int columns = job.Columns();
    heading->setText(
        QStringLiteral("最初の%1行（全%2行）").arg(std::min<qint64>(rows, PreviewRows)).arg(rows));
    // Example: with 12 columns and a limit of 10, the text names columns 11 to 12, counts 2 of
    // them, and says only the first 10 can be chosen.
    if (columns > MaxImportColumns) {
        hidden->setText(QStringLiteral("列%1〜列%2（%3列）は表示していません。"
                                       "選べるのは最初の%4列です。")
                            .arg(MaxImportColumns + 1)
                            .arg(columns)
                            .arg(columns - MaxImportColumns)
                            .arg(MaxImportColumns));
        hidden->show();
    }
    if (const QList<qint64> unclosed = job.UnclosedQuotes(); !unclosed.isEmpty())
        status->setText(Messages::UnclosedQuotes(unclosed));
    importButton->setEnabled(true);
    importButton->setDefault(true);
}

void ImportDialog::ImportClicked()
{
    // Ignored while reading or building, so a second click can't start a second build.
    if (job.State() != ImportJob::Phase::Read)
        return;
    const int english = englishBox->currentIndex();
    const int japanese = japaneseBox->currentIndex();
    // If the columns are equal, the build is refused here and the dialog stays open for another
    // choice.
    if (english == japanese) {
        status->setText(QStringLiteral("英語と日本語に同じ列は選べません。"));
        return;
    }
    // Set before the build starts so that, once accepted, the caller can read the columns.
    chosen = std::pair{english, japanese};
    importButton->setEnabled(false);
    englishBox->setEnabled(false);
    japaneseBox->setEnabled(false);
    progress->setValue(0);
    heading->setText(QStringLiteral("問題ファイルを作っています…"));
    leaveOut->setEnabled(false);
    minWords->setEnabled(false);
    // The file-order button is not a member, so both order choices are found among the children.
    for (QRadioButton* choice : findChildren<QRadioButton*>())
        choice->setEnabled(false);
    job.Build(english, japanese,
              {leaveOut->isChecked(), leaveOut->isChecked() ? minWords->value() : 0,
               easiestFirst->isChecked()});
}

void ImportDialog::Ended()
{
    // Called both by the job's finished signal and by the constructor's queued call; a job still
    // reading or building ends nothing.
    switch (job.State()) {
    case ImportJob::Phase::Reading:
    case ImportJob::Phase::Building:
        return;
    case ImportJob::Phase::Read:
        progress->setValue(1000);
        // Nothing a question file could be made of: the window says so.
        if (job.Rows() == 0 || job.Columns() < 2)
            return QDialog::reject();
        return ShowRead();
    case ImportJob::Phase::Built:
        return accept();
    case ImportJob::Phase::Cancelled:
    case ImportJob::Phase::Failed:
        // This clears the columns, so the caller sees that no choice was made.
        chosen.reset();
        return QDialog::reject();
    }
}

void ImportDialog::reject()
{
    // A user's cancel stops the job's reading or building and clears any chosen columns.
    job.Cancel();
    chosen.reset();
    QDialog::reject();
}
