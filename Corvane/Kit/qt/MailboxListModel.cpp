/*
 * Flattens the store's accounts and mailboxes into one list: the unified inbox, then each
 * account's heading followed by its mailboxes. rows_ is a snapshot taken by rebuild(), while
 * data() asks the store for the selection at the moment of reading. New accounts, mailboxes or
 * unread counts therefore need rebuild(), and a new selection only selectionChanged().
 */
#include "Kit/qt/MailboxListModel.h"

#include "MailStore/core/MailStore.h"

namespace corvane {

MailboxListModel::MailboxListModel(MailStore& store, QObject* parent) : QAbstractListModel(parent), store_(store) {
    rebuild();
}

int MailboxListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QHash<int, QByteArray> MailboxListModel::roleNames() const {
    return {{titleRole, "title"},   {unreadRole, "unread"},     {depthRole, "depth"},
            {kindRole, "kind"},     {selectedRole, "selected"}, {selectableRole, "selectable"},
            {unreadTextRole, "unreadText"}, {dimmedRole, "dimmed"}};
}

QVariant MailboxListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const auto& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case titleRole: return row.title;
    case unreadRole: return row.unread;
    case depthRole: return row.depth;
    case kindRole: return row.kind;
    // A heading has no ref and so never counts as selected, whatever the store answers.
    case selectedRole: return row.ref.has_value() && store_.selectedMailbox() == row.ref;
    case selectableRole: return row.selectable;
    case unreadTextRole: return row.unread > 0 ? QString::number(row.unread) : QString();
    // Headings can't be selected either, but having no ref they aren't dimmed.
    case dimmedRole: return row.ref.has_value() && !row.selectable;
    default: return {};
    }
}

void MailboxListModel::rebuild() {
    beginResetModel();
    rows_.clear();
    if (!store_.accounts().empty()) {
        rows_.push_back({QString::fromStdString(store_.unifiedInboxTitle()), store_.totalUnread(), 0, QStringLiteral("unified"),
                         MailboxRef::allInboxes(), true});
    }
    for (const auto& account : store_.accounts()) {
        rows_.push_back({QString::fromStdString(account.email), 0, 0, QStringLiteral("account"), std::nullopt, false});
        const auto found = store_.mailboxes().find(account.id);
        // An account with no mailbox entry in the store keeps its heading alone.
        if (found == store_.mailboxes().end()) continue;
        for (const auto& mailbox : Mailbox::sorted(found->second)) {
            // One level deeper than the mailbox's own depth, so a top-level mailbox of depth 0
            // sits at 1 under its heading.
            rows_.push_back({QString::fromStdString(mailbox.displayName()), mailbox.unreadCount,
                             static_cast<int>(mailbox.depth()) + 1, QStringLiteral("mailbox"),
                             MailboxRef{account.id, mailbox.path}, mailbox.isSelectable()});
        }
    }
    endResetModel();
}

void MailboxListModel::selectionChanged() {
    // An empty list has no last row to name, so nothing is emitted.
    if (!rows_.empty()) Q_EMIT dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1), {selectedRole});
}

}  // namespace corvane
