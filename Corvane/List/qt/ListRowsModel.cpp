#include "List/qt/ListRowsModel.h"

#include <QAccessible>
#include <QDateTime>

#include <asio/post.hpp>

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "Kit/core/CodeGrouping.h"
#include "Kit/core/DisplayLine.h"
#include "List/core/LetterContent.h"
#include "List/core/ListChange.h"
#include "List/core/ListItems.h"
#include "List/core/OneTimeCodeRowChip.h"
#include "Kit/qt/ListDateText.h"
#include "MIME/NormalizedAddress.h"
#include "MailStore/core/KnownSender.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/CorrespondentIndex.h"
#include "MessageList/GmailLabelPalette.h"
#include "MessageList/ThreadBadge.h"
#include "Protocols/GmailLabels.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Lists of this many lines are let go of on the background executor.
constexpr std::size_t kReleaseInBackground = 2000;

QString kindName(ListItem::Kind kind) {
    switch (kind) {
        case ListItem::Kind::vipHeader: return QStringLiteral("vipHeader");
        case ListItem::Kind::pinnedHeader: return QStringLiteral("pinnedHeader");
        case ListItem::Kind::sectionHeader: return QStringLiteral("sectionHeader");
        case ListItem::Kind::group: return QStringLiteral("group");
        case ListItem::Kind::loadingOlder: return QStringLiteral("loadingOlder");
        case ListItem::Kind::thread: break;
    }
    return QStringLiteral("thread");
}

QString qstr(const std::string& text) { return QString::fromStdString(text); }

Date snoozeNow(const MailStore& store) { return store.snoozeClock ? store.snoozeClock() : corvane::currentDate(); }

// A header is read as its title and, where it counts rows, how many (never capped); the pinned
// header also says whether its rows are shown.
QString headerSpokenName(const ListItem& line) {
    auto name = qstr(line.title);
    if (line.kind == ListItem::Kind::vipHeader || line.kind == ListItem::Kind::pinnedHeader)
        name += QStringLiteral(", %1 %2").arg(line.count).arg(line.count == 1 ? QStringLiteral("conversation")
                                                                              : QStringLiteral("conversations"));
    if (line.kind == ListItem::Kind::pinnedHeader)
        name += line.open ? QStringLiteral(", expanded") : QStringLiteral(", collapsed");
    return name;
}

// The account pill's text: the account's name while it is short, else its address's local part.
std::string accountPillName(const MailAccount& account) {
    const auto name = text::trimWhitespace(account.name);
    if (!name.empty() && text::characterCount(name) < 19) return std::string(name);
    return account.email.substr(0, account.email.find('@'));
}

// The group's conversations that hold an unread message.
std::int64_t unreadConversations(const SenderGroup& group) {
    return std::ranges::count_if(group.threads, [](const auto& thread) { return thread->unreadCount() > 0; });
}

}  // namespace

struct ListRowsModel::Decorations {
    bool snoozed = false;  // back from a snooze
    std::optional<PileKind> pile;
    bool needsReply = false;
    std::vector<std::string> labels;
    // The names of the first message that has any, in the conversation's order.
    QStringList attachmentNames;

    bool any() const { return snoozed || pile || needsReply || !labels.empty() || !attachmentNames.isEmpty(); }

    // Only what the conversation has: the view makes a script object of the set for every row
    // it shows, and a row of attachments alone is the usual decorated one.
    QVariantMap map() const {
        QVariantMap decor;
        if (snoozed) decor.insert(QStringLiteral("snoozed"), true);
        if (pile)
            decor.insert(QStringLiteral("pile"), *pile == PileKind::replyLater ? QStringLiteral("replyLater")
                                                                               : QStringLiteral("setAside"));
        if (needsReply) decor.insert(QStringLiteral("needsReply"), true);
        if (!attachmentNames.isEmpty()) decor.insert(QStringLiteral("attachmentNames"), attachmentNames);
        if (labels.empty()) return decor;
        QVariantList pills;
        QStringList rest, names;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            names.append(qstr(labels[i]));
            if (i < 2)
                // The label's ink comes from its name: the rows know no server colours.
                pills.append(QVariantMap{
                    {QStringLiteral("text"), qstr(GmailLabels::leafName(labels[i]))},
                    {QStringLiteral("tooltip"), qstr(labels[i])},
                    {QStringLiteral("slot"), static_cast<int>(GmailLabels::paletteIndex(labels[i], std::nullopt))}});
            else
                rest.append(qstr(labels[i]));
        }
        decor.insert(QStringLiteral("labels"), pills);
        if (!rest.isEmpty()) {
            decor.insert(QStringLiteral("moreLabels"), static_cast<int>(rest.size()));
            decor.insert(QStringLiteral("moreTooltip"), rest.join(QStringLiteral(", ")));
        }
        decor.insert(QStringLiteral("labelsTooltip"), names.join(QStringLiteral(", ")));
        return decor;
    }
};

