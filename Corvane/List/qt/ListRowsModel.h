#pragma once
// The message list's lines for the view. A new list replaces the old one by row removals,
// insertions and moves, so the view keeps its scroll position and its delegates; the lines that
// stay are re-read in one change. Never by a reset: the view would build every row afresh.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QVariantMap>

class QDateTime;

#include "List/core/ListChange.h"
#include "List/core/ListItem.h"

namespace corvane {

class MailStore;
struct MessageThread;

class ListRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        kindRole = Qt::UserRole + 1,
        keyRole,
        rowIDRole,
        senderRole,
        senderAddressRole,
        subjectRole,
        snippetRole,
        dateRole,
        unreadRole,
        countRole,
        unreadCountRole,
        flaggedRole,
        attachmentsRole,
        answeredRole,
        pinnedRole,
        mutedRole,
        vipRole,
        indentedRole,
        selectedRole,
        titleRole,
        openRole,
        accessibleNameRole,
        // What a screen reader takes the line for (a QAccessible::Role): a conversation or a sender
        // group is a list item, the pinned header a button, the others texts.
        accessibleRoleRole,
        // Conversations and sender groups: the named actions a screen reader offers, in order.
        accessibleActionsRole,
        accountRole,
        // Sender groups: "2 new", and the chevron's tooltip.
        newTextRole,
        hintRole,
        // Conversations: what the user's organisation says about them (snoozed, pile,
        // needsReply, labels), for the row's pills or marks.
        decorRole,
        // Whether `decor` holds anything to show: rows without it leave their pills and marks
        // alone while the list scrolls.
        decoratedRole,
        // Conversations: the one-time code of the subject and preview (empty when none), and as
        // shown.
        codeRole,
        groupedCodeRole,
        // Conversations: the account's colour slot for the avatar's ring in a unified list; -1
        // for no ring.
        accountColorIndexRole,
        // Conversations known only from the server search: where the hit came from; else empty.
        provenanceRole,
        // Conversations from an unknown sender with a display name: the sender's address, shown
        // beside the name; else empty.
        inlineAddressRole,
        // The account pill's tooltip: the account's address where `account` names it; else empty.
        accountTipRole,
        // Sender groups: the name's tooltip, the group's sender address.
        addressTipRole,
    };

    explicit ListRowsModel(MailStore& store, QObject* parent = nullptr);
    ~ListRowsModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The lines as they stand, shared: they never change while held.
    using Lines = std::shared_ptr<const std::vector<ListItem>>;

    // Makes `items` the lines. `motion`: they show a change made inside the list's spring
    // (ListMotion), and the lines it inserts move in (`insertedInMotion`).
    void update(std::vector<ListItem> items, bool motion = false);
    // As above, by `steps` worked out beforehand (ListItems::changes) from `basis` to `items`;
    // compared again when `basis` is no longer the lines.
    void update(std::vector<ListItem> items, const Lines& basis, std::optional<std::vector<ListChange>> steps,
                bool motion = false);
    // Makes `items` the lines at once, as a new list: the view starts again from its top. `motion`:
    // the list itself made it inside its spring (another tab), and its lines move in.
    void replace(std::vector<ListItem> items, bool motion = false);
    Lines lines() const { return lines_; }
    // The lines stay; their rows read the store again.
    void touch();
    void setSelection(std::set<std::string> selection);
    // The conversation on `row` has just become the current row: its spoken name keeps the unread
    // state it has now while it stays current and its messages are only read meanwhile, since
    // opening it marks it read before a screen reader reads the name it took the keys with. Any
    // other row (or -1) lets the last one go.
    void holdUnreadOf(int row);
    // Whether the account is named on each row (a unified list of several accounts).
    void setShowsAccounts(bool on);
    // Whether the list shows several accounts' mail (the unified inbox), so avatars wear the
    // account's ring.
    void setUnified(bool on);
    const std::vector<ListItem>& items() const { return *lines_; }
    // The line on `row`; nullptr outside the list.
    const ListItem* item(int row) const;
    int rowOf(const std::string& rowID) const;

    // How often the lines were rebuilt wholesale, for tests.
    std::uint64_t resets() const { return resets_; }

Q_SIGNALS:
    // No line stayed (a new list, or new lines that share none with the old): every old line
    // was removed, `allLinesRemoved` sent, then the new lines inserted and `linesReplaced` sent.
    // The view lays out each step at once and lets the old rows go without their fade, so the
    // new rows take over their items instead of being built while the old ones fade.
    // `newList`: a new list (another mailbox, tab or search, or a wholesale reorder), shown from
    // its top and without motion.
    void allLinesRemoved(bool newList);
    void linesReplaced(bool newList);
    // Lines were just inserted by a change made inside the list's spring: the view lays them out
    // at once and moves them in. Lines inserted any other way stand in their places at once.
    void insertedInMotion();

private:
    struct HeldUnread {
        std::string rowID;
        bool unread = false;
        std::int64_t unreadCount = 0;
    };
    std::optional<HeldUnread> heldUnread_;
    // The role's value; nothing where the line has none.
    QVariant value(const QModelIndex& index, int role) const;
    // A conversation's decorations beyond its flags, read from the store per row read.
    struct Decorations;
    Decorations decorations(const MessageThread& thread) const;
    // The view reads a row's roles one by one as it shows the row: the last conversation read
    // keeps its content and decorations until control returns to the event loop (or the lines or
    // their store change), so they are worked out once per row shown, not once per role.
    struct RowCache;
    mutable std::unique_ptr<RowCache> cache_;
    mutable bool cacheDropPosted_ = false;
    RowCache& cached(const std::shared_ptr<const MessageThread>& thread) const;
    const Decorations& cachedDecorations(const std::shared_ptr<const MessageThread>& thread) const;
    void forgetCache();
    void postCacheDrop() const;
    // The time the rows' dates are told against: read once for all rows read between two event
    // loop turns, and forgotten with the row.
    mutable std::unique_ptr<QDateTime> now_;
    const QDateTime& now() const;
    std::vector<std::string> labels(const MessageThread& thread) const;
    bool needsReply(const MessageThread& thread) const;
    bool isVIP(const MessageThread& thread) const;
    std::optional<std::string> inlineAddress(const MessageThread& thread) const;
    // Who counts as known for the inline address, taken from the store once per change of the
    // lines or the store (the Sent lists are large), not once per row.
    struct KnownSenders;
    mutable std::unique_ptr<KnownSenders> known_;
    const KnownSenders& knownSenders() const;

    MailStore& store_;
    std::shared_ptr<std::vector<ListItem>> lines_ = std::make_shared<std::vector<ListItem>>();
    std::set<std::string> selection_;
    bool showsAccounts_ = false;
    bool unified_ = false;
    std::uint64_t resets_ = 0;
    // Runs a job on the store's background executor.
    std::function<void(std::function<void()>)> release_;
    void release(std::shared_ptr<std::vector<ListItem>> old);
    void apply(std::vector<ListItem> next, std::optional<std::vector<ListChange>> steps, bool motion);
    // The lines to change in place: copied first while someone shares them.
    std::vector<ListItem>& editLines();
    void dataChangedEverywhere();
};

}  // namespace corvane
