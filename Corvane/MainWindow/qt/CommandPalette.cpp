/*
 * Builds the palette's commands from the store, ranks them against the typed text and runs the
 * chosen one. A change in a watched store group or in the keymap goes to follow(), which rebuilds
 * entries_ and catalogue_ and then calls rank(); an edit of the query calls rank() alone. rank()
 * fills results_ and the row model in the same order, so one index serves both. submit() goes from
 * the highlighted row's id back to the closure in entries_, queues it and closes the palette by
 * clearing the store's flag.
 */
#include "MainWindow/qt/CommandPalette.h"

#include <algorithm>
#include <string_view>

#include <memory>

#include <QMetaObject>
#include <QStringList>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <QVariantMap>

#include "Accounts/MailboxRef.h"
#include "Kit/qt/ComposeDraftOpener.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "Kit/core/KeycapHint.h"
#include "Kit/core/MailboxGlyph.h"
#include "MainWindow/qt/KeymapStore.h"
#include "MainWindow/qt/MainToolbar.h"
#include "MainWindow/qt/StoreWatch.h"
#include "MessageList/CommandSearch.h"
#include "MessageList/MessageThread.h"
#include "Organize/InboxTab.h"
#include "Support/ShortTime.h"
#include "Surfaces/GoToDestination.h"
#include "Surfaces/ReaderCommand.h"
#include "Surfaces/ShortcutAction.h"
#include "Surfaces/TriageAction.h"
#include "Store/SearchQuery.h"
#include "Support/Clock.h"
#include "Triage/ScreenerDecision.h"
#include "Support/LinuxWording.h"