struct ListRowsModel::KnownSenders {
    std::set<std::string> own;
    // Only what was sent counts a correspondent as known, so the received lists stay out.
    CorrespondentIndex sentTo;
};

struct ListRowsModel::RowCache {
    std::shared_ptr<const MessageThread> thread;  // held, so its address names no other one
    LetterContent content;
    std::optional<Decorations> decorations;
};

ListRowsModel::ListRowsModel(MailStore& store, QObject* parent) : QAbstractListModel(parent), store_(store) {
    if (auto background = store.environment().background)
        release_ = [background](std::function<void()> drop) { asio::post(background, std::move(drop)); };
}

ListRowsModel::~ListRowsModel() = default;

void ListRowsModel::forgetCache() {
    cache_.reset();
    now_.reset();
}

const QDateTime& ListRowsModel::now() const {
    if (!now_) {
        now_ = std::make_unique<QDateTime>(QDateTime::currentDateTime());
        postCacheDrop();
    }
    return *now_;
}

ListRowsModel::RowCache& ListRowsModel::cached(const std::shared_ptr<const MessageThread>& thread) const {
    if (cache_ && cache_->thread == thread) return *cache_;
    cache_ = std::make_unique<RowCache>(RowCache{thread, LetterContent::of(*thread), std::nullopt});
    postCacheDrop();
    return *cache_;
}

void ListRowsModel::postCacheDrop() const {
    if (cacheDropPosted_) return;
    // Store changes between two event loop turns reach the view through touch() or update(),
    // which drop the row as well; this bounds what a read outside them could see.
    cacheDropPosted_ = true;
    auto* self = const_cast<ListRowsModel*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->cacheDropPosted_ = false;
            self->forgetCache();
        },
        Qt::QueuedConnection);
}

const ListRowsModel::Decorations& ListRowsModel::cachedDecorations(
    const std::shared_ptr<const MessageThread>& thread) const {
    auto& row = cached(thread);
    if (!row.decorations) row.decorations = decorations(*thread);
    return *row.decorations;
}

int ListRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_->size());
}

QHash<int, QByteArray> ListRowsModel::roleNames() const {
    return {{kindRole, "kind"},
            {keyRole, "key"},
            {rowIDRole, "rowID"},
            {senderRole, "sender"},
            {senderAddressRole, "senderAddress"},
            {subjectRole, "subject"},
            {snippetRole, "snippet"},
            {dateRole, "dateText"},
            {unreadRole, "unread"},
            {countRole, "count"},
            {unreadCountRole, "unreadCount"},
            {flaggedRole, "flagged"},
            {attachmentsRole, "attachments"},
            {answeredRole, "answered"},
            {pinnedRole, "pinned"},
            {mutedRole, "muted"},
            {vipRole, "vip"},
            {indentedRole, "indented"},
            {selectedRole, "selected"},
            {titleRole, "title"},
            {openRole, "open"},
            {accessibleNameRole, "accessibleName"},
            {accessibleRoleRole, "accessibleRole"},
            {accessibleActionsRole, "accessibleActions"},
            {newTextRole, "newText"},
            {hintRole, "hint"},
            {accountRole, "account"},
            {decorRole, "decor"},
            {decoratedRole, "decorated"},
            {codeRole, "code"},
            {groupedCodeRole, "groupedCode"},
            {accountColorIndexRole, "accountColorIndex"},
            {provenanceRole, "provenance"},
            {inlineAddressRole, "inlineAddress"},
            {accountTipRole, "accountTip"},
            {addressTipRole, "addressTip"}};
}

const ListItem* ListRowsModel::item(int row) const {
    if (row < 0 || row >= static_cast<int>(lines_->size())) return nullptr;
    return &(*lines_)[static_cast<std::size_t>(row)];
}

int ListRowsModel::rowOf(const std::string& rowID) const {
    const auto& lines = *lines_;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rowID == rowID) return static_cast<int>(i);
    return -1;
}

