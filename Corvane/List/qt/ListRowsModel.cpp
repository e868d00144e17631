#include "List/qt/ListRowsModel.h"

#include <QDateTime>

#include <asio/post.hpp>

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "Kit/core/CodeGrouping.h"
#include "List/core/LetterContent.h"
#include "List/core/ListChange.h"
#include "List/core/OneTimeCodeRowChip.h"
#include "List/qt/ListDateText.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/ThreadBadge.h"
#include "Protocols/GmailLabels.h"

namespace corvane {

namespace {

// Past this many moves the list is rebuilt: a resort touches everything anyway. So it is past
// this many steps (a tab switch swaps thousands of runs), each of which shifts the lines after it.
constexpr std::size_t kMoveLimit = 64;
constexpr std::size_t kStepLimit = 64;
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

Date snoozeNow(const MailStore& store) { return store.snoozeClock ? store.snoozeClock() : std::chrono::system_clock::now(); }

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

// The group's conversations that hold an unread message.
std::int64_t unreadConversations(const SenderGroup& group) {
    return std::ranges::count_if(group.threads, [](const auto& thread) { return thread->unreadCount() > 0; });
}

// The one step that turns `old` into `next` when the lines between the shared ends
// (`head` and `tail` lines) were only inserted, only removed, or are one line moved across the
// others: new mail on top, a conversation that a reply lifts from far down. These are the common
// changes of a long list, and the general comparison would copy and hash every line in between.
std::optional<std::vector<ListChange>> oneStep(const std::vector<ListItem>& old,
                                               const std::vector<ListItem>& next, std::size_t head,
                                               std::size_t tail) {
    const std::size_t before = old.size() - head - tail, after = next.size() - head - tail;
    if (before == 0) return std::vector<ListChange>{{ListChange::Kind::insert, head, after, 0}};
    if (after == 0) return std::vector<ListChange>{{ListChange::Kind::remove, head, before, 0}};
    if (before != after || before < 2) return std::nullopt;
    const auto same = [&](std::size_t from, std::size_t to, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (old[from + i].key != next[to + i].key) return false;
        return true;
    };
    const std::size_t last = head + before - 1;
    // The bottom line of the span comes to its top.
    if (old[last].key == next[head].key && same(head, head + 1, before - 1))
        return std::vector<ListChange>{{ListChange::Kind::move, last, 1, head}};
    // The top line goes to the bottom.
    if (old[head].key == next[last].key && same(head + 1, head, before - 1))
        return std::vector<ListChange>{{ListChange::Kind::move, head, 1, head + before}};
    return std::nullopt;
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

    QVariantMap map() const {
        QVariantMap decor;
        decor.insert(QStringLiteral("snoozed"), snoozed);
        decor.insert(QStringLiteral("pile"), !pile ? QString() : *pile == PileKind::replyLater ? QStringLiteral("replyLater")
                                                                                             : QStringLiteral("setAside"));
        decor.insert(QStringLiteral("needsReply"), needsReply);
        QVariantList pills;
        QStringList rest, names;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            names.append(qstr(labels[i]));
            if (i < 2)
                pills.append(QVariantMap{{QStringLiteral("text"), qstr(GmailLabels::leafName(labels[i]))},
                                         {QStringLiteral("tooltip"), qstr(labels[i])}});
            else
                rest.append(qstr(labels[i]));
        }
        decor.insert(QStringLiteral("labels"), pills);
        decor.insert(QStringLiteral("attachmentNames"), attachmentNames);
        decor.insert(QStringLiteral("moreLabels"), static_cast<int>(rest.size()));
        decor.insert(QStringLiteral("moreTooltip"), rest.join(QStringLiteral(", ")));
        decor.insert(QStringLiteral("labelsTooltip"), names.join(QStringLiteral(", ")));
        return decor;
    }
};

ListRowsModel::ListRowsModel(MailStore& store, QObject* parent) : QAbstractListModel(parent), store_(store) {
    if (auto background = store.environment().background)
        release_ = [background](std::function<void()> drop) { asio::post(background, std::move(drop)); };
}

int ListRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(items_.size()); }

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
            {newTextRole, "newText"},
            {hintRole, "hint"},
            {accountRole, "account"},
            {decorRole, "decor"},
            {decoratedRole, "decorated"},
            {codeRole, "code"},
            {groupedCodeRole, "groupedCode"},
            {accountColorIndexRole, "accountColorIndex"},
            {provenanceRole, "provenance"}};
}

const ListItem* ListRowsModel::item(int row) const {
    if (row < 0 || row >= static_cast<int>(items_.size())) return nullptr;
    return &items_[static_cast<std::size_t>(row)];
}

int ListRowsModel::rowOf(const std::string& rowID) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].rowID == rowID) return static_cast<int>(i);
    return -1;
}

