#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class QuestionTableModel;

// Filters the rows by a text in the Japanese or English and by state.
class QuestionFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setSourceModel(QAbstractItemModel* model) override;
    void SetText(const QString& text);
    // A QuestionState, or -1 for every state.
    void SetState(int state);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    // By the records themselves: sorting a file at the line limit asks half
    // a million times, too many to make a QVariant each.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const QuestionTableModel* table = nullptr; // the source, when it is one
    QString text;
    int state = -1;
};
