/*
 * Keeps a list of message ids in step with the reader's conversation and answers a view's role
 * queries from the reader's own messages. Each change of the reader runs refresh(), which compares
 * the new ids with the held ones and then resets the list, appends rows or only announces changed
 * data. data() looks up the message by row at call time, so the ids decide how many rows exist
 * while the reader supplies their content. Which messages are expanded lives in state shared
 * beyond this model; a copy is held here to notice when it changes.
 */
#include "Reading/qt/NativeThreadModel.h"

#include <QDateTime>
#include <QLocale>

#include "Kit/qt/StoreObject.h"
#include "MIME/AttachmentSafety.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/MailStore.h"
#include "Reading/core/ReaderRenderer.h"
#include "Reading/core/ReaderThreadState.h"
#include "Reading/qt/ReaderDateText.h"
#include "Reading/qt/ReaderModel.h"

namespace corvane {

namespace {

QString rowText(const std::string& text) { return QString::fromStdString(text); }

QString bodyName(NativeThreadRows::Body body) {
    switch (body) {
    case NativeThreadRows::Body::error: return QStringLiteral("error");
    case NativeThreadRows::Body::loading: return QStringLiteral("loading");
    case NativeThreadRows::Body::formatted: return QStringLiteral("formatted");
    case NativeThreadRows::Body::stripped: return QStringLiteral("stripped");
    case NativeThreadRows::Body::plain: return QStringLiteral("plain");
    }
    return {};
}

}  // namespace

NativeThreadModel::NativeThreadModel(QObject* parent) : QAbstractListModel(parent) {}

QObject* NativeThreadModel::reader() const { return reader_; }

// An object that is not a ReaderModel casts to null and so detaches the model; the refresh at the
// end then empties the rows. The old connection is dropped first, so one reader at most drives
// refresh().
void NativeThreadModel::setReader(QObject* reader) {
    auto* model = qobject_cast<ReaderModel*>(reader);
    if (model == reader_) return;
    QObject::disconnect(connection_);
    reader_ = model;
    if (reader_) connection_ = connect(reader_, &ReaderModel::changed, this, &NativeThreadModel::refresh);
    Q_EMIT readerChanged();
    refresh();
}

void NativeThreadModel::refresh() {
    // Without a reader, or in another layout than "rows", the id list stays empty and the
    // comparison below clears whatever was shown.
    const bool shown = reader_ && reader_->threadLayout() == QLatin1String("rows");
    std::vector<std::string> ids;
    if (shown)
        for (const auto& message : reader_->messages()) ids.push_back(message.id());
    // The first message's id stands for the whole conversation: messages added at the end leave it
    // unchanged.
    const auto threadID = ids.empty() ? std::string() : ids.front();
    const auto& expanded = ReaderThreadState::shared().expanded();
    // The size test must come before std::equal, which reads as many elements of ids as ids_
    // holds. With a, b held, a, b, c passes on to the insertion below, while a, c or a alone
    // resets the list.
    if (threadID != threadID_ || ids.size() < ids_.size() || !std::equal(ids_.begin(), ids_.end(), ids.begin())) {
        // Another conversation (or one that lost messages): the view starts over.
        const bool another = threadID != threadID_;
        beginResetModel();
        ids_ = std::move(ids);
        threadID_ = threadID;
        endResetModel();
        // The row state is cleared only for another conversation; one that merely lost a later
        // message keeps it, and syncLive then fits it to the remaining ids.
        if (another) rows_.reset();
        expanded_ = expanded;
        rows_.syncLive(ids_, expanded_);
        const auto target = shown ? NativeThreadRows::scrollTarget(reader_->messages()) : std::nullopt;
        scrollTarget_ = target ? int(*target) : -1;
        Q_EMIT countChanged();
        if (another) Q_EMIT opened();
        return;
    }
    // Here the held ids are known to be a prefix of the new ones, so only the tail is inserted:
    // going from 2 to 4 messages announces rows 2 to 3. The view keeps its existing rows, which a
    // reset would not allow.
    if (ids.size() > ids_.size()) {
        // A message arrived at the end of the conversation.
        beginInsertRows({}, int(ids_.size()), int(ids.size()) - 1);
        ids_ = std::move(ids);
        endInsertRows();
        Q_EMIT countChanged();
    }
    if (expanded != expanded_) {
        expanded_ = expanded;
        rows_.syncLive(ids_, expanded_);
    }
    // No roles are named, so the view takes all of them as changed. An empty list has no valid
    // first and last index to announce.
    if (!ids_.empty()) Q_EMIT dataChanged(index(0), index(int(ids_.size()) - 1));
}

int NativeThreadModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(ids_.size()); }

// Gives the URL of a message's formatted page, publishing it only when no page is held under the
// same key. It reads reader_ unchecked, so the caller must have tested it, as data() does. An
// empty URL means the renderer has no document for the message.
QUrl NativeThreadModel::pageFor(const OpenMessage& message) const {
    auto& renderer = ReaderModel::renderer();
    // Whether remote content is allowed is decided for the conversation as a whole, then becomes
    // part of the key, so changing it leads to a different page.
    const bool remote = renderer.pageAllowsRemote(reader_->messages());
    const auto document = renderer.document(message, DarkMailMode::adapt, remote);
    if (!document) return {};
    const auto key = ReaderModel::pageID(document->id, remote, reader_->dark());
    if (const auto found = pages_.find(key); found != pages_.end()) return found->second;
    // The map is emptied at once rather than by age. A 25th page is still added to 24; the next
    // new one finds 25, clears them and is left alone in the map.
    if (pages_.size() > 24) pages_.clear();
    return pages_[key] = ReaderModel::publishPage(key, document->html, document->followsAppearance, remote, reader_->dark());
}

