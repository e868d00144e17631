/*
 * Builds the sidebar as plain values read from the store: profile tiles, attention entries and one
 * flat list of rows. build fills the tiles and attention entries first, then has addInboxes,
 * addFavorites and addAccounts append to the same vector, so the order of those calls is the order
 * of the sections. Each section pushes its header first and stops there when the profile book says
 * it is collapsed. labelRow, mailboxRow and sidebarAccountRow fill the common fields and their
 * callers overwrite what differs, so a change to one of them reaches several kinds of row.
 */
#include "MainWindow/core/SidebarContent.h"

#include <algorithm>
#include <iterator>

#include "Accounts/ModifiedUTF7.h"
#include "Kit/core/AccountAvatar.h"
#include "Kit/core/MailboxGlyph.h"
#include "Kit/core/StationeryPalette.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/OutboxNotes.h"
#include "MailStore/core/ProfileCenter.h"
#include "Organize/UnifiedFolderResolver.h"
#include "Support/ControlCharacters.h"
#include "Support/LinuxWording.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// The accent has no fixed colour to name, so the flag is tested before the palette is asked.
std::string glyphTint(MailboxGlyph glyph) {
    const auto tint = glyph.tint();
    return tint.isAccent ? std::string("accent") : std::string(StationeryPalette::name(tint.fixed));
}

SidebarRow sectionHeader(std::string key, std::string title, const ProfileBook& book) {
    SidebarRow row;
    row.kind = SidebarRow::Kind::header;
    // Looked up before the key is moved into the row: after the move the parameter no longer
    // reliably holds the section's name.
    row.expanded = book.expansion.isSectionExpanded(key);
    row.key = std::move(key);
    row.title = std::move(title);
    row.accessibleName = row.title;
    return row;
}

// Fills a row that keeps the default kind, mailbox. A caller that later changes the title, count
// or kind has to rebuild accessibleName itself, since it is composed here once.
SidebarRow labelRow(std::string key, std::string title, std::string symbol, std::string tint, std::int64_t count,
                    std::string noun, MailboxRef ref, std::string help) {
    SidebarRow row;
    row.key = std::move(key);
    row.title = std::move(title);
    row.symbol = std::move(symbol);
    row.tint = std::move(tint);
    row.count = count;
    row.noun = std::move(noun);
    row.ref = std::move(ref);
    row.help = std::move(help);
    // Reads the row's fields because the parameters have been moved from. "Inbox" with 3 and
    // "unread" gives "Inbox, 3 unread"; with 0 it stays "Inbox".
    row.accessibleName = row.count < 1 ? row.title : row.title + ", " + std::to_string(row.count) + " " + row.noun;
    return row;
}

// An account missing from the map counts as 0, so callers needn't tell "no unread mail" from "no
// entry".
std::int64_t countOf(const std::map<Uuid, std::int64_t>& counts, const Uuid& id) {
    const auto found = counts.find(id);
    return found == counts.end() ? 0 : found->second;
}

// When the store knows no Inbox for the account, the path falls back to INBOX, the name IMAP
// reserves for it, so the row still has something to select.
MailboxRef inboxRefOf(const MailStore& store, const Uuid& account) {
    const auto inbox = store.specialMailbox(SpecialUse::inbox, account);
    return MailboxRef{account, inbox ? inbox->path : std::string("INBOX")};
}

// The account's symbol, emoji and short label, as its avatar and heading show them.
void addBadge(SidebarRow& row, const ProfileBook& book) {
    // accountID has to be set before this is called; without it the badge fields stay empty.
    if (!row.accountID) return;
    const auto badge = book.badge(*row.accountID);
    if (!badge) return;
    row.badgeSymbol = badge->symbol.value_or("");
    row.badgeEmoji = badge->emoji.value_or("");
    row.badgeLabel = badge->shortLabel.value_or("");
}

