#pragma once
// A list model of rows given as maps from role names to values, for the pages whose rows are
// worked out from the store in one pass: it follows the store it is given (QML sets `store`) and
// rebuilds on the changes of the groups it watches. New rows with the same identities in the same
// order only change their data, so the view keeps its delegates (and an open menu) while a row's
// texts change.
#include <cstdint>
#include <memory>
#include <vector>

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace corvane {

class MailStore;
class StoreObject;
class StoreWatch;
enum class StoreGroup : std::uint8_t;

class VariantRowModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
public:
    // `roles` are the keys every row carries; `idRole` is the one naming a row; `groups` are the
    // store's changes that rebuild the rows.
    VariantRowModel(QList<QByteArray> roles, QByteArray idRole, std::vector<StoreGroup> groups,
                    QObject* parent = nullptr);
    ~VariantRowModel() override;

    QObject* store() const;
    void setStore(QObject* store);
    // Works the rows out again from the store (none without one).
    virtual void refresh() = 0;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(rows_.size()); }
    const std::vector<QVariantMap>& rows() const { return rows_; }
    // The row's value under `role`; an empty value outside the list.
    QVariant value(int row, const QByteArray& role) const;

Q_SIGNALS:
    void countChanged();
    void storeChanged();

protected:
    void setRows(std::vector<QVariantMap> rows);
    // The store the rows come from; null before QML sets one.
    MailStore* mailStore() const { return store_; }

private:
    QList<QByteArray> roles_;
    QByteArray idRole_;
    std::vector<StoreGroup> groups_;
    QPointer<StoreObject> object_;
    MailStore* store_ = nullptr;
    std::unique_ptr<StoreWatch> watch_;
    std::vector<QVariantMap> rows_;
};

}  // namespace corvane