QVariant ListRowsModel::data(const QModelIndex& index, int role) const {
    auto read = value(index, role);
    if (read.isValid()) return read;
    // The row holds its texts untyped, so that reading one in a binding makes no copy of it: a
    // line without the text still gives one, the empty one.
    switch (role) {
        case kindRole:
        case keyRole:
        case rowIDRole:
        case senderRole:
        case senderAddressRole:
        case subjectRole:
        case snippetRole:
        case dateRole:
        case titleRole:
        case accessibleNameRole:
        case accountRole:
        case newTextRole:
        case hintRole:
        case codeRole:
        case groupedCodeRole:
        case provenanceRole:
        case inlineAddressRole:
        case accountTipRole:
        case addressTipRole:
            return QString();
        case accessibleActionsRole:
            return QStringList();
        default:
            return read;
    }
}

QVariant ListRowsModel::value(const QModelIndex& index, int role) const {
    const auto* line = item(index.row());
    if (!index.isValid() || !line) return {};
    switch (role) {
        case kindRole: return kindName(line->kind);
        case keyRole: return qstr(line->key);
        case rowIDRole: return qstr(line->rowID);
        case indentedRole: return line->indented;
        case selectedRole: return !line->rowID.empty() && selection_.contains(line->rowID);
        case titleRole: return qstr(line->title);
        case openRole: return line->open;
        case accessibleRoleRole:
            switch (line->kind) {
                case ListItem::Kind::thread:
                case ListItem::Kind::group: return static_cast<int>(QAccessible::ListItem);
                case ListItem::Kind::pinnedHeader: return static_cast<int>(QAccessible::Button);
                default: return static_cast<int>(QAccessible::StaticText);
            }
        case countRole:
            if (line->kind != ListItem::Kind::thread) return QVariant::fromValue<qint64>(line->count);
            break;
        default: break;
    }
    if (line->kind == ListItem::Kind::group && line->group) {
        const auto& group = *line->group;
        switch (role) {
            case unreadRole:
                for (const auto& thread : group.threads)
                    if (thread->unreadCount() > 0) return true;
                return false;
            case senderRole: return qstr(group.name);
            case senderAddressRole: {
                // For the avatar: the first sender of the newest conversation's newest message.
                const auto& from = group.threads.front()->latest().from;
                return from.empty() ? QString() : qstr(from.front().email);
            }
            case addressTipRole:
                // A key that is no address (a sender without one) has nothing to show.
                return group.sender.starts_with('\x1F') ? QString() : qstr(group.sender);
            case dateRole:
                return ListDateText::text(group.latest().date, now());
            case subjectRole: {
                // The subject of the group's newest conversation, as its spoken summary names it.
                const auto subject = DisplayLine::of(group.threads.front()->subject());
                return subject.empty() ? QStringLiteral("(no subject)") : qstr(subject);
            }
            case unreadCountRole:
                return QVariant::fromValue<qint64>(unreadConversations(group));
            case newTextRole: {
                const auto fresh = unreadConversations(group);
                return fresh > 0 ? QStringLiteral("%1 new").arg(fresh) : QString();
            }
            case hintRole:
                return group.expanded ? QStringLiteral("Collapse")
                                      : QStringLiteral("Show all %1").arg(group.threads.size());
            case accessibleActionsRole:
                return QStringList{group.expanded ? QStringLiteral("Collapse") : QStringLiteral("Expand"),
                                   QStringLiteral("Mark All as Read"), QStringLiteral("Archive All")};
            case accessibleNameRole: {
                const auto subject = DisplayLine::of(group.threads.front()->subject());
                const auto count = static_cast<std::int64_t>(group.threads.size());
                return qstr(ThreadBadge::groupSummary(group.name, count, unreadConversations(group)) +
                            ", newest " + (subject.empty() ? std::string("no subject") : subject)) +
                       (group.expanded ? QStringLiteral(", expanded") : QStringLiteral(", collapsed"));
            }
            default: return {};
        }
    }
    if (line->kind != ListItem::Kind::thread || !line->thread) {
        if (role == accessibleNameRole) return headerSpokenName(*line);
        return {};
    }
    const auto& thread = *line->thread;
    // Read for every row shown while scrolling: these need none of the row's content.
    switch (role) {
        case codeRole:
        case groupedCodeRole: {
            const auto code = OneTimeCodeRowChip::shared().cachedCode(LetterContent::subjectOf(thread),
                                                                      thread.latest().snippet);
            if (!code) return QString();
            return qstr(role == codeRole ? *code : CodeGrouping::groupedCode(*code));
        }
        case accountColorIndexRole: {
            if (!unified_) return -1;
            const auto account = store_.account(thread.latest());
            return account ? store_.colorIndex(account->id) : -1;
        }
        case provenanceRole:
            // Outside a server search no row has a note: that is asked first.
            if (store_.serverHitIDs().empty()) return QString();
            return qstr(store_.serverHitLabel(thread.messages).value_or(""));
        default:
            break;
    }
    const auto& content = cached(line->thread).content;
    switch (role) {
        case senderRole: return qstr(content.sender);
        case senderAddressRole: return qstr(content.senderAddress.value_or(""));
        case subjectRole:
            return content.subject.empty() ? QStringLiteral("(no subject)") : qstr(content.subject);
        case snippetRole: return qstr(content.snippet);
        case dateRole:
            return ListDateText::text(content.date, now());
        case unreadRole: return content.unread;
        case countRole: return QVariant::fromValue<qint64>(content.count);
        case unreadCountRole: return QVariant::fromValue<qint64>(content.unreadCount);
        case flaggedRole: return content.flagged;
        case attachmentsRole: return content.attachments;
        case answeredRole: return content.answered;
        case pinnedRole: return line->pinned || store_.books().pinBook.isPinned(thread);
        case mutedRole: return store_.books().muteBook.isMuted(thread);
        case vipRole: return isVIP(thread);
        case accountRole:
        case accountTipRole: {
            if (!showsAccounts_) return QString();
            const auto account = store_.account(thread.latest());
            if (!account) return QString();
            return qstr(role == accountRole ? accountPillName(*account) : account->email);
        }
        case inlineAddressRole: return qstr(inlineAddress(thread).value_or(""));
        case decorRole: {
            // Nothing at all for a row without decorations, so that it costs the view nothing.
            const auto& decor = cachedDecorations(line->thread);
            return decor.any() ? QVariant(decor.map()) : QVariant();
        }
        case decoratedRole:
            return cachedDecorations(line->thread).any();
        case accessibleActionsRole: {
            QStringList names{QStringLiteral("Archive"), QStringLiteral("Move to Trash"),
                              content.unread ? QStringLiteral("Mark as Read") : QStringLiteral("Mark as Unread"),
                              content.flagged ? QStringLiteral("Unstar") : QStringLiteral("Star")};
            if (store_.canSnooze(thread)) names.append(QStringLiteral("Snooze…"));
            if (!cachedDecorations(line->thread).attachmentNames.isEmpty())
                names.append(QStringLiteral("Preview Attachment"));
            return names;
        }
        case accessibleNameRole: {
            const auto& shown = cachedDecorations(line->thread);
            LetterContent::Decor decor;
            decor.pinned = line->pinned || store_.books().pinBook.isPinned(thread);
            decor.muted = store_.books().muteBook.isMuted(thread);
            decor.vip = data(index, vipRole).toBool();
            if (shown.pile) decor.pile = *shown.pile == PileKind::replyLater ? "Reply Later" : "Set Aside";
            decor.snoozed = shown.snoozed;
            decor.needsReply = shown.needsReply;
            decor.labels = shown.labels;
            if (showsAccounts_)
                if (const auto account = store_.account(thread.latest())) decor.accountName = account->email;
            decor.inlineAddress = inlineAddress(thread);
            for (const auto& name : shown.attachmentNames) decor.attachmentNames.push_back(name.toStdString());
            if (!store_.serverHitIDs().empty()) decor.searchProvenance = store_.serverHitLabel(thread.messages);
            const auto date = ListDateText::spoken(content.date).toStdString();
            // Read since it became the current row: said as it was when it took the keys.
            if (heldUnread_ && heldUnread_->rowID == line->rowID && content.unreadCount < heldUnread_->unreadCount) {
                auto held = content;
                held.unread = heldUnread_->unread;
                held.unreadCount = heldUnread_->unreadCount;
                return qstr(held.spokenLabel(date, decor));
            }
            return qstr(content.spokenLabel(date, decor));
        }
        default: return {};
    }
}