// Adds one Inbox row for a single account, or the unified row and perhaps one row per account. The
// Screener, Blocked and Outbox rows follow, each under its own condition; Blocked is given a count
// of 0, so it shows no number.
void addInboxes(std::vector<SidebarRow>& rows, MailStore& store, const ProfileBook& book) {
    rows.push_back(sectionHeader("inboxes", "Inboxes", book));
    // back() is the header pushed just above, so no row may be added between the two lines.
    if (!rows.back().expanded) return;
    const auto counts = store.inboxUnreadCounts();
    // Counts all accounts, not just the visible ones: with two accounts and a profile that shows
    // one of them, the unified row still appears.
    if (store.accounts().size() == 1) {
        const MailAccount& account = store.accounts().front();
        rows.push_back(labelRow("inbox", "Inbox", "tray", "accent", countOf(counts, account.id), "unread",
                                inboxRefOf(store, account.id), account.email));
    } else {
        std::string help = "Every account's Inbox in one list";
        if (const MailProfile* profile = book.selectedProfile())
            help = "The Inboxes of every account in " + profile->displayName();
        rows.push_back(labelRow("allInboxes", store.unifiedInboxTitle(), "tray.2", "accent",
                                store.unifiedInboxUnreadCount(), "unread", MailboxRef::allInboxes(), help));
        // The profile book decides from the number of visible accounts whether each gets its own
        // row below the unified one.
        const auto visible = store.visibleAccounts();
        if (book.showsAccountInboxesFor(static_cast<std::int64_t>(visible.size()))) {
            for (const auto& account : visible) {
                SidebarRow row = labelRow("inbox:" + account.id.string(), store.accountTitle(account), "", "accent",
                                          countOf(counts, account.id), "unread", inboxRefOf(store, account.id),
                                          account.email + " \u2014 Inbox");
                // labelRow left this as a plain mailbox row; the account fields below go with this
                // kind.
                row.kind = SidebarRow::Kind::accountInbox;
                row.accountID = account.id;
                row.colorIndex = store.colorIndex(account.id);
                row.initials = AccountAvatar::initials(row.title);
                addBadge(row, book);
                row.attention = store.sidebarStatus(account).needsAttention();
                row.indent = 12;
                // Replaces the name labelRow composed, which lacks the word Inbox: an account
                // titled "Work" with 3 unread is read as "Work Inbox, 3 unread", not "Work, 3
                // unread".
                row.accessibleName = row.count < 1 ? row.title + " Inbox"
                                                   : row.title + " Inbox, " + std::to_string(row.count) + " unread";
                rows.push_back(std::move(row));
            }
        }
    }
    const ScreenerBook& screener = store.books().screenerBook;
    // Being enabled is enough: the row stays with nobody waiting, and then shows no count.
    if (screener.isEnabled())
        rows.push_back(labelRow("screener", "The Screener", "person.crop.circle.badge.questionmark",
                                glyphTint(MailboxGlyph::screener),
                                static_cast<std::int64_t>(store.screenerWaiting().size()), "waiting",
                                MailboxRef::screener(), "First-time senders waiting for your decision"));
    // Blocked mail may come from a sender unblocked since: its messages alone show the row.
    if (!screener.blockedSenders().empty() || store.blockedCount() > 0)
        rows.push_back(labelRow("blocked", "Blocked", "hand.raised", "inkFaint", 0, "unread", MailboxRef::blocked(),
                                "Mail from blocked senders, hidden on this computer (nothing is deleted on the server)"));
    const auto& outbox = store.books().outbox.items;
    const auto outboxItems = static_cast<std::int64_t>(outbox.size());
    // An empty Outbox keeps its row while it is the selected mailbox, so the selection doesn't
    // lose its row when the last message leaves.
    if (outboxItems > 0 || store.selectedMailbox() == MailboxRef::outbox()) {
        SidebarRow row = labelRow("outbox", "Outbox", "tray.and.arrow.up", "accent", outboxItems, "waiting",
                                  MailboxRef::outbox(), "Scheduled and just-sent messages Corvane is holding");
        // A message that couldn't be sent marks the badge, so it is seen without opening the Outbox.
        const auto failed = std::ranges::count_if(
            outbox, [](const OutboxItem& item) { return OutboxNotes::sendFailure(item).has_value(); });
        // The count still covers every held message, failed ones included. With three held and one
        // failed, the accessible name becomes "Outbox, 3 waiting, 1 not sent".
        if (failed > 0) {
            row.attention = true;
            row.help = failed == 1 ? std::string("A message couldn't be sent: the Outbox says why")
                                   : std::to_string(failed) + " messages couldn't be sent: the Outbox says why";
            row.accessibleName += ", " + std::to_string(failed) + " not sent";
        }
        rows.push_back(std::move(row));
    }
}

