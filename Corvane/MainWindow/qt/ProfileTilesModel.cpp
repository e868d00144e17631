/*
 * Serves a list of string-keyed maps to QML, with one role per name in keys(), and on new tiles
 * either updates the changed rows or resets the model.
 */
#include "MainWindow/qt/ProfileTilesModel.h"

#include <algorithm>

namespace corvane {

const QList<QByteArray>& ProfileTilesModel::keys() {
    static const QList<QByteArray> names{"profileID", "isNewProfile", "title",      "symbol", "monogram",  "count",
                                         "selected",  "mark",         "colorIndex", "help",   "accessibleActions"};
    return names;
}

int ProfileTilesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(tiles_.size()); }

QVariant ProfileTilesModel::data(const QModelIndex& index, int role) const {
    const int key = role - Qt::UserRole - 1;
    // Role numbers start one above Qt::UserRole in the order of keys(), as in roleNames(); a role
    // outside that range gives an empty value.
    if (!index.isValid() || index.row() >= rowCount() || key < 0 || key >= keys().size()) return {};
    return tiles_[index.row()].value(QString::fromLatin1(keys()[key]));
}

QHash<int, QByteArray> ProfileTilesModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < keys().size(); ++i) names.insert(Qt::UserRole + 1 + i, keys()[i]);
    return names;
}

void ProfileTilesModel::setTiles(const QList<QVariantMap>& tiles) {
    const auto sameTile = [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(QStringLiteral("profileID")) == b.value(QStringLiteral("profileID")) &&
               a.value(QStringLiteral("isNewProfile")) == b.value(QStringLiteral("isNewProfile"));
    };
    // The comparison covers length as well as identity and order, so past this block both lists
    // have the same size and can be walked by one index.
    if (!std::ranges::equal(tiles, tiles_, sameTile)) {
        beginResetModel();
        tiles_ = tiles;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        if (tiles[i] == tiles_[i]) continue;
        tiles_[i] = tiles[i];
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

}  // namespace corvane