std::vector<std::string> ListRowsModel::labels(const MessageThread& thread) const {
    // Each message's own labels, the shown folder's left out, first seen first. Labels come
    // decoded, the folder's path in its wire form: compared decoded. A unified list shows no one
    // folder.
    std::optional<std::string> shown;
    if (!unified_)
        if (const auto info = store_.selectedMailboxInfo()) shown = info->decodedPath();
    std::vector<std::string> labels;
    for (const auto& message : thread.messages) {
        if (!message.labels) continue;
        for (auto& label : GmailLabels::displayLabels(*message.labels, shown))
            if (std::ranges::find(labels, label) == labels.end()) labels.push_back(std::move(label));
    }
    return labels;
}

bool ListRowsModel::isVIP(const MessageThread& thread) const {
    for (const auto& message : thread.messages)
        for (const auto& sender : message.from)
            if (store_.vips().contains(sender)) return true;
    return false;
}

const ListRowsModel::KnownSenders& ListRowsModel::knownSenders() const {
    if (!known_) {
        auto own = store_.ownAddresses();
        CorrespondentIndex sentTo({}, store_.currentSentLists(), own);
        known_ = std::make_unique<KnownSenders>(KnownSenders{std::move(own), std::move(sentTo)});
    }
    return *known_;
}