std::string unifiedHelp(UnifiedFolder folder) {
    switch (folder) {
    case UnifiedFolder::flagged: return "Flagged mail from every account in this profile";
    case UnifiedFolder::snoozed: return "Conversations you snoozed; they come back to the Inbox on time";
    case UnifiedFolder::drafts: return "Drafts from every account in this profile";
    case UnifiedFolder::sent: return "Sent mail from every account in this profile";
    case UnifiedFolder::archive: return "Archived mail from every account in this profile";
    case UnifiedFolder::allMail: return "All Mail from every account that has it";
    case UnifiedFolder::junk: return "Junk from every account in this profile";
    case UnifiedFolder::trash: return "Trash from every account in this profile";
    }
    // Reached only by a value that no case names; the row then has no help text.
    return {};
}

// Only drafts change with the count, "1 draft" against "4 drafts"; the other words read the same
// for any number.
std::string unifiedNoun(UnifiedFolder folder, std::int64_t count) {
    switch (folder) {
    case UnifiedFolder::flagged: return "flagged";
    case UnifiedFolder::snoozed: return "snoozed";
    case UnifiedFolder::drafts: return count == 1 ? "draft" : "drafts";
    default: return "unread";
    }
}

// Shared by the Favorites rows and their switches, so both show the same title for a folder. A
// value that no case names gets the plain folder glyph.
MailboxGlyph glyphOf(UnifiedFolder folder) {
    switch (folder) {
    case UnifiedFolder::flagged: return MailboxGlyph::flagged;
    case UnifiedFolder::snoozed: return MailboxGlyph::snoozed;
    case UnifiedFolder::drafts: return MailboxGlyph::drafts;
    case UnifiedFolder::sent: return MailboxGlyph::sent;
    case UnifiedFolder::archive: return MailboxGlyph::archive;
    case UnifiedFolder::allMail: return MailboxGlyph::allMail;
    case UnifiedFolder::junk: return MailboxGlyph::junk;
    case UnifiedFolder::trash: return MailboxGlyph::trash;
    }
    return MailboxGlyph::folder;
}

// Adds the unified folders first, then the store's favourite items in their own order: To Reply,
// filters and pinned folders.
void addFavorites(std::vector<SidebarRow>& rows, MailStore& store, const ProfileBook& book) {
    rows.push_back(sectionHeader("favorites", "Favorites", book));
    if (!rows.back().expanded) return;
    const auto visible = store.visibleAccountIDs();
    // Only folders the resolver finds for the visible accounts are offered; the profile book then
    // picks from those and orders them.
    const auto available = UnifiedFolderResolver::availableFolders(store.mailboxes(), visible);
    for (const UnifiedFolder folder : book.unifiedFolders(available)) {
        const MailboxGlyph glyph = glyphOf(folder);
        const std::int64_t count = store.unifiedFolderCount(folder);
        // The key is built from the folder's title while the text shown comes from the glyph, so a
        // change to the folder's title also changes the row's key.
        SidebarRow row =
            labelRow("unified:" + std::string(folder.title()), std::string(glyph.title()),
                     std::string(glyph.symbolName()), glyphTint(glyph), count, unifiedNoun(folder, count),
                     MailStore::unifiedFolderRef(folder), unifiedHelp(folder));
        // These two go together: favorite says what sort of row the context menu acts on, and
        // unified says which folder.
        row.favorite = SidebarRow::Favorite::unified;
        row.unified = folder;
        rows.push_back(std::move(row));
    }
    for (const auto& item : store.favoriteItems()) {
        // The number here is of conversations, not of unread messages, hence the noun "waiting".
        if (std::holds_alternative<FavoriteItem::ToReply>(item.value)) {
            const MailboxGlyph glyph = MailboxGlyph::toReply;
            SidebarRow row =
                labelRow(item.id(), std::string(glyph.title()), std::string(glyph.symbolName()),
                         glyphTint(glyph), static_cast<std::int64_t>(store.toReplyThreads().size()),
                         "waiting", MailStore::toReply(), "Conversations where someone is waiting on you");
            row.favorite = SidebarRow::Favorite::toReply;
            rows.push_back(std::move(row));
        } else if (const auto* smart = std::get_if<SmartMailbox>(&item.value)) {
            SidebarRow row = labelRow(
                item.id(), smart->name,
                smart->symbol.empty() ? "line.3.horizontal.decrease.circle" : smart->symbol, "accent",
                store.unreadCount(*smart), "unread", MailStore::smartMailboxRef(smart->id), smart->name);
            // Names the row as a filter, so it can be told by ear from a folder of the same name:
            // "Bills, filter, 2 unread".
            row.accessibleName = row.count < 1
                                     ? smart->name + ", filter"
                                     : smart->name + ", filter, " + std::to_string(row.count) + " unread";
            row.favorite = SidebarRow::Favorite::filter;
            row.itemID = smart->id;
            rows.push_back(std::move(row));
        } else if (const auto* pin = std::get_if<FolderPin>(&item.value)) {
            SidebarRow row;
            // A pin stores where the folder is, not the folder itself, so it is looked up on each
            // build and gets the current unread count.
            if (const auto mailbox = store.mailbox(*pin)) {
                // Flat, because a pinned folder stands apart from its parents and an indent would
                // suggest a tree that isn't there.
                row = SidebarContent::mailboxRow(pin->accountID, *mailbox, true);
                // With a single account the address would add nothing to the help text; with more,
                // it tells apart folders that share a path.
                if (store.accounts().size() >= 2)
                    for (const auto& account : store.accounts())
                        if (account.id == pin->accountID) row.help += " \u2014 " + account.email;
            } else {
                // Kept until the person unpins it: the folder may come back.
                row = labelRow({}, pin->name, "folder", "accent", 0, "unread", MailboxRef{}, "");
                row.help = "This folder isn\u2019t on the server right now";
                row.dimmed = true;
                // labelRow always stores the reference it is given, even an empty one, so it is
                // cleared here to make the row unselectable.
                row.ref.reset();
            }
            // Replaces the key mailboxRow made from the account and path: the same folder may also
            // be listed under its account, and two rows mustn't share a key.
            row.key = item.id();
            row.favorite = SidebarRow::Favorite::pin;
            row.itemID = pin->id;
            rows.push_back(std::move(row));
        }
    }
}

