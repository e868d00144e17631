/*
 * Turns the reader's current thread into list rows and tells the view how much of them has
 * changed. Each changed signal of the reader runs refresh(), which builds the bubbles anew and
 * then either updates the rows in place or resets the model. bubbles_ and rings_ are replaced
 * together and share the row as index. Without a store, or in a layout other than bubbles, the
 * list is empty.
 */
#include "Reading/qt/ConversationBubblesModel.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "Reading/core/ReaderRenderer.h"
#include "Reading/qt/ReaderModel.h"
#include "Support/ShortTime.h"

namespace corvane {

namespace {

QDateTime bubbleDateTime(Date date) {
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

}  // namespace

ConversationBubblesModel::ConversationBubblesModel(QObject* parent) : QAbstractListModel(parent) {}

QObject* ConversationBubblesModel::reader() const { return reader_; }

void ConversationBubblesModel::setReader(QObject* reader) {
    // A reader of another type casts to null and counts as none. The old connection is cut before
    // a new one is made, so a former reader can't cause a refresh.
    auto* model = qobject_cast<ReaderModel*>(reader);
    if (model == reader_) return;
    QObject::disconnect(connection_);
    reader_ = model;
    if (reader_) connection_ = connect(reader_, &ReaderModel::changed, this, &ConversationBubblesModel::refresh);
    Q_EMIT readerChanged();
    refresh();
}

void ConversationBubblesModel::refresh() {
    auto* store = reader_ ? qobject_cast<StoreObject*>(reader_->store()) : nullptr;
    std::vector<ConversationBubbles::Bubble> bubbles;
    std::vector<int> rings;
    if (store && reader_->threadLayout() == QLatin1String("bubbles")) {
        auto& mail = store->store();
        const auto& thread = reader_->messages();
        bubbles = ConversationBubbles::make(thread, ConversationBubbles::ownAddresses(mail.accounts()),
                                            ReaderModel::renderer());
        for (const auto& message : thread) {
            const auto account = mail.account(message.summary);
            // One ring per message, read later by bubble row, so make() has to give one bubble for
            // each message in the same order; -1 stands for a message whose account isn't found.
            rings.push_back(account ? mail.colorIndex(account->id) : -1);
        }
    }
    // Growing from A, B to A, B, C keeps the first id and isn't another conversation; X, Y after
    // A, B is, and so is a first fill. The emptiness test comes first, so front() is never called
    // on an empty list.
    const bool another = bubbles.empty() != bubbles_.empty() ||
                         (!bubbles.empty() && bubbles.front().id != bubbles_.front().id);
    const bool sameRows = bubbles.size() == bubbles_.size() &&
                          std::equal(bubbles.begin(), bubbles.end(), bubbles_.begin(),
                                     [](const auto& a, const auto& b) { return a.id == b.id; });
    // With the same ids in the same order the rows stay and only their contents are announced, so
    // the view isn't reset on such a redraw.
    if (sameRows) {
        bubbles_ = std::move(bubbles);
        rings_ = std::move(rings);
        if (!bubbles_.empty()) Q_EMIT dataChanged(index(0), index(int(bubbles_.size()) - 1));
        return;
    }
    beginResetModel();
    bubbles_ = std::move(bubbles);
    rings_ = std::move(rings);
    endResetModel();
    Q_EMIT countChanged();
    if (another && !bubbles_.empty()) Q_EMIT opened();
}

int ConversationBubblesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(bubbles_.size());
}

QString ConversationBubblesModel::dayText(Date date, const QLocale& locale) {
    // The locale's long date without its year (and the separator before it).
    auto format = locale.dateFormat(QLocale::LongFormat);
    // In "dddd, MMMM d, yyyy" this takes out ", yyyy"; in "yyyy. MMMM d." it takes "yyyy." and
    // trimmed() drops the space left in front.
    format.remove(QRegularExpression(QStringLiteral("[,.\\s]*y+[.]?")));
    return locale.toString(bubbleDateTime(date).date(), format.trimmed());
}

QVariant ConversationBubblesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(bubbles_.size())) return {};
    const auto& bubble = bubbles_[std::size_t(index.row())];
    switch (role) {
    case idRole: return QString::fromStdString(bubble.id);
    case senderRole: return QString::fromStdString(bubble.sender);
    case mineRole: return bubble.isMine;
    case dayRole: return bubble.startsDay ? dayText(bubble.date, QLocale()) : QString();
    case textRole: return bubble.text.empty() ? QStringLiteral(" ") : QString::fromStdString(bubble.text);
    case chipsRole: {
        QStringList chips;
        for (const auto& chip : bubble.chips) chips << QString::fromStdString(chip);
        return chips;
    }
    case timeRole: return QString::fromStdString(shortTime(bubble.date));
    case colorIndexRole: return rings_[std::size_t(index.row())];
    default: return {};
    }
}

QHash<int, QByteArray> ConversationBubblesModel::roleNames() const {
    return {{idRole, "messageId"}, {senderRole, "sender"}, {mineRole, "mine"},   {dayRole, "dayText"},
            {textRole, "bubbleText"}, {chipsRole, "chips"}, {timeRole, "timeText"}, {colorIndexRole, "colorIndex"}};
}

}  // namespace corvane