QVariant ListRowsModel::data(const QModelIndex& index, int role) const {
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
            case dateRole: return ListDateText::text(group.latest().date, QDateTime::currentDateTime());
            case subjectRole: {
                // The subject of the group's newest conversation, as its spoken summary names it.
                const auto& subject = group.threads.front()->subject();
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
            case accessibleNameRole: {
                const auto& subject = group.threads.front()->subject();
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
    // Rows are re-read only while on screen, so the content is worked out per read.
    const auto content = LetterContent::of(thread);
    switch (role) {
        case senderRole: return qstr(content.sender);
        case senderAddressRole: return qstr(content.senderAddress.value_or(""));
        case subjectRole: return content.subject.empty() ? QStringLiteral("(no subject)") : qstr(content.subject);
        case snippetRole: return qstr(content.snippet);
        case dateRole: return ListDateText::text(content.date, QDateTime::currentDateTime());
        case unreadRole: return content.unread;
        case countRole: return QVariant::fromValue<qint64>(content.count);
        case unreadCountRole: return QVariant::fromValue<qint64>(content.unreadCount);
        case flaggedRole: return content.flagged;
        case attachmentsRole: return content.attachments;
        case answeredRole: return content.answered;
        case pinnedRole: return line->pinned || store_.books().pinBook.isPinned(thread);
        case mutedRole: return store_.books().muteBook.isMuted(thread);
        case vipRole: return !thread.latest().from.empty() && store_.vips().contains(thread.latest().from.front());
        case accountRole: {
            if (!showsAccounts_) return QString();
            const auto account = store_.account(thread.latest());
            return account ? qstr(account->email) : QString();
        }
        case decorRole: {
            // Nothing at all for a row without decorations, so that it costs the view nothing.
            const auto decor = decorations(thread);
            return decor.any() ? QVariant(decor.map()) : QVariant();
        }
        case decoratedRole: return decorations(thread).any();
        case accessibleNameRole: {
            const auto shown = decorations(thread);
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
            return qstr(content.spokenLabel(ListDateText::spoken(content.date).toStdString(), decor));
        }
        default: return {};
    }
}

std::vector<std::string> ListRowsModel::labels(const MessageThread& thread) const {
    // Each message's own labels, the shown folder's left out, first seen first.
    const auto& selected = store_.selectedMailbox();
    const std::optional<std::string> shown = selected ? std::optional<std::string>(selected->path) : std::nullopt;
    std::vector<std::string> labels;
    for (const auto& message : thread.messages) {
        if (!message.labels) continue;
        for (auto& label : GmailLabels::displayLabels(*message.labels, shown))
            if (std::ranges::find(labels, label) == labels.end()) labels.push_back(std::move(label));
    }
    return labels;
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

void ListRowsModel::update(std::vector<ListItem> next) {
    // Most changes touch a few lines of a long list (new mail on top, a removal): the lines the
    // two lists share at both ends are left out of the comparison.
    const std::size_t oldSize = items_.size(), newSize = next.size();
    std::size_t head = 0;
    while (head < oldSize && head < newSize && items_[head].key == next[head].key) ++head;
    std::size_t tail = 0;
    while (tail < oldSize - head && tail < newSize - head && items_[oldSize - 1 - tail].key == next[newSize - 1 - tail].key) ++tail;
    if (head == oldSize && head == newSize) {
        release(std::exchange(items_, std::move(next)));
        if (!items_.empty()) Q_EMIT dataChanged(index(0), index(static_cast<int>(items_.size()) - 1));
        return;
    }
    auto steps = oneStep(items_, next, head, tail);
    if (!steps) {
        std::vector<std::string_view> before, after;
        before.reserve(oldSize - head - tail);
        after.reserve(newSize - head - tail);
        for (std::size_t i = head; i < oldSize - tail; ++i) before.push_back(items_[i].key);
        for (std::size_t i = head; i < newSize - tail; ++i) after.push_back(next[i].key);
        steps = ListChange::between(std::span<const std::string_view>(before),
                                    std::span<const std::string_view>(after), kMoveLimit, kStepLimit);
        if (steps)
            for (auto& step : *steps) {
                step.from += head;
                step.to += head;
            }
    }
    if (!steps) {
        beginResetModel();
        release(std::exchange(items_, std::move(next)));
        ++resets_;
        endResetModel();
        return;
    }
    // Replays the steps on the old lines, so each signal describes the list as it is then; an
    // insertion's lines stand at the same places in the new list.
    for (const auto& step : *steps) {
        const int from = static_cast<int>(step.from);
        const int last = static_cast<int>(step.from + step.count) - 1;
        const auto begin = items_.begin() + static_cast<std::ptrdiff_t>(step.from);
        switch (step.kind) {
            case ListChange::Kind::remove:
                beginRemoveRows({}, from, last);
                items_.erase(begin, begin + static_cast<std::ptrdiff_t>(step.count));
                endRemoveRows();
                break;
            case ListChange::Kind::insert: {
                beginInsertRows({}, from, last);
                std::vector<ListItem> added;
                for (std::size_t i = 0; i < step.count; ++i) added.push_back(next[step.from + i]);
                items_.insert(begin, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
                endInsertRows();
                break;
            }
            case ListChange::Kind::move: {
                beginMoveRows({}, from, last, {}, static_cast<int>(step.to));
                const auto end = begin + static_cast<std::ptrdiff_t>(step.count);
                const auto to = items_.begin() + static_cast<std::ptrdiff_t>(step.to);
                if (step.to < step.from)
                    std::rotate(to, begin, end);
                else
                    std::rotate(begin, end, to);
                endMoveRows();
                break;
            }
        }
    }
    release(std::exchange(items_, std::move(next)));
    if (!items_.empty()) Q_EMIT dataChanged(index(0), index(static_cast<int>(items_.size()) - 1));
}

void ListRowsModel::release(std::vector<ListItem> old) {
    // Lines often hold the last references to a replaced list's conversations: freeing a large
    // list's messages takes long, and nothing waits for it.
    if (old.size() < kReleaseInBackground || !release_) return;
    release_([old = std::move(old)] {});
}

void ListRowsModel::touch() {
    if (!items_.empty()) Q_EMIT dataChanged(index(0), index(static_cast<int>(items_.size()) - 1));
}

void ListRowsModel::setSelection(std::set<std::string> selection) {
    if (selection == selection_) return;
    selection_ = std::move(selection);
    if (!items_.empty()) Q_EMIT dataChanged(index(0), index(static_cast<int>(items_.size()) - 1), {selectedRole});
}

void ListRowsModel::setShowsAccounts(bool on) { showsAccounts_ = on; }

void ListRowsModel::setUnified(bool on) { unified_ = on; }

}  // namespace corvane