// A row about one account: its title and colour, keyed by its id after `prefix`.
SidebarRow sidebarAccountRow(MailStore& store, const MailAccount& account, SidebarRow::Kind kind, const std::string& prefix) {
    SidebarRow row;
    row.kind = kind;
    row.key = prefix + account.id.string();
    row.accountID = account.id;
    row.title = store.accountTitle(account);
    row.colorIndex = store.colorIndex(account.id);
    return row;
}

// The folders of the shown accounts whose decoded path or name holds the query, in any case,
// under a heading per account that has any; one line when no account has.
void addFilteredFolders(std::vector<SidebarRow>& rows, MailStore& store, const std::vector<MailAccount>& shown,
                        const std::string& query) {
    // Folded once, outside the loops; each name is folded in the same way before the search, which
    // makes the comparison ignore case.
    const std::string folded = text::caseFolded(query);
    const auto matches = [&](const std::string& name) { return text::caseFolded(name).find(folded) != std::string::npos; };
    bool any = false;
    for (const auto& account : shown) {
        const auto found = store.mailboxes().find(account.id);
        // An account whose folders the store doesn't have is passed over and doesn't count as a
        // match.
        if (found == store.mailboxes().end()) continue;
        // Gathered apart from the list, because the heading goes above the matches and is wanted
        // only if there are some. As the path is tested as well as the name, "clients" also keeps
        // an "Invoices" folder inside "Clients".
        std::vector<SidebarRow> kept;
        for (const auto& mailbox : found->second)
            if (matches(mailbox.decodedPath()) || matches(mailbox.displayName()))
                kept.push_back(SidebarContent::mailboxRow(account.id, mailbox, true));
        if (kept.empty()) continue;
        any = true;
        SidebarRow heading = sidebarAccountRow(store, account, SidebarRow::Kind::folderGroup, "folderGroup:");
        heading.accessibleName = heading.title;
        rows.push_back(std::move(heading));
        std::ranges::move(kept, std::back_inserter(rows));
    }
    if (any) return;
    SidebarRow none;
    none.kind = SidebarRow::Kind::placeholder;
    none.key = "placeholder:folderFilter";
    // Shows the query as typed, without its outer spaces and tabs, rather than the folded form
    // used for matching.
    none.title = "No folders match \u201C" + query + "\u201D.";
    none.accessibleName = none.title;
    rows.push_back(std::move(none));
}