QVariant NativeThreadModel::data(const QModelIndex& index, int role) const {
    // The row is tested against both lists because the reader's messages can already be fewer than
    // the ids held here until refresh() has run.
    if (!reader_ || !index.isValid() || index.row() >= int(ids_.size()) ||
        index.row() >= int(reader_->messages().size()))
        return {};
    const auto& message = reader_->messages()[std::size_t(index.row())];
    auto& renderer = ReaderModel::renderer();
    const auto id = message.id();
    switch (role) {
    case idRole: return rowText(id);
    case expandedRole: return expanded_.contains(id);
    case senderRole: return rowText(NativeThreadRows::row(message).sender);
    case senderEmailRole: return rowText(NativeThreadRows::row(message).senderEmail);
    case colorIndexRole: {
        auto* store = qobject_cast<StoreObject*>(reader_->store());
        // -1 stands for no colour, both without a store and when the message's account is not
        // found.
        if (!store) return -1;
        const auto account = store->store().account(message.summary);
        return account ? store->store().colorIndex(account->id) : -1;
    }
    case snippetRole: return rowText(message.summary.snippet);
    case dateRole:
        return rowText(ReaderRenderer::dateText(NativeThreadRows::row(message).date, corvane::currentDate()));
    case fullDateRole:
        return readerFullDate(NativeThreadRows::row(message).date);
    case recipientsRole: {
        // The parsed message's recipients are preferred, with the summary's until a body is there.
        // An address without a name shows as the address itself, giving for example "To: Ana, Ben"
        // for two named ones.
        const auto& to = message.parsed ? message.parsed->to : message.summary.to;
        QStringList names;
        for (const auto& address : to) names << rowText(address.name.value_or(address.email));
        return names.isEmpty() ? QString() : QStringLiteral("To: ") + names.join(QStringLiteral(", "));
    }
    case unreadRole: return NativeThreadRows::row(message).unread;
    case starredRole: return NativeThreadRows::row(message).starred;
    case accessibleLabelRole: {
        const auto row = NativeThreadRows::row(message);
        return rowText(NativeThreadRows::accessibleLabel(row, readerFullDate(row.date).toStdString(),
                                                         message.summary.snippet));
    }
    // The three roles share one computation so that the body kind, its text and its page agree. A
    // page is made only for a live row whose rendered entry is HTML, and whether that gave a URL
    // feeds into the choice of body kind.
    case bodyRole:
    case bodyTextRole:
    case pageUrlRole: {
        const auto* entry = renderer.entry(message);
        const bool live = rows_.isLive(id);
        const auto page = live && entry && entry->render.isHTML ? pageFor(message) : QUrl();
        const auto body = NativeThreadRows::body(message, entry ? std::optional(entry->render.isHTML) : std::nullopt,
                                                 live, !page.isEmpty());
        if (role == bodyRole) return bodyName(body);
        if (role == pageUrlRole) return body == NativeThreadRows::Body::formatted ? page : QUrl();
        // The error and plain cases dereference without a test: they rely on body() choosing error
        // only with an error present, and plain only with an entry. Formatted and loading rows
        // have no text.
        switch (body) {
        case NativeThreadRows::Body::error: return rowText(*message.error);
        case NativeThreadRows::Body::stripped: return rowText(renderer.plainText(message));
        case NativeThreadRows::Body::plain: return rowText(entry->render.plainText);
        default: return QString();
        }
    }
    case attachmentsRole: {
        QStringList names;
        if (const auto* entry = renderer.entry(message))
            for (const auto& attachment : entry->render.attachments)
                names << rowText(AttachmentSafety::sanitizedFilename(attachment.filename));
        return names;
    }
    default: return {};
    }
}

QHash<int, QByteArray> NativeThreadModel::roleNames() const {
    return {{idRole, "messageId"},     {expandedRole, "expanded"},       {senderRole, "sender"},
            {senderEmailRole, "senderEmail"}, {colorIndexRole, "colorIndex"}, {snippetRole, "snippet"},
            {dateRole, "dateText"},    {fullDateRole, "fullDate"},       {recipientsRole, "recipients"},
            {unreadRole, "unread"},    {starredRole, "starred"},         {accessibleLabelRole, "accessibleLabel"},
            {bodyRole, "body"},        {bodyTextRole, "bodyText"},       {pageUrlRole, "pageUrl"},
            {attachmentsRole, "attachments"}};
}

// Changes the shared expansion state, not the copy in expanded_. The reload goes to all readers,
// and refresh() finds the difference when this model's reader reports its change.
void NativeThreadModel::toggle(int row, bool allHeld) {
    if (row < 0 || row >= int(ids_.size())) return;
    NativeThreadRows::toggle(ReaderThreadState::shared(), ids_[std::size_t(row)], allHeld);
    ReaderModel::reloadAll();
}

// Affects this model alone, so no reader is reloaded. Every row is announced, not just this one,
// because the number of formatted pages is limited and another row may have given up its own.
void NativeThreadModel::makeLive(int row) {
    if (row < 0 || row >= int(ids_.size())) return;
    rows_.makeLive(ids_[std::size_t(row)]);
    Q_EMIT dataChanged(index(0), index(int(ids_.size()) - 1));
}

}  // namespace corvane
