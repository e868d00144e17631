/*
 * Serves the store's message list to a view as rows of text and flags. The model keeps only the
 * row count taken at the last rebuild(); texts and marks are read from the store at each data()
 * call. So a change in the list needs rebuild(), while a change of the selection needs only
 * selectionChanged().
 */
#include "Kit/qt/MessageListModel.h"

#include "Kit/core/DisplayLine.h"
#include "Kit/qt/ListDateText.h"

#include <QLocale>

#include "MailStore/core/MailStore.h"
#include "Support/ShortTime.h"

namespace corvane {

MessageListModel::MessageListModel(MailStore& store, QObject* parent) : QAbstractListModel(parent), store_(store) {
    rebuild();
}

int MessageListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

QHash<int, QByteArray> MessageListModel::roleNames() const {
    return {{senderRole, "sender"},     {subjectRole, "subject"},   {dateRole, "dateText"}, {unreadRole, "unread"},
            {selectedRole, "selected"}, {messageIDRole, "messageID"}, {snippetRole, "snippet"}};
}

QString MessageListModel::subjectText(const std::string& subject) {
    return subject.empty() ? QStringLiteral("(no subject)") : QString::fromStdString(DisplayLine::of(subject));
}

QString MessageListModel::dateText(const MessageSummary& message, const QDateTime& now) {
    return ListDateText::text(message.date, now);
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
    const auto& messages = store_.messages();
    // The row is checked against the store's present list, not against count_, since the list may
    // have grown shorter since the last rebuild().
    if (!index.isValid() || index.row() >= static_cast<int>(messages.size())) return {};
    const auto& message = messages[static_cast<std::size_t>(index.row())];
    switch (role) {
    case senderRole: return QString::fromStdString(message.senderName());
    case subjectRole: return subjectText(message.subject);
    case dateRole: return dateText(message, QDateTime::currentDateTime());
    case unreadRole: return !message.isSeen();
    case selectedRole: return store_.selectedMessageID() == message.id();
    case messageIDRole: return QString::fromStdString(message.id());
    case snippetRole: return QString::fromStdString(message.snippet);
    default: return {};
    }
}

void MessageListModel::rebuild() {
    beginResetModel();
    // The count changes between the two reset calls, so views drop their old indexes before they
    // ask for the new size.
    count_ = static_cast<int>(store_.messages().size());
    endResetModel();
}

void MessageListModel::selectionChanged() {
    // With no rows, count_ - 1 would be -1 and name no row. Unread is sent along with selected, so
    // that both marks are read again.
    if (count_ > 0) Q_EMIT dataChanged(index(0), index(count_ - 1), {selectedRole, unreadRole});
}

std::string MessageListModel::messageID(int row) const {
    const auto& messages = store_.messages();
    if (row < 0 || row >= static_cast<int>(messages.size())) return {};
    return messages[static_cast<std::size_t>(row)].id();
}

}  // namespace corvane