namespace corvane {

namespace {

// results() gives this id to the search row and submit() recognises the row by it, as that row has
// no Entry. No catalogue entry may use the same id, or its own closure would never run.
constexpr std::string_view kSearchRowID = "search-mail";

// Spaces and tabs off both ends; line breaks stay.
QString paletteTrimmed(const QString& text) {
    qsizetype begin = 0, end = text.size();
    // The category takes in the no-break space and the other Unicode spaces as well as the plain
    // one. QString::trimmed() would strip line breaks too.
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// What a screen reader says for the row's keys: "Shortcut: Ctrl Shift R", "Shortcut: G then I".
QString spokenShortcut(const QString& shortcut) {
    if (shortcut.isEmpty()) return {};
    const auto text = shortcut.toStdString();
    // A space marks keys pressed one after the other: "G I" becomes the caps G and I. Text without
    // a space is one chord, which KeycapHint splits into its caps.
    const bool sequence = text.find(' ') != std::string::npos;
    std::vector<std::string> caps;
    if (sequence) {
        for (const auto& piece : shortcut.split(u' ', Qt::SkipEmptyParts)) caps.push_back(piece.toStdString());
    } else {
        caps = KeycapHint::keysFromText(text);
    }
    return QStringLiteral("Shortcut: ") + QString::fromStdString(KeycapHint::accessibilityLabel(caps, sequence));
}

// An empty key text becomes no shortcut at all, so that an item never carries a shortcut that is
// present but blank.
std::optional<std::string> paletteHint(const QString& hint) {
    return hint.isEmpty() ? std::nullopt : std::optional<std::string>(hint.toStdString());
}

}  // namespace

CommandPalette::CommandPalette(StoreObject& store, KeymapStore& keymaps, MainToolbar& toolbar, Services services,
                               QObject* parent)
    : KeyboardPalette(parent), store_(store.store()), keymaps_(keymaps), toolbar_(toolbar), services_(std::move(services)) {
    // Only changes in these groups bring the catalogue up to date. If entries() starts to read
    // something from another group, that group belongs in this list, or its rows stay as they were
    // until the next follow().
    watch_ = std::make_unique<StoreWatch>(
        store_,
        std::initializer_list<StoreGroup>{StoreGroup::requests, StoreGroup::accounts, StoreGroup::mailboxes,
                                          StoreGroup::selection, StoreGroup::reader, StoreGroup::books,
                                          StoreGroup::settings, StoreGroup::messages},
        [this] { follow(); });
    // The rows carry key hints and the footer names the preset, so a changed keymap needs a full
    // rebuild and not just a new ranking.
    connect(&keymaps_, &KeymapStore::changed, this, &CommandPalette::follow);
    follow();
}

// Defined here and not in the header because deleting watch_ needs the complete StoreWatch, which
// the header only declares.
CommandPalette::~CommandPalette() = default;

// Each opening starts empty, on the first row.
// The catalogue is built again whenever what it reads changes while the palette shows; a
// keystroke only ranks it again.
void CommandPalette::follow() {
    // Compares with the last call to find the moment of opening. restart() may run only then:
    // follow() also runs on store changes while the palette is open, and those must not wipe what
    // has been typed.
    const bool nowShown = shown();
    if (nowShown && !wasShown_) restart();
    wasShown_ = nowShown;
    // A hidden palette keeps no entries, so a store change then costs next to nothing, and the
    // messages, senders and templates held by the closures are let go.
    entries_ = nowShown ? entries() : std::vector<Entry>{};
    std::vector<CommandItem> items;
    items.reserve(entries_.size());
    // The catalogue gets copies of the items, while the closures stay in entries_. The id is the
    // only link between the two, and submit() follows it back.
    for (const auto& entry : entries_) items.push_back(entry.item);
    catalogue_ = CommandCatalogue(std::move(items));
    rank();
    Q_EMIT changed();
}

void CommandPalette::queryEdited() { rank(); }

namespace {

// A row as a screen reader names it: its title, and its second line after a comma.
QString paletteSpokenName(const CommandItem& item) {
    const auto title = QString::fromStdString(item.title);
    return item.subtitle && !item.subtitle->empty() ? title + QStringLiteral(", ") + QString::fromStdString(*item.subtitle)
                                                    : title;
}

}  // namespace

// The row counts within results_ as last ranked. An index outside it, such as a cursor on an empty
// list, gives an empty name.
QString CommandPalette::spokenRow(int row) const {
    return row >= 0 && std::size_t(row) < results_.size() ? paletteSpokenName(results_[std::size_t(row)]) : QString();
}

void CommandPalette::rank() {
    // Stored before the rows are laid out, since submit(), spokenRow() and rowCount() all read
    // results_ and have to agree with what the model shows.
    results_ = results();
    std::vector<PaletteRow> rows;
    rows.reserve(results_.size());
    std::string previous;
    bool first = true;
    for (const auto& item : results_) {
        // Rows keep their ranked order; a heading wherever the section changes.
        const auto header = first || item.section != previous ? QString::fromStdString(item.section) : QString();
        // As the ranking can mix sections, a heading can come back: the sections Go to, Go to,
        // App, Go to put headings on the first, third and fourth rows.
        previous = item.section;
        first = false;
        auto shortcut = QString::fromStdString(item.shortcut.value_or(""));
        // Has to be made before the shortcut is moved into the row below.
        auto spoken = spokenShortcut(shortcut);
        rows.push_back({QString::fromStdString(item.id), QString::fromStdString(item.title),
                        QString::fromStdString(item.subtitle.value_or("")), paletteSpokenName(item), std::move(shortcut),
                        std::move(spoken), QString::fromStdString(item.symbol), header});
    }
    rowModel_.setRows(std::move(rows));
}

// The flag in the store is the one source for whether the palette is open; wasShown_ only
// remembers its last value for follow().
bool CommandPalette::shown() const { return store_.requests().showCommandBar; }

// Titles and conditions are settled while the list is built, but the closures run later, after
// this call has returned. They therefore capture by value and never refer to a local of this
// function. Each id has to be unique, as submit() runs the first entry that matches.
std::vector<CommandPalette::Entry> CommandPalette::entries() const {
    std::vector<Entry> list;
    const auto add = [&](std::string id, std::string title, std::optional<std::string> subtitle,
                         std::vector<std::string> keywords, std::optional<std::string> shortcut, std::string symbol,
                         std::string section, std::function<void()> run) {
        // The item's fields are filled by position, so these arguments have to keep the order of
        // CommandItem's members.
        list.push_back({CommandItem{std::move(id), std::move(title), std::move(subtitle), std::move(keywords),
                                    std::move(shortcut), std::move(symbol), std::move(section)},
                        std::move(run)});
    };
    // The person's key for the action, else its fixed menu keys.
    const auto hint = [this](std::string_view action) -> std::optional<std::string> {
        // The length is passed along because a string_view need not end in a null character.
        const auto key = keymaps_.displayKey(QString::fromUtf8(action.data(), qsizetype(action.size())));
        if (!key.isEmpty()) return key.toStdString();
        const auto menu = KeymapStore::menuKey(QString::fromUtf8(action.data(), qsizetype(action.size())));
        return paletteHint(menu);
    };
    // For keys written out here as Mac glyphs and not looked up in the keymap; LinuxWording puts
    // them into the words used on this platform.
    const auto fixed = [](std::string_view glyphs) -> std::optional<std::string> { return LinuxWording::menuKeys(glyphs); };

    // 1. The toast's undo, while it can be taken back.
    if (const auto& toast = store_.toast(); toast && toast->canUndo)
        add("undo", "Undo " + undoActionName(*toast), toast->text, {"revert", "back"}, fixed("⌘Z"),
            "arrow.uturn.backward", "Message", [this] { store_.performToastUndo(); });

    // 2. What acts on the selection: the focused conversation or the rows picked.
    const std::size_t bulkCount = store_.bulkSelection().size();
    // Picked rows take precedence: with any of them, the commands below are worded and chosen for
    // the selection, even if a message is focused as well.
    const bool bulk = bulkCount > 0;
    const auto& shownRows = store_.listRows();
    // Null when no message is selected or when the selected one is in none of the listed threads.
    // Without picked rows either, the whole section is left out.
    const SharedThread focused =
        store_.selectedMessageID() ? shownRows.threadContaining(*store_.selectedMessageID()) : nullptr;
    if (bulk || focused) {
        // Left empty for picked rows, which drops the reply, forward, reader and unsubscribe
        // commands below, as they need one open message.
        const auto open = bulk ? std::optional<OpenMessage>() : store_.openMessage();
        const auto selectedThreads = bulk ? store_.selectedThreads(shownRows) : std::vector<MessageThread>{};
        // The heading counts the selected threads found among the listed rows, so three of them
        // read "3 Selected". It is also the section name, which keeps these commands under one
        // heading.
        const std::string sel = bulk ? std::to_string(selectedThreads.size()) + " Selected" : "Message";
        add("archive", "Archive", std::nullopt, {"done"}, hint("archive"), "archivebox", sel,
            [this] { store_.archiveBulkSelection(); });
        add("snooze", "Snooze…", std::nullopt, {"later", "remind"}, hint("snooze"), "moon.zzz", sel, [this, bulk] {
            // For picked rows the list's own snooze chooser is opened through its UI state; a
            // single conversation goes through triage.
            if (bulk) return store_.changeListUI([](ListUIState& ui) { ui.bulkSnoozeOpen = true; });
            store_.performTriage(TriageAction::snooze);
        });
        add("move", "Move to Folder…", std::nullopt, {"file", "label", "folder"}, hint("moveToFolder"), "folder", sel,
            [this] { store_.requestMove(false); });
        // The same request as the move above; the flag is what tells a copy from a move.
        add("copy", "Copy to Folder…", std::nullopt, {"duplicate", "folder", "label", "tag"}, std::nullopt,
            "plus.square.on.square", sel, [this] { store_.requestMove(true); });
        if (store_.selectionHasGmailMessages())
            add("gmailLabel", "Label…", std::nullopt, {"gmail", "label", "tag", "add label", "remove label"},
                std::nullopt, "tag", sel, [this] { store_.requestLabels(); });
        // At most one of the two junk rows is offered, and both show the key of the "junk" action.
        // Outside the junk folder the row depends on whether the selection can be moved there.
        if (toolbar_.viewingJunk())
            add("notJunk", "Not Junk", std::nullopt, {"spam", "inbox"}, hint("junk"), "checkmark.shield", sel,
                [this] { store_.markSelectionNotJunk(); });
        else if (store_.canMoveSelectionToJunk())
            add("junk", "Move to Junk", std::nullopt, {"spam"}, hint("junk"), "xmark.bin", sel,
                [this] { store_.moveSelectionToJunk(false); });
        add("pin", "Pin / Unpin", std::nullopt, {"top", "keep"}, hint("pin"), "pin", sel, [this] { store_.togglePin(); });
        add("mute", "Mute / Unmute", std::nullopt, {"silence", "ignore"}, hint("mute"), "bell.slash", sel,
            [this] { store_.toggleMute(); });
        // Replying, forwarding and the reader's commands wait for the parsed message. While it is
        // open but not yet parsed, the rows are absent.
        if (open && open->parsed) {
            // Reply, Reply All and Forward go through the toolbar's trigger, so the palette and
            // the toolbar share one path.
            add("reply", "Reply", std::nullopt, {}, hint("reply"), "arrowshape.turn.up.left", "Message",
                [this] { toolbar_.trigger(QStringLiteral("reply")); });
            add("replyAll", "Reply All", std::nullopt, {}, hint("replyAll"), "arrowshape.turn.up.left.2", "Message",
                [this] { toolbar_.trigger(QStringLiteral("replyAll")); });
            add("forward", "Forward", std::nullopt, {}, hint("forward"), "arrowshape.turn.up.right", "Message",
                [this] { toolbar_.trigger(QStringLiteral("forward")); });
            for (const auto command : ReaderCommand::allCases()) {
                // The title and symbol come from the shortcut action with the same raw value; a
                // reader command without one gets no row. The "reader-" prefix keeps these ids
                // apart from the others.
                const auto action = ShortcutAction::fromRawValue(command.rawValue());
                if (!action) continue;
                add("reader-" + std::string(command.rawValue()), std::string(action->title()), std::nullopt,
                    {"thread", "conversation", "quote"}, hint(command.rawValue()), std::string(action->symbolName()),
                    "Message", [command] { MailStore::postReaderCommand(command); });
            }
            if (MailStore::navigationHooks().openInNewWindow)
                add("openWindow", "Open in New Window", std::nullopt, {"window", "detach"}, hint("openInNewWindow"),
                    "macwindow.badge.plus", "Message", [this] {
                        // Fetched and tested again because the closure runs later than the check
                        // that offered the row, and calling an empty std::function throws.
                        if (const auto& openInNewWindow = MailStore::navigationHooks().openInNewWindow)
                            openInNewWindow(store_);
                    });
        }
        // Reads "Unstar" only if every selected thread is flagged: two flagged out of three still
        // give "Star". The test for empty is needed because all_of is true for an empty range.
        const bool starred = bulk ? !selectedThreads.empty() && std::ranges::all_of(selectedThreads, [](const MessageThread& t) {
            return t.isFlagged();
        })
                                  : store_.selectedSummary() && store_.selectedSummary()->isFlagged();
        add("star", starred ? "Unstar" : "Star", std::nullopt, {"flag"}, hint("star"), "star", sel,
            [this] { store_.toggleStarBulkSelection(); });
        // The two piles are offered for a single conversation only, never for picked rows.
        if (!bulk) {
            add("replyLater", "Reply Later", std::nullopt, {"pile", "todo"}, hint("replyLater"),
                "arrowshape.turn.up.left.circle", "Message", [this] { store_.togglePile(PileKind::replyLater); });
            add("setAside", "Set Aside", std::nullopt, {"keep", "pile"}, hint("setAside"), "tray.and.arrow.down",
                "Message", [this] { store_.togglePile(PileKind::setAside); });
        }
        add("trash", bulk ? "Move to Trash" : "Move to Trash…", std::nullopt, {"delete"}, hint("delete"), "trash", sel,
            [this, bulk] {
                // bulk is the state when the row was built. The picked rows are looked at again on
                // running, since they may have been cleared in between; then the trashing falls
                // back to trashSelected().
                if (!bulk) return store_.performTriage(TriageAction::delete_);
                if (!store_.bulkSelection().empty()) return store_.trashSelection();
                store_.trashSelected();
            });
        // One unread message among the picked rows is enough for the row to read "Mark as Read".
        const bool unread = bulk ? store_.selectionHasUnread() : store_.selectedMessageIsUnread();
        add("read", unread ? "Mark as Read" : "Mark as Unread", std::nullopt, {}, hint("toggleRead"),
            unread ? "envelope.open" : "envelope.badge", sel, [this] { store_.toggleReadBulkSelection(); });

        // The sender of the selected message.
        const auto summary = bulk ? std::nullopt : store_.selectedSummary();
        // front() needs at least one sender. If a message has several, the commands below act on
        // the first alone.
        if (summary && !summary->from.empty()) {
            const MailAddress sender = summary->from.front();
            const std::string who = sender.name ? *sender.name : sender.email;
            // Offered only when the open message gives a way to unsubscribe. The closure keeps its
            // own summary and parsed message, so it acts on the message named in the row even if
            // the selection has moved on.
            if (open && store_.unsubscribeMethod(*open))
                add("unsubscribe", "Unsubscribe from " + who + "…", std::nullopt, {"list", "newsletter"}, std::nullopt,
                    "envelope.badge.shield.half.filled", "Message",
                    [this, summary = *summary, parsed = open->parsed] { store_.requestUnsubscribe(summary, parsed); });
            add("block", "Block " + who, std::nullopt, {"spam", "screen"}, std::nullopt, "hand.raised", "Screener",
                [this, sender] { store_.decideScreener(ScreenerDecision::blocked, sender); });
            add("allow", "Allow " + who, std::nullopt, {"screen", "trust"}, std::nullopt, "checkmark.seal", "Screener",
                [this, sender] { store_.decideScreener(ScreenerDecision::allowed, sender); });
            // One row for each inbox tab, for this sender. These ids start with "tab-" and those
            // that merely open a tab with "show-", so the two sets can't collide.
            for (const auto tab : InboxTab::allCases())
                add("tab-" + std::string(tab.rawValue()), "Always Put " + who + " in " + std::string(tab.title()),
                    std::nullopt, {"move", "tab", "sort"}, std::nullopt, std::string(tab.symbol()), "Screener",
                    [this, tab, sender] { store_.setTab(tab, sender, false); });
        }
    }

    // 3. Writing.
    const auto composeKey = keymaps_.displayKey(QStringLiteral("compose"));
    if (toolbar_.canCompose())
        add("compose", "New Message", std::nullopt, {"compose", "write"},
            composeKey.isEmpty() ? fixed("⌘N") : composeKey.toStdString(), "square.and.pencil", "Write",
            [this] { toolbar_.newMessage(); });
    // Each saved template starts a new message of its own, in a compose window.
    if (toolbar_.canCompose())
        for (const auto& mailTemplate : store_.books().templates) {
            // The capture copies the template, though the loop variable refers into the store, so
            // the row still works if the templates change before it runs. The name is a keyword
            // too.
            const auto id = mailTemplate.id.string();
            add("template-" + id, "New from Template: " + mailTemplate.name, std::nullopt,
                {"template", mailTemplate.name}, std::nullopt, "doc.text", "Write",
                [this, mailTemplate] { ComposeDraftOpener::open(store_.newDraft(mailTemplate)); });
        }

    // 4. Go to.
    const auto& hooks = MailStore::navigationHooks();
    // From two accounts on, the inbox row reads "All Inboxes", each account gets a row of its own,
    // and the folder rows name their account.
    const bool several = store_.accounts().size() >= 2;
    // Offered with no account as well.
    add("go-inbox", several ? "All Inboxes" : "Inbox", std::nullopt, {"inbox", "home"}, hint("goToInbox"), "tray.2",
        "Go to", [this] { store_.goTo(GoToDestination::inbox); });
    add("go-toReply", "To Reply", std::nullopt, {"reply", "waiting"}, hint("goToToReply"), "arrowshape.turn.up.left",
        "Go to", [this] { store_.goTo(GoToDestination::toReply); });
    // Snoozed and Drafts appear only if the hook finds a place for them. The hook itself is tested
    // first, because it may be unset and calling an empty std::function throws.
    if (hooks.target && hooks.target(store_, GoToDestination::snoozed))
        add("go-snoozed", "Snoozed", std::nullopt, {"later"}, hint("goToSnoozed"), "moon.zzz", "Go to",
            [this] { store_.goTo(GoToDestination::snoozed); });
    if (hooks.target && hooks.target(store_, GoToDestination::drafts))
        add("go-drafts", "Drafts", std::nullopt, {}, hint("goToDrafts"), "doc", "Go to",
            [this] { store_.goTo(GoToDestination::drafts); });
    add("go-flagged", "Flagged", std::nullopt, {"starred", "star"}, hint("goToFlagged"), "flag", "Go to",
        [this] { store_.goTo(GoToDestination::flagged); });
    // The Screener, Blocked and Outbox are reached by selecting their mailbox directly; the rows
    // above go through goTo().
    add("go-screener", "The Screener", std::nullopt, {"strangers", "first-time"}, fixed("⌥⌘1"),
        "person.crop.circle.badge.questionmark", "Go to", [this] { store_.setSelectedMailbox(MailboxRef::screener()); });
    add("go-blocked", "Blocked", std::nullopt, {}, std::nullopt, "hand.raised", "Go to",
        [this] { store_.setSelectedMailbox(MailboxRef::blocked()); });
    add("go-outbox", "Outbox", std::nullopt, {"scheduled", "send later"}, fixed("⌥⌘2"), "tray.and.arrow.up",
        "Go to", [this] { store_.setSelectedMailbox(MailboxRef::outbox()); });
    for (const auto tab : InboxTab::allCases())
        add("show-" + std::string(tab.rawValue()), "Show " + std::string(tab.title()), std::nullopt, {"tab"},
            std::nullopt, std::string(tab.symbol()), "Go to", [this, tab] {
                // The order counts: first the inbox has to be selected, then the tabs turned on,
                // and only then is there a tab to choose. Without a home mailbox the current one
                // stays selected.
                if (!store_.isInboxSelected())
                    if (auto home = store_.homeMailbox()) store_.setSelectedMailbox(std::move(home));
                store_.setSplitInbox(true);
                store_.selectInboxTab(tab);
            });

    // 5. Profiles.
    const auto profiles = hooks.profiles ? hooks.profiles(store_) : std::vector<SearchProfile>{};
    if (!profiles.empty()) {
        // Position 0 stands for all Profiles, so the single ones count from 1.
        add("profile-all", "All Profiles", std::nullopt, {"desk", "everything"}, hint("allProfiles"), "square.grid.2x2",
            "Profiles", [this] { store_.selectProfile(0); });
        for (std::size_t i = 0; i < profiles.size(); ++i) {
            const auto& profile = profiles[i];
            // Only the first nine have a digit key: index 0 shows 1, index 8 shows 9, and index 9
            // shows none. The position passed to selectProfile() is the same number as the digit.
            add("profile-" + profile.id, "Go to Profile: " + profile.name, std::nullopt,
                {"profile", "desk", profile.name}, i < 9 ? std::optional<std::string>(fixed("⌃" + std::to_string(i + 1))) : std::nullopt,
                profile.symbol.value_or("square.grid.2x2"), "Profiles",
                [this, position = int(i) + 1] { store_.selectProfile(position); });
        }
    }

    // 6. Accounts, with several.
    if (several)
        for (const auto& account : store_.accounts()) {
            // An account without a name goes by its address, which is on the second line in either
            // case.
            const std::string label = account.name.empty() ? account.email : account.name;
            add("account-" + account.id.string(), "Go to Account: " + label, account.email,
                {"account", account.email, label}, std::nullopt, "person.crop.circle", "Accounts", [this, id = account.id] {
                    // The inbox is looked up on running, so folders loaded since the row was built
                    // count. If none is known, the path falls back to INBOX, the name IMAP
                    // reserves for it.
                    const auto inbox = store_.specialMailbox(SpecialUse::inbox, id);
                    store_.setSelectedMailbox(MailboxRef{id, inbox ? inbox->path : std::string("INBOX")});
                });
        }

    // A new account, in the main window's account sheet.
    add("addAccount", "Add Account…", std::nullopt, {"new account", "sign in", "set up"}, std::nullopt, "plus",
        "Accounts", [this] {
            // The account being edited is cleared in the same change that shows the sheet, so the
            // sheet never appears with a previous account still set.
            store_.changeRequests([](StoreRequests& requests) {
                requests.editingAccount.reset();
                requests.showAccountSetup = true;
            });
        });

    // 7. Every folder of every account.
    for (const auto& account : store_.accounts()) {
        // An account whose folders are not in the store adds no rows here, though it still has its
        // row under Accounts.
        const auto found = store_.mailboxes().find(account.id);
        if (found == store_.mailboxes().end()) continue;
        for (const auto& mailbox : found->second) {
            // Some folders only hold other folders and can't be opened, so they get no row.
            if (!mailbox.isSelectable()) continue;
            const MailboxRef ref{account.id, mailbox.path};
            // The account's id is part of the row's id, because two accounts can both have a
            // folder with the path "Archive". Without it submit() would open the first one for
            // either row.
            add("box-" + account.id.string() + "-" + mailbox.path, mailbox.displayName(),
                several ? std::optional<std::string>(account.email) : std::nullopt, {}, std::nullopt,
                std::string(MailboxGlyph::fromSpecialUse(mailbox.specialUse).symbolName()), "Mailboxes",
                [this, ref] { store_.setSelectedMailbox(ref); });
        }
    }

    // 8. The app's view switches.
    add("unreadOnly", store_.quickFilter() == QuickFilter::unread ? "Show All Mail" : "Show Unread Only", std::nullopt,
        {"filter", "unread"}, hint("unreadOnly"), "envelope.badge", "App", [this] {
            store_.setQuickFilter(store_.quickFilter() == QuickFilter::unread ? QuickFilter::all : QuickFilter::unread);
        });
    add("refresh", "Check for New Mail", std::nullopt, {}, fixed("⇧⌘N"), "arrow.clockwise", "App",
        [this] { store_.checkForNewMail(); });
    add("cheatSheet", "Keyboard Shortcuts", std::nullopt, {"keys", "help", "shortcuts"}, hint("cheatSheet"), "keyboard",
        "App", [this] {
            // The service may be unset, and the row then does nothing.
            if (services_.showShortcuts) services_.showShortcuts();
        });
    add("bubbles",
        store_.bubbleConversation() ? "Show Conversations as Letters" : "Show Conversations as Chat Bubbles",
        std::nullopt, {}, std::nullopt, "bubble.left.and.bubble.right", "App",
        [this] { store_.setBubbleConversation(!store_.bubbleConversation()); });
    add("split", store_.splitInbox() ? "Turn Off Inbox Tabs" : "Turn On Inbox Tabs", std::nullopt, {}, std::nullopt,
        "rectangle.split.3x1", "App", [this] { store_.setSplitInbox(!store_.splitInbox()); });
    if (store_.showsInboxTabs()) {
        const InboxTab tab = store_.inboxTab();
        const bool grouped = store_.listUI().groupedTabs.contains(tab);
        const std::string tabTitle(tab.title());
        // Unlike the switches above, this closure keeps the tab and the state its title was made
        // from, so it does what the row says even if another tab has been chosen meanwhile.
        add("groupBySender", grouped ? "Stop Grouping " + tabTitle + " by Sender" : "Group " + tabTitle + " by Sender",
            std::nullopt, {"sender", "collapse", "bundle"}, std::nullopt, "person.2", "App",
            [this, tab, grouped] { store_.setGroupBySender(!grouped, tab); });
    }
    add("settings", "Settings…", std::nullopt, {"preferences", "options"}, std::nullopt, "gearshape", "App", [this] {
        if (services_.openSettings) services_.openSettings();
    });
    return list;
}

std::optional<std::string> CommandPalette::searchSummary(const std::string& trimmed) const {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar follows the default locale and time zone. If ICU can't make one, the search row
    // merely lacks its second line and still works.
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return std::nullopt;
    auto summary = SearchQuery::parse(trimmed).humanDescription(*calendar, timeLocale(),
                                                                 store_.environment().clock->now());
    // An empty description becomes no subtitle, so the row shows and speaks its title alone.
    if (summary.empty()) return std::nullopt;
    return summary;
}

QString CommandPalette::trimmedQuery() const { return paletteTrimmed(query_); }

std::vector<CommandItem> CommandPalette::results() const {
    if (!shown()) return {};
    // The text is ranked as typed, blanks included; only the search row uses the trimmed text.
    auto ranked = CommandSearch::search(query_.toStdString(), catalogue_, rankedLimit);
    const auto trimmed = trimmedQuery();
    // Nothing typed, or only blanks, gives the ranked commands without a search row.
    if (trimmed.isEmpty()) return ranked;
    const auto searchKey = keymaps_.displayKey(QStringLiteral("search"));
    // Added after the ranking, so it is first however well a command matches and doesn't count
    // towards the limit: 40 ranked commands make 41 rows.
    ranked.insert(ranked.begin(),
                  CommandItem{std::string(kSearchRowID),
                              "Search Mail for “" + trimmed.toStdString() + "”",
                              searchSummary(trimmed.toStdString()),
                              {},
                              paletteHint(searchKey),
                              "magnifyingglass",
                              "Search"});
    return ranked;
}

QVariantList CommandPalette::rows() const { return rowModel_.rowMaps(); }

QString CommandPalette::emptyText() const {
    return QStringLiteral("No command matches “") + query_ + QStringLiteral("”.");
}

QString CommandPalette::footer() const { return keymaps_.presetName() + QStringLiteral(" keys"); }

void CommandPalette::submit() {
    // With no row highlighted nothing runs, and the palette stays open.
    if (!cursor_.inside(int(results_.size()))) return;
    // The id, the text and the closure are taken as copies before close(), because closing leads
    // to follow(), which empties results_ and entries_.
    const auto id = results_[std::size_t(cursor_.index)].id;
    const auto search = trimmedQuery();
    std::function<void()> action;
    if (id == kSearchRowID) {
        // The search text is captured now, since the closure runs after the palette has closed and
        // the query may have been reset by then.
        action = [this, search] { store_.setSearchText(search.toStdString() + " "); };
    } else {
        // The first entry of an id wins.
        for (const auto& entry : entries_)
            if (entry.item.id == id) {
                action = entry.run;
                break;
            }
    }
    // The palette is gone before the command changes the store or opens a window: the command
    // is queued as the palette closes, ahead of the window's taking the keys back from it, so a
    // sheet or window the command opens takes them instead of the list behind.
    if (action) QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
    // Reached whether or not an entry was found, so choosing a row always closes the palette.
    close();
}

void CommandPalette::close() {
    // Clears the flag and nothing else; the watch on the store then calls follow(), which drops
    // the entries and the rows.
    store_.changeRequests([](StoreRequests& requests) { requests.showCommandBar = false; });
}

// Counts the same list that submit() and spokenRow() index, so a cursor kept below this number is
// valid for both.
int CommandPalette::rowCount() const { return int(results_.size()); }

}  // namespace corvane
