#pragma once
// The rows a keyboard palette shows, as a list model whose rows stay in place: a new ranking
// changes the rows that differ and adds or drops rows at the end, so the view keeps its row items
// and only rebinds them on a keystroke instead of building every row again. Each row is one map,
// under the role "rowData".
#include <QAbstractListModel>
#include <QVariantList>
#include <QVariantMap>

namespace corvane {

class PaletteRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(const QVariantList& rows);
    const QVariantList& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QVariantList rows_;
};

}  // namespace corvane
