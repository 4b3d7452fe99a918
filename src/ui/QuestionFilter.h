#pragma once

#include <QSortFilterProxyModel>
#include <QString>

// Filters the rows by a text in the Japanese or English and by state.
class QuestionFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetText(const QString& text);
    // A QuestionState, or -1 for every state.
    void SetState(int state);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    QString text;
    int state = -1;
};