// Adds either the account groups or, when there is a query, the folders that match it. Each group
// is an account row, followed, when expanded, by its folders or a placeholder.
void addAccounts(std::vector<SidebarRow>& rows, MailStore& store, const ProfileBook& book, Date now,
                 std::string_view folderFilter) {
    rows.push_back(sectionHeader("accounts", "Accounts", book));
    if (!rows.back().expanded) return;
    const auto shown = store.visibleAccounts();
    if (SidebarContent::showsFolderFilter(store)) {
        SidebarRow field;
        field.kind = SidebarRow::Kind::filter;
        field.key = "folderFilter";
        field.title = "Filter folders";
        field.help = "Show only folders whose name contains this text, in every account";
        field.accessibleName = field.title;
        rows.push_back(std::move(field));
    }
    // The query counts even once the field is gone: what was typed still filters.
    if (const std::string query(text::trimSpacesAndTabs(folderFilter)); !query.empty()) {
        addFilteredFolders(rows, store, shown, query);
        // The matches take the place of the groups, so no account row, with its status and count,
        // is added while a query is in force.
        return;
    }
    const auto counts = store.inboxUnreadCounts();
    // Virtual mailboxes such as All Inboxes belong to no real account, so choosing one leaves this
    // empty and the expansion rule sees no selected account.
    std::optional<Uuid> selectedAccount;
    if (store.selectedMailbox() && store.selectedMailbox()->accountID != MailboxRef::virtualAccountID())
        selectedAccount = store.selectedMailbox()->accountID;
    for (const auto& account : shown) {
        // Read once per account, so that the label, symbol, help and placeholder below all
        // describe the same state.
        const SidebarAccountStatus status = store.sidebarStatus(account);
        SidebarRow row = sidebarAccountRow(store, account, SidebarRow::Kind::account, "account:");
        row.initials = AccountAvatar::initials(row.title);
        addBadge(row, book);
        row.count = countOf(counts, account.id);
        row.ref = inboxRefOf(store, account.id);
        row.attention = status.needsAttention();
        row.statusLabel = status.shortLabel(now).value_or("");
        row.statusSymbol = status.symbolName().value_or("");
        row.statusHelp = status.detailText(now);
        row.statusActs = status.needsCredentials();
        // The symbol moves to the end of the row only when there is no short label for it to
        // accompany.
        if (row.statusLabel.empty()) row.trailingSymbol = row.statusSymbol;
        row.help = account.email + " \u2014 " + row.statusHelp;
        // The book needs more than the account's id: the number of shown accounts and the selected
        // account also go into its answer.
        row.expanded = book.expansion.isAccountExpanded(account.id, static_cast<std::int64_t>(shown.size()),
                                                        selectedAccount);
        std::string name = row.title;
        // The address is left out when it already is the title, so it isn't read twice. A full
        // name runs title, address, unread count, status label, each after a comma.
        if (account.email != row.title) name += ", " + account.email;
        if (row.count > 0) name += ", " + std::to_string(row.count) + " unread";
        if (!row.statusLabel.empty()) name += ", " + row.statusLabel;
        row.accessibleName = name;
        row.accessibleHint = row.statusActs ? "Opens the Inbox. Use the actions to fix sign-in." : "Opens the Inbox";
        // Copied out because the row is moved into the list on the next line and mustn't be read
        // after that.
        const bool expanded = row.expanded;
        rows.push_back(std::move(row));
        if (!expanded) continue;
        const auto found = store.mailboxes().find(account.id);
        // No entry and an empty list are treated alike: either way there are no folders to show
        // yet.
        if (found == store.mailboxes().end() || found->second.empty()) {
            // Nothing is loading while the account can't connect, waits to retry or is paused:
            // its status says so on the row above, and no line below says otherwise.
            if (!status.needsCredentials() && !status.is<SidebarAccountStatus::Ok>() &&
                !status.is<SidebarAccountStatus::Syncing>())
                continue;
            SidebarRow placeholder;
            placeholder.kind = SidebarRow::Kind::placeholder;
            placeholder.key = "placeholder:" + account.id.string();
            // Three states get this far: credentials needed, which asks for a sign-in, and Ok or
            // Syncing, which both say that folders are loading.
            placeholder.title = status.needsCredentials() ? "Sign in to see folders" : "Loading folders\u2026";
            placeholder.indent = 30;  // under the account's title
            placeholder.accessibleName = placeholder.title;
            rows.push_back(std::move(placeholder));
            continue;
        }
        // The Inbox is skipped because the account row itself selects it and carries its count.
        // Folders without a special use don't compare equal to it and are kept.
        for (const auto& mailbox : found->second)
            if (mailbox.specialUse != SpecialUse::inbox) rows.push_back(SidebarContent::mailboxRow(account.id, mailbox, false));
    }
}