std::optional<std::string> ListRowsModel::inlineAddress(const MessageThread& thread) const {
    // One sender at most, someone the user doesn't know, whose name doesn't already say the address.
    if (thread.senderNames().size() >= 2) return std::nullopt;
    const auto& from = thread.latest().from;
    if (from.empty()) return std::nullopt;
    const MailAddress sender = from.front();  // unpacked: the list gives a value, not a reference
    if (!sender.name) return std::nullopt;
    const auto address = normalizedAddress(sender.email);
    if (!address) return std::nullopt;
    const auto name = text::trimWhitespace(*sender.name);
    if (name.empty() || text::lowercased(name).find(*address) != std::string::npos) return std::nullopt;
    const auto& known = knownSenders();
    if (isKnownSender(*address, known.own, store_.vips(), known.sentTo)) return std::nullopt;
    return address;
}

bool ListRowsModel::needsReply(const MessageThread& thread) const {
    return store_.selectedMailbox() != MailStore::toReply() && store_.needsReply(thread);
}

ListRowsModel::Decorations ListRowsModel::decorations(const MessageThread& thread) const {
    Decorations decor;
    decor.snoozed = store_.snoozeIndex().hasReturned(thread.messages, snoozeNow(store_));
    decor.pile = store_.books().piles.kindForAnyOf(thread.messages);
    decor.needsReply = needsReply(thread);
    decor.labels = labels(thread);
    for (const auto& message : thread.messages) {
        if (!message.attachmentNames || message.attachmentNames->empty()) continue;
        for (const auto name : *message.attachmentNames)
            decor.attachmentNames.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
        break;
    }
    return decor;
}

void ListRowsModel::update(std::vector<ListItem> next, bool motion) {
    auto steps = ListItems::changes(*lines_, next);
    apply(std::move(next), std::move(steps), motion);
}

void ListRowsModel::replace(std::vector<ListItem> items, bool motion) { apply(std::move(items), std::nullopt, motion); }

void ListRowsModel::update(std::vector<ListItem> next, const Lines& basis, std::optional<std::vector<ListChange>> steps,
                           bool motion) {
    if (basis != lines_) return update(std::move(next), motion);
    apply(std::move(next), std::move(steps), motion);
}

