/*
 * Holds the rows a subclass hands to setRows() and serves them to the view by role name. Setting a
 * store attaches a watch that calls the subclass's refresh() on each change of the chosen groups;
 * refresh() is also called once straight away, so rows are there before the first change.
 */
#include "MainWindow/qt/VariantRowModel.h"

#include <algorithm>

#include "Kit/qt/StoreObject.h"
#include "MainWindow/qt/StoreWatch.h"

namespace corvane {

VariantRowModel::VariantRowModel(QList<QByteArray> roles, QByteArray idRole, std::vector<StoreGroup> groups,
                                 QObject* parent)
    : QAbstractListModel(parent),
      roles_(std::move(roles)),
      idRole_(std::move(idRole)),
      groups_(std::move(groups)) {}

VariantRowModel::~VariantRowModel() = default;

QObject* VariantRowModel::store() const { return object_.data(); }

void VariantRowModel::setStore(QObject* store) {
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == object_.data()) return;
    // The old watch goes first, since its destructor disconnects from the store it was made for.
    watch_.reset();
    object_ = object;
    store_ = object ? &object->store() : nullptr;
    if (store_) watch_ = std::make_unique<StoreWatch>(*store_, groups_, [this] { refresh(); });
    refresh();
    Q_EMIT storeChanged();
}

int VariantRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant VariantRowModel::data(const QModelIndex& index, int role) const {
    // A role's number is its place in roles_ counted from Qt::UserRole, as in roleNames(): the
    // third is Qt::UserRole + 2. Built-in roles lie below that, come out negative and get an empty
    // value.
    const int at = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= count() || at < 0 || at >= roles_.size()) return {};
    return rows_[static_cast<std::size_t>(index.row())].value(QString::fromLatin1(roles_[at]));
}

QHash<int, QByteArray> VariantRowModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + i, roles_[i]);
    return names;
}

QVariant VariantRowModel::value(int row, const QByteArray& role) const {
    if (row < 0 || row >= count()) return {};
    return rows_[static_cast<std::size_t>(row)].value(QString::fromLatin1(role));
}

void VariantRowModel::setRows(std::vector<QVariantMap> rows) {
    const QString id = QString::fromLatin1(idRole_);
    // The four-iterator form also compares lengths, so an added or removed row counts as a
    // difference, as does a changed order: ids a, b against b, a reset the model.
    const bool sameRows =
        std::equal(rows.begin(), rows.end(), rows_.begin(), rows_.end(),
                   [&](const QVariantMap& a, const QVariantMap& b) { return a.value(id) == b.value(id); });
    if (!sameRows) {
        const int before = count();
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        // Sent after the reset has ended, so that listeners read the new count.
        if (before != count()) Q_EMIT countChanged();
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Equal rows send no signal; the view updates just the rows whose values differ.
        if (rows[i] == rows_[i]) continue;
        rows_[i] = std::move(rows[i]);
        const auto at = index(static_cast<int>(i));
        Q_EMIT dataChanged(at, at);
    }
}

}  // namespace corvane
