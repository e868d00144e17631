#pragma once
// A list model of rows given as maps from role names to values, for the pages whose rows are
// worked out in one pass: new rows with the same identities in the same order only change their
// data, so the view keeps its delegates (and an open menu) while a row's texts change.
#include <vector>

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace corvane {

class VariantRowModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // `roles` are the keys every row carries; `idRole` is the one naming a row.
    VariantRowModel(QList<QByteArray> roles, QByteArray idRole, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(rows_.size()); }
    const std::vector<QVariantMap>& rows() const { return rows_; }
    // The row's value under `role`; an empty value outside the list.
    QVariant value(int row, const QByteArray& role) const;

Q_SIGNALS:
    void countChanged();

protected:
    void setRows(std::vector<QVariantMap> rows);

private:
    QList<QByteArray> roles_;
    QByteArray idRole_;
    std::vector<QVariantMap> rows_;
};

}  // namespace corvane