void ListRowsModel::apply(std::vector<ListItem> next, std::optional<std::vector<ListChange>> steps, bool motion) {
    forgetCache();
    known_.reset();
    auto lines = std::make_shared<std::vector<ListItem>>(std::move(next));
    // A new list, or new lines in place of every old one: every line leaves, then the new ones
    // arrive, each as one change the view lays out on its own, so the items of the rows that
    // left take the new rows; a reset would destroy them all and build the new ones from
    // nothing. Lines that only leave still fade out.
    std::size_t removed = 0;
    if (steps)
        for (const auto& step : *steps)
            if (step.kind == ListChange::Kind::remove) removed += step.count;
    if (!steps || (removed == lines_->size() && !lines_->empty() && !lines->empty())) {
        if (!steps) ++resets_;
        if (!lines_->empty()) {
            beginRemoveRows({}, 0, static_cast<int>(lines_->size()) - 1);
            release(std::exchange(lines_, std::make_shared<std::vector<ListItem>>()));
            endRemoveRows();
            Q_EMIT allLinesRemoved(!steps);
        }
        if (!lines->empty()) {
            beginInsertRows({}, 0, static_cast<int>(lines->size()) - 1);
            lines_ = std::move(lines);
            endInsertRows();
            if (motion) Q_EMIT insertedInMotion();
        }
        Q_EMIT linesReplaced(!steps);
        return;
    }
    const auto begin = [this](const ListChange& step) {
        const int from = static_cast<int>(step.from);
        const int last = static_cast<int>(step.from + step.count) - 1;
        switch (step.kind) {
            case ListChange::Kind::remove:
                beginRemoveRows({}, from, last);
                break;
            case ListChange::Kind::insert:
                beginInsertRows({}, from, last);
                break;
            case ListChange::Kind::move:
                beginMoveRows({}, from, last, {}, static_cast<int>(step.to));
                break;
        }
    };
    const auto end = [this](const ListChange& step) {
        switch (step.kind) {
            case ListChange::Kind::remove:
                endRemoveRows();
                break;
            case ListChange::Kind::insert:
                endInsertRows();
                break;
            case ListChange::Kind::move:
                endMoveRows();
                break;
        }
    };
    // Lines the steps insert are read afresh by the view; only the lines that stay may show
    // something new without a step saying so.
    const bool noLineStays = removed == lines_->size();
    if (steps->size() == 1) {
        // One step leads straight to the new lines: they take the old ones' place at once,
        // without shifting a long list's lines to get there.
        begin(steps->front());
        release(std::exchange(lines_, std::move(lines)));
        end(steps->front());
    } else {
        // Replays the steps on the old lines, so each signal describes the list as it is then; an
        // insertion's lines stand at the same places in the new list.
        for (const auto& step : *steps) {
            begin(step);
            auto& edited = editLines();
            const auto first = edited.begin() + static_cast<std::ptrdiff_t>(step.from);
            const auto count = static_cast<std::ptrdiff_t>(step.count);
            switch (step.kind) {
                case ListChange::Kind::remove:
                    edited.erase(first, first + count);
                    break;
                case ListChange::Kind::insert: {
                    const auto added = lines->begin() + static_cast<std::ptrdiff_t>(step.from);
                    edited.insert(first, added, added + count);
                    break;
                }
                case ListChange::Kind::move: {
                    const auto to = edited.begin() + static_cast<std::ptrdiff_t>(step.to);
                    if (step.to < step.from)
                        std::rotate(to, first, first + count);
                    else
                        std::rotate(first, first + count, to);
                    break;
                }
            }
            end(step);
        }
        release(std::exchange(lines_, std::move(lines)));
    }
    if (!noLineStays) dataChangedEverywhere();
    if (motion && std::ranges::any_of(*steps, [](const ListChange& step) { return step.kind == ListChange::Kind::insert; }))
        Q_EMIT insertedInMotion();
}

std::vector<ListItem>& ListRowsModel::editLines() {
    if (lines_.use_count() > 1) lines_ = std::make_shared<std::vector<ListItem>>(*lines_);
    return *lines_;
}

void ListRowsModel::dataChangedEverywhere() {
    if (!lines_->empty()) Q_EMIT dataChanged(index(0), index(static_cast<int>(lines_->size()) - 1));
}

void ListRowsModel::release(std::shared_ptr<std::vector<ListItem>> old) {
    // Lines often hold the last references to a replaced list's conversations: freeing a large
    // list's messages takes long, and nothing waits for it.
    if (old->size() < kReleaseInBackground || !release_) return;
    release_([old = std::move(old)] {});
}

void ListRowsModel::touch() {
    forgetCache();
    known_.reset();
    dataChangedEverywhere();
}

void ListRowsModel::setSelection(std::set<std::string> selection) {
    if (selection == selection_) return;
    selection_ = std::move(selection);
    if (!lines_->empty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(lines_->size()) - 1), {selectedRole});
}

void ListRowsModel::holdUnreadOf(int row) {
    const auto* line = item(row);
    if (!line || line->kind != ListItem::Kind::thread || !line->thread) {
        heldUnread_.reset();
        return;
    }
    if (heldUnread_ && heldUnread_->rowID == line->rowID) return;
    const auto& content = cached(line->thread).content;
    heldUnread_ = HeldUnread{line->rowID, content.unread, content.unreadCount};
}

void ListRowsModel::setShowsAccounts(bool on) { showsAccounts_ = on; }

void ListRowsModel::setUnified(bool on) { unified_ = on; }

}  // namespace corvane
