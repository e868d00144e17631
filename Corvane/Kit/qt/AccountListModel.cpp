/*
 * Shows the store's accounts as a flat list and keeps no copy: rowCount() and data() read the
 * store at each call. A change in the store therefore reaches the views only through rebuild().
 */
#include "Kit/qt/AccountListModel.h"

#include "MailStore/core/MailStore.h"

namespace corvane {

AccountListModel::AccountListModel(MailStore& store, QObject* parent) : QAbstractListModel(parent), store_(store) {}

int AccountListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is an account, and accounts have no children.
    return parent.isValid() ? 0 : static_cast<int>(store_.accounts().size());
}

QHash<int, QByteArray> AccountListModel::roleNames() const {
    return {{emailRole, "email"}, {nameRole, "name"}, {colorIndexRole, "colorIndex"}, {unreadRole, "unread"},
            {accountIDRole, "accountID"}};
}

QVariant AccountListModel::data(const QModelIndex& index, int role) const {
    const auto& accounts = store_.accounts();
    if (!index.isValid() || index.row() >= static_cast<int>(accounts.size())) return {};
    const auto& account = accounts[static_cast<std::size_t>(index.row())];
    switch (role) {
    case emailRole: return QString::fromStdString(account.email);
    case nameRole: return QString::fromStdString(account.name.empty() ? account.email : account.name);
    case colorIndexRole: return store_.colorIndex(account.id);
    case unreadRole: {
        // Only the inbox counts: 3 unread there and 5 in another mailbox give 3. Without a mailbox
        // list, or an inbox in it, the count stays 0.
        qint64 unread = 0;
        if (auto found = store_.mailboxes().find(account.id); found != store_.mailboxes().end()) {
            const auto inbox = store_.inboxPath(account.id);
            for (const auto& mailbox : found->second) {
                if (mailbox.path == inbox) unread = mailbox.unreadCount;
            }
        }
        return unread;
    }
    case accountIDRole: return QString::fromStdString(account.id.string());
    default: return {};
    }
}

void AccountListModel::rebuild() {
    // Nothing needs refilling between the two calls; the reset alone makes views read everything
    // again.
    beginResetModel();
    endResetModel();
}

}  // namespace corvane
