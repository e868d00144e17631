#pragma once
// The sidebar's profile tiles as a list for QML: All, each profile, or New Profile. New tiles of
// the same profiles in the same order change in place, so a tile keeps its item (its open menu,
// a drag under way) while its count or mark changes; other changes build the row again.
#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>

namespace corvane {

class ProfileTilesModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The roles are the keys of the tiles' maps.
    static const QList<QByteArray>& keys();

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Each tile a map of `keys()`; "profileID" and "isNewProfile" tell the tiles apart.
    void setTiles(const QList<QVariantMap>& tiles);

private:
    QList<QVariantMap> tiles_;
};

}  // namespace corvane