// Puts All first, then the profiles in the book's order. New Profile appears only while the book
// has no profiles.
std::vector<SidebarTile> profileTiles(const MailStore& store, Date now, const icu::Calendar& calendar) {
    const ProfileBook& book = store.profileCenter().book();
    std::vector<SidebarTile> tiles;
    SidebarTile all;
    all.title = "All";
    all.symbol = "tray.2";
    // An empty profile stands for all accounts, here, in the attention check below and in the
    // book's selection.
    all.count = store.inboxUnreadCount(std::nullopt);
    all.isSelected = !book.selectedProfileID;
    all.mark = store.profileNeedsAttention(std::nullopt) ? SidebarTile::Mark::needsAttention : SidebarTile::Mark::none;
    // The keys the View menu's Profile items answer to.
    all.help = "Every account (" + LinuxWording::menuKeys("\u23030") + ")";
    tiles.push_back(std::move(all));
    std::size_t position = 0;
    for (const auto& profile : book.profiles) {
        SidebarTile tile;
        tile.profileID = profile.id;
        tile.accessibleActions = {SidebarTile::editAction};
        tile.title = profile.displayName();
        // A tile gets a symbol or a monogram, not both; the empty one tells the view which to
        // draw.
        if (profile.symbol) tile.symbol = *profile.symbol;
        else tile.monogram = profile.initials();
        tile.count = store.inboxUnreadCount(profile.id);
        tile.isSelected = book.selectedProfileID == profile.id;
        // Kept in a variable because it is used twice: attention hides the quiet mark, but the
        // help text can still say "quiet".
        const bool quiet = profile.isQuiet(now, calendar);
        if (store.profileNeedsAttention(profile.id)) tile.mark = SidebarTile::Mark::needsAttention;
        else if (quiet) tile.mark = SidebarTile::Mark::quiet;
        tile.colorIndex = static_cast<int>(profile.colorIndex);
        // A profile may still list an account that has been removed, so only ids that match an
        // existing account are counted: three ids with one gone gives "2 accounts".
        const auto existing = std::count_if(profile.accountIDs.begin(), profile.accountIDs.end(), [&](const Uuid& id) {
            return std::any_of(store.accounts().begin(), store.accounts().end(),
                               [&](const MailAccount& account) { return account.id == id; });
        });
        tile.help = tile.title + ": " + (existing == 1 ? std::string("1 account") : std::to_string(existing) + " accounts");
        // Turned-off notifications take precedence over quiet hours, so only one of the two is
        // named.
        if (!profile.notificationsEnabled) tile.help += ", notifications off";
        else if (quiet) tile.help += ", quiet";
        // Positions start at 0 and the keys at 1: the first profile gets 1, the ninth gets 9 and
        // later ones get no key. Key 0 belongs to All.
        if (position < 9) tile.help += " (" + LinuxWording::menuKeys("\u2303" + std::to_string(position + 1)) + ")";
        ++position;
        tiles.push_back(std::move(tile));
    }
    if (book.profiles.empty()) {
        SidebarTile fresh;
        fresh.isNewProfile = true;
        fresh.title = "New Profile";
        fresh.symbol = "plus";
        fresh.help = "Group accounts into a profile, like Work or Home";
        tiles.push_back(std::move(fresh));
    }
    return tiles;
}

}  // namespace

std::string SidebarContent::attentionText() const {
    if (attention.empty()) return {};
    if (attention.size() == 1) return "1 account needs attention";
    return std::to_string(attention.size()) + " accounts need attention";
}

