/*
 * Works out the main toolbar's buttons and search field from the store and the key map, and
 * carries out the clicks. build makes the button list afresh; current, items and byID each cache a
 * form of it, and a handler on changed empties those caches when the store or the key map reports
 * a change. trigger passes the caches by and builds again, so a click is judged by the present
 * state. The ids link the two: a button listed in build acts through the branch with its id in
 * trigger.
 */
#include "MainWindow/qt/MainToolbar.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Accounts/Mailbox.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/qt/KeymapStore.h"
#include "Kit/qt/ReplyDraft.h"
#include "MainWindow/qt/StoreWatch.h"
#include "Support/LinuxWording.h"
#include "Surfaces/ShortcutAction.h"

namespace corvane {

namespace {

// Compares without regard to case, so "\flagged" matches "\Flagged". The four-iterator form of
// equal also compares lengths, so a mere prefix does not match. The casts matter because tolower
// is undefined for a negative char, which bytes above 127 can be.
bool hasFlag(const MessageSummary& message, std::string_view flag) {
    return std::any_of(message.flags.begin(), message.flags.end(), [&](std::string_view f) {
        return std::equal(f.begin(), f.end(), flag.begin(), flag.end(),
                          [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
    });
}

}  // namespace

MainToolbar::MainToolbar(StoreObject& store, KeymapStore& keymaps, std::function<void(const QVariantMap&)> openCompose,
                         QObject* parent)
    : QObject(parent), store_(store.store()), keymaps_(keymaps), openCompose_(std::move(openCompose)) {
    watch_ = std::make_unique<StoreWatch>(
        store_,
        std::initializer_list<StoreGroup>{StoreGroup::accounts, StoreGroup::mailboxes, StoreGroup::selection,
                                          StoreGroup::messages, StoreGroup::reader, StoreGroup::requests,
                                          StoreGroup::books, StoreGroup::settings,
                                          StoreGroup::search},
        [this] { Q_EMIT changed(); });
    // A changed key binding alters the buttons' hints, so it has to empty the caches as well.
    connect(&keymaps_, &KeymapStore::changed, this, &MainToolbar::changed);
    // Connected first, so the bindings that hear of a change read fresh items.
    connect(
        this, &MainToolbar::changed, this,
        [this] {
            // The caches build on one another, byID_ from items_ and items_ from current_, so all
            // go together; one left standing would keep serving old buttons.
            current_.reset();
            items_.reset();
            byID_.reset();
            // changed fires for many reasons. The chips have their own signal, sent only when the
            // tokens really differ, so they are not rebuilt at each change of selection.
            if (store_.searchTokens() != shownTokens_) {
                shownTokens_ = store_.searchTokens();
                Q_EMIT searchTokensChanged();
            }
        },
        Qt::DirectConnection);
    // Starts from the tokens already present; otherwise the first unrelated change would announce
    // them as new.
    shownTokens_ = store_.searchTokens();
}

MainToolbar::~MainToolbar() = default;

bool MainToolbar::viewingJunk() const {
    const auto& selected = store_.selectedMailbox();
    // A virtual mailbox belongs to no single account, so there is no one Junk folder to compare it
    // with.
    if (!selected || selected->accountID == MailboxRef::virtualAccountID()) return false;
    const auto junk = store_.specialMailbox(SpecialUse::junk, selected->accountID);
    // The Junk folder was looked up in the selected mailbox's own account, so comparing the paths
    // is enough.
    return junk && junk->path == selected->path;
}

// The selected message's account decides. With no selection, or when its account is not found, the
// account new mail is written from stands in, so the label button still has a fitting title.
bool MainToolbar::gmailMode() const {
    std::optional<MailAccount> account;
    if (const auto selected = store_.selectedSummary()) account = store_.account(*selected);
    if (!account) account = store_.defaultComposeAccount();
    return account && MailStore::isGmailAccount(*account);
}

// The label picker for the selected conversations of the Gmail account.
void MainToolbar::requestLabels() { store_.requestLabels(); }

bool MainToolbar::canCompose() const { return store_.canCompose(); }

QString MainToolbar::searchText() const { return QString::fromStdString(store_.searchText()); }

void MainToolbar::setSearchText(const QString& text) {
    // An unchanged text stops here, so a search field bound in both directions does not send the
    // store's own text back to it.
    if (text != searchText()) store_.setSearchText(text.toStdString());
}

QString MainToolbar::searchPrompt() const {
    const auto& selected = MailStore::navigationHooks().selectedProfile;
    // The hook may be unset, which counts as no profile. With a profile named "Work" the prompt
    // reads "Search Work".
    const auto profile = selected ? selected(store_) : std::nullopt;
    return profile ? QStringLiteral("Search ") + QString::fromStdString(profile->name) : QStringLiteral("Search");
}

// The chips keep the order of the store's tokens, because removeSearchToken takes a chip's
// position as the token's index.
QVariantList MainToolbar::searchTokens() const {
    QVariantList chips;
    for (const auto& token : store_.searchTokens())
        chips.append(QVariantMap{{"title", QString::fromStdString(token.title())},
                                 {"symbol", QString::fromStdString(std::string(token.symbol()))}});
    return chips;
}

QVariantList MainToolbar::searchSuggestions() const {
    static constexpr std::size_t shownSuggestions = 6;
    QVariantList rows;
    for (const auto& suggestion : store_.searchSuggestions(shownSuggestions)) {
        const auto title = QString::fromStdString(suggestion.title);
        const auto subtitle = QString::fromStdString(suggestion.subtitle.value_or(""));
        // The accessible name joins both texts, as in "Anna, From"; an empty subtitle leaves the
        // title alone, without a trailing comma.
        rows.append(QVariantMap{{"id", QString::fromStdString(suggestion.id)},
                                {"title", title},
                                {"subtitle", subtitle},
                                {"symbol", QString::fromStdString(suggestion.symbol)},
                                {"completion", QString::fromStdString(suggestion.completion)},
                                {"accessibleName", subtitle.isEmpty() ? title : title + ", " + subtitle}});
    }
    return rows;
}

// The completion replaces the whole search text; it is not added to what was typed.
void MainToolbar::chooseSuggestion(const QString& completion) { store_.setSearchText(completion.toStdString()); }

void MainToolbar::removeSearchToken(int index) {
    const auto& tokens = store_.searchTokens();
    // The index comes from the caller and may be older than the token list. The sign is tested
    // before the cast, since a negative number would turn into a huge unsigned one.
    if (index < 0 || static_cast<std::size_t>(index) >= tokens.size()) return;
    // Tokens are never doubled, so toggling the token's own text takes off exactly this one.
    store_.toggleSearchToken(tokens[static_cast<std::size_t>(index)].token());
}

void MainToolbar::endSearch() { store_.clearSearch(); }

std::vector<MainToolbar::Item> MainToolbar::build() const {
    // Ticked conversations take precedence over the selected message: with ticks present, the
    // reply commands are off and the unread and starred states are read from the ticked ones.
    const bool bulk = !store_.bulkSelection().empty();
    const auto selected = store_.selectedSummary();
    const bool hasSelection = bulk || selected.has_value();
    const auto& open = store_.openMessage();
    // Replying and forwarding need one open message whose content is already parsed; until then
    // the three buttons stay disabled.
    const bool canReply = !bulk && open && open->parsed;
    const bool junkView = viewingJunk();
    const bool gmail = gmailMode();
    // The question the toggle itself asks: in conversation view, whether the conversation has
    // unread messages, so the title says what a click does.
    const bool unread = bulk ? store_.selectionHasUnread() : store_.selectedMessageIsUnread();
    bool starred = false;
    if (bulk) {
        const auto threads = store_.selectedThreads();
        // Starred only when all the ticked conversations are: with two of three starred the button
        // still says "Star". The empty test is needed because all_of is true for an empty range.
        starred = !threads.empty() && std::all_of(threads.begin(), threads.end(), [](const MessageThread& t) {
            return t.isFlagged();
        });
    } else {
        starred = selected && hasFlag(*selected, "\\Flagged");
    }
    const bool inTrash = !bulk && store_.selectionIsInTrash();

    // The key map's key for the action, else its fixed menu key.
    const auto hint = [this](ShortcutAction action, bool menuFallback = true) {
        // A key in the key map wins over the fixed menu key. Callers passing false, such as snooze
        // and pin, get no hint at all unless the key map has one.
        if (const auto key = keymaps_.keymap().displayKey(action)) return QString::fromStdString(*key);
        const auto menu = menuFallback ? action.menuShortcutText() : std::nullopt;
        return menu ? QString::fromStdString(*menu) : QString();
    };
    // The values are id, title, symbol, hint, enabled and shown by default. Where a title depends
    // on state it names what the click will do, so its condition has to match the branch trigger
    // takes. The permanent delete shows no key. Inside Junk the junk button needs only a
    // selection; elsewhere the store must also allow the move.
    return {
        {"archive", "Archive", "archivebox", hint(ShortcutAction::archive), hasSelection, true},
        {"delete", inTrash ? "Delete Permanently…" : "Move to Trash", "trash",
         inTrash ? QString() : hint(ShortcutAction::delete_), hasSelection, true},
        {"move", "Move to Folder…", "folder", hint(ShortcutAction::moveToFolder), hasSelection, true},
        {"label", gmail ? "Label…" : "Copy to Folder…", "tag", {}, hasSelection, true},
        {"snooze", "Snooze…", "moon.zzz", hint(ShortcutAction::snooze, false),
         hasSelection && store_.canSnoozeSelection(), true},
        {"read", unread ? "Mark as Read" : "Mark as Unread", unread ? "envelope.open" : "envelope.badge",
         hint(ShortcutAction::toggleRead), hasSelection, true},
        {"reply", "Reply", "arrowshape.turn.up.left", hint(ShortcutAction::reply), canReply, true},
        {"replyAll", "Reply All", "arrowshape.turn.up.left.2", hint(ShortcutAction::replyAll), canReply, true},
        {"forward", "Forward", "arrowshape.turn.up.right", hint(ShortcutAction::forward), canReply, true},
        {"junk", junkView ? "Not Junk" : "Move to Junk", junkView ? "checkmark.shield" : "xmark.bin",
         hint(ShortcutAction::junk), hasSelection && (junkView || store_.canMoveSelectionToJunk()), false},
        {"star", starred ? "Unstar" : "Star", starred ? "star.slash" : "star", hint(ShortcutAction::star), hasSelection,
         false},
        {"pin", "Pin", "pin", hint(ShortcutAction::pin, false), hasSelection, false},
        {"replyLater", "Reply Later", "arrowshape.turn.up.left.circle", hint(ShortcutAction::replyLater, false),
         !bulk && store_.selectedMessageID().has_value(), false},
        {"refresh", "Get New Mail", "arrow.clockwise", QString::fromStdString(LinuxWording::menuKeys("⇧⌘N")), !store_.accounts().empty(), false},
        {"commands", "Command Bar", "command", QString::fromStdString(LinuxWording::menuKeys("⌘K")), true, false},
    };
}

// Built at the first request after a change. The reference holds only until changed empties the
// cache, so it is not for keeping.
const std::vector<MainToolbar::Item>& MainToolbar::current() const {
    if (!current_) current_ = build();
    return *current_;
}

QVariantList MainToolbar::items() const {
    if (items_) return *items_;
    QVariantList list;
    for (const auto& item : current()) {
        // The tooltip adds the key when there is one: "Reply" with the hint "R" becomes "Reply
        // (R)".
        list.append(QVariantMap{{"id", item.id},
                                {"title", item.title},
                                {"symbol", item.symbol},
                                {"hint", item.hint},
                                {"tooltip", item.hint.isEmpty() ? item.title : item.title + " (" + item.hint + ")"},
                                {"enabled", item.enabled},
                                {"shownByDefault", item.shownByDefault}});
    }
    items_ = list;
    return list;
}

QVariantMap MainToolbar::byID() const {
    if (byID_) return *byID_;
    QVariantMap map;
    // A repeated id would overwrite the earlier entry here, so the ids in build have to be unique.
    for (const auto& entry : items()) map.insert(entry.toMap().value("id").toString(), entry);
    byID_ = map;
    return map;
}

void MainToolbar::newMessage() {
    // The empty map means no field is filled in beforehand. openCompose_ is tested because an
    // empty std::function throws when called.
    if (canCompose() && openCompose_) openCompose_({});
}

void MainToolbar::trigger(const QString& id) {
    // A command that cannot act now is disabled; a stale click does nothing.
    const auto all = build();
    const auto item = std::find_if(all.begin(), all.end(), [&](const Item& i) { return i.id == id; });
    // An id that build does not list is dropped in the same way as a disabled one.
    if (item == all.end() || !item->enabled) return;
    const bool bulk = !store_.bulkSelection().empty();
    const auto& open = store_.openMessage();
    // Archive, read and star make the same call with or without ticks; delete and snooze choose
    // theirs by `bulk`.
    if (id == "archive") return store_.archiveBulkSelection();
    if (id == "delete") return bulk ? store_.trashSelection() : store_.trashSelected();
    // The argument tells copying from moving: false here, true for the "Copy to Folder…" form of
    // the label button below.
    if (id == "move") return store_.requestMove(false);
    if (id == "label") return gmailMode() ? requestLabels() : store_.requestMove(true);
    if (id == "snooze") {
        // For ticked conversations this only opens the bulk snooze choice in the list; the single
        // message goes through the triage action.
        if (bulk) return store_.changeListUI([](ListUIState& ui) { ui.bulkSnoozeOpen = true; });
        return store_.performTriage(TriageAction::snooze);
    }
    if (id == "read") return store_.toggleReadBulkSelection();
    // Without an open message or a compose callback the id matches none of the later tests, so
    // nothing happens.
    if ((id == "reply" || id == "replyAll" || id == "forward") && open && openCompose_) {
        auto fields = id == "forward" ? ReplyDraft::forward(store_, *open)
                                      : ReplyDraft::reply(store_, *open, id == "replyAll");
        // Empty fields must not be passed on: openCompose_ would take them for a new blank
        // message, as in newMessage.
        if (!fields.isEmpty()) openCompose_(fields);
        return;
    }
    // Asks the same question build asked for the title, so "Not Junk" and "Move to Junk" each run
    // what they say.
    if (id == "junk") return viewingJunk() ? store_.markSelectionNotJunk() : store_.moveSelectionToJunk(false);
    if (id == "star") return store_.toggleStarBulkSelection();
    if (id == "pin") return store_.togglePin();
    if (id == "replyLater") return store_.togglePile(PileKind::replyLater);
    if (id == "refresh") return store_.checkForNewMail();
    if (id == "commands")
        store_.changeRequests([](StoreRequests& requests) { requests.showCommandBar = !requests.showCommandBar; });
}

}  // namespace corvane
