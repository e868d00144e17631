#pragma once
// The accounts in the store's order: address, display name, colour slot and unread count.
#include <QAbstractListModel>

namespace corvane {

class MailStore;

class AccountListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { emailRole = Qt::UserRole + 1, nameRole, colorIndexRole, unreadRole, accountIDRole };

    explicit AccountListModel(MailStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void rebuild();

private:
    MailStore& store_;
};

}  // namespace corvane