// Takes the order from the book's full favourites order, hidden folders included, and leaves out
// those the visible accounts don't have. Without the hidden ones there would be no switch to bring
// a folder back.
std::vector<SidebarFavoriteToggle> SidebarContent::favoriteToggles(MailStore& store) {
    const ProfileBook& book = store.profileCenter().book();
    const auto available =
        UnifiedFolderResolver::availableFolders(store.mailboxes(), store.visibleAccountIDs());
    std::vector<SidebarFavoriteToggle> toggles;
    for (const UnifiedFolder folder : book.effectiveFavoriteOrder())
        if (available.contains(folder))
            toggles.push_back({std::string(folder.rawValue()), std::string(glyphOf(folder).title()),
                               !book.hiddenFavorites.contains(folder)});
    // Added whatever the accounts have, and its state comes from the organizer's layout rather
    // than the profile book.
    toggles.push_back({"toReply", "To Reply", store.organizer().layout.showToReply});
    return toggles;
}

// Used for account trees, pins and filter matches alike. `flat` drops the indent for rows shown
// outside their tree.
SidebarRow SidebarContent::mailboxRow(const Uuid& account, const Mailbox& mailbox, bool flat) {
    const MailboxGlyph kind = MailboxGlyph::fromSpecialUse(mailbox.specialUse);
    const bool selectable = mailbox.isSelectable();
    SidebarRow row;
    row.key = "mailbox:" + account.string() + ":" + mailbox.path;
    row.title = mailbox.displayName();
    // The question mark is for a folder that can't be opened and has no special use; a special
    // folder keeps its own symbol even when it can't be opened.
    row.symbol = !selectable && !mailbox.specialUse ? std::string("folder.badge.questionmark")
                                                    : std::string(kind.symbolName());
    row.tint = glyphTint(kind);
    // Only these kinds show unread mail. Others, such as Sent, Drafts or Trash, get 0 whatever the
    // mailbox reports, and so no number in the accessible name either.
    const bool counted = kind == MailboxGlyph::inbox || kind == MailboxGlyph::archive ||
                         kind == MailboxGlyph::flagged || kind == MailboxGlyph::folder;
    row.count = selectable && counted ? mailbox.unreadCount : 0;
    row.dimmed = !selectable;
    // Each level below the top adds 12: a path with one component gets 0, one with three gets 12 *
    // 2 = 24.
    row.indent = flat ? 0 : 12 * static_cast<int>(mailbox.components().size() - 1);
    // Folder names come from outside the program and may hold control characters, which are
    // replaced before the path is shown.
    row.help = replacingControlCharacters(mailbox.decodedPath());
    row.ref = MailboxRef{account, mailbox.path};
    row.accountID = account;
    row.accessibleName = row.count < 1 ? row.title : row.title + ", " + std::to_string(row.count) + " unread";
    // Without a reference the row can't be chosen; accountID stays set, so it is still known whose
    // folder it is.
    if (!selectable) row.ref.reset();
    return row;
}

// Six accounts are enough without counting folders. Five accounts with eight folders each make 40,
// which isn't enough; one folder more is.
bool SidebarContent::showsFolderFilter(const MailStore& store) {
    const auto shown = store.visibleAccounts();
    if (shown.size() > 5) return true;
    std::size_t folders = 0;
    for (const auto& account : shown)
        if (const auto found = store.mailboxes().find(account.id); found != store.mailboxes().end())
            folders += found->second.size();
    return folders > 40;
}

SidebarContent SidebarContent::build(MailStore& store, bool showsProfiles, Date now, const icu::Calendar& calendar,
                                     std::string_view folderFilter) {
    SidebarContent content;
    // Goes by all accounts rather than the visible ones, so choosing a profile with one account
    // doesn't take away the tiles needed to leave it.
    content.showsTiles = showsProfiles && store.accounts().size() >= 2;
    if (content.showsTiles) content.tiles = profileTiles(store, now, calendar);
    for (const auto& entry : store.accountsNeedingAttention()) {
        const std::string name = entry.account.name.empty() ? entry.account.email : entry.account.name;
        // The braces fill SidebarAttentionEntry by position, so they depend on the order in which
        // its fields are declared.
        content.attention.push_back({entry.account.id, name + " \u2014 " + entry.status.shortLabel(now).value_or(""),
                                     entry.status.detailText(now), entry.status.needsCredentials()});
    }
    // With no accounts there are no rows at all, not even section headers.
    if (store.accounts().empty()) return content;
    const ProfileBook& book = store.profileCenter().book();
    addInboxes(content.rows, store, book);
    addFavorites(content.rows, store, book);
    // Only this section takes the folder filter; Inboxes and Favorites stay whole while someone
    // types.
    addAccounts(content.rows, store, book, now, folderFilter);
    return content;
}

}  // namespace corvane
