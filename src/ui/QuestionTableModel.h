#pragma once

#include "quiz/Module1.h"

#include <QAbstractTableModel>

// The program's own question table as a table of rows: line, Japanese, English,
// 正解数, 誤答数; no copy is made.
class QuestionTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        LineColumn,
        JapaneseColumn,
        EnglishColumn,
        CorrectColumn,
        WrongColumn,
        ColumnCount
    };
    static constexpr int StateRole = Qt::UserRole;

    explicit QuestionTableModel(const Module1& state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Without asking rowCount and columnCount again: a sort asks for an
    // index at every comparison.
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Whether row a comes before row b by column, as its values compare.
    bool Less(int a, int b, int column) const;

    // The table was loaded, mixed or cleared.
    void Reset();
    // Record index (from 1) changed its counters.
    void RecordChanged(int index);

private:
    int CountRows() const;

    const Module1& m;
    int rows = 0; // as the table held at the last reset
};
