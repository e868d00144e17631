#include "MainWindow/qt/PaletteRowsModel.h"

#include <algorithm>

namespace corvane {

namespace {
constexpr int kRowDataRole = Qt::UserRole + 1;
}  // namespace

void PaletteRowsModel::setRows(const QVariantList& rows) {
    const auto before = rows_.size();
    const auto after = rows.size();
    if (after < before) {
        beginRemoveRows({}, int(after), int(before - 1));
        rows_.erase(rows_.begin() + after, rows_.end());
        endRemoveRows();
    }
    for (qsizetype i = 0; i < std::min(before, after); ++i) {
        if (rows_[i] == rows[i]) continue;
        rows_[i] = rows[i];
        Q_EMIT dataChanged(index(int(i)), index(int(i)), {kRowDataRole});
    }
    if (after > before) {
        beginInsertRows({}, int(before), int(after - 1));
        for (qsizetype i = before; i < after; ++i) rows_.append(rows[i]);
        endInsertRows();
    }
}

int PaletteRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant PaletteRowsModel::data(const QModelIndex& index, int role) const {
    if (role != kRowDataRole || !index.isValid() || index.row() >= rows_.size()) return {};
    return rows_[index.row()];
}

QHash<int, QByteArray> PaletteRowsModel::roleNames() const { return {{kRowDataRole, "rowData"}}; }

}  // namespace corvane
