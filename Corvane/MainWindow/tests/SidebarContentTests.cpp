// What the sidebar lists for the store's accounts, profiles and folders: which sections and rows
// appear, their titles, symbols, counts and help, the profile tiles and the attention entries.
#include <unicode/calendar.h>

#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/tests/StoreHarness.h"
#include "MainWindow/core/SidebarContent.h"

namespace corvane::testing {
namespace {

// Tests write accounts, cached folders and passwords, start the store, and then call build(). The
// content is a value taken at that moment, so a later change in the store shows only in another
// build().
class SidebarContentTest : public StoreHarness {
protected:
    // The time and the time zone are fixed, so the rows don't depend on when or where the tests
    // run.
    SidebarContent build(bool showsProfiles = true, std::string_view folderFilter = {}) {
        // ICU reads this code as well as writing it: a call that receives a failure code does
        // nothing, so it has to start at zero.
        UErrorCode status = U_ZERO_ERROR;
        // createInstance takes ownership of the zone it is given. The GMT zone is shared and
        // belongs to ICU, so a clone is handed over.
        const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), status));
        return SidebarContent::build(*store, showsProfiles, VirtualClock::defaultStart(), *calendar, folderFilter);
    }
    // The rows of the Accounts section after its header, as "kind title" lines.
    static std::vector<std::string> accountsSection(const SidebarContent& content) {
        std::vector<std::string> out;
        bool inside = false;
        for (const auto& row : content.rows) {
            // Each header switches the flag: it turns on at "accounts" and off at the next header,
            // so rows of other sections are skipped. The header itself is not listed.
            if (row.kind == SidebarRow::Kind::header) inside = row.key == "accounts";
            else if (inside) out.push_back(kindLabel(row.kind) + " " + row.title);
        }
        return out;
    }
    // Kinds without a case of their own read "folder", so a new kind of row would show up under
    // that label until it gets one here.
    static std::string kindLabel(SidebarRow::Kind kind) {
        switch (kind) {
        case SidebarRow::Kind::filter: return "field";
        case SidebarRow::Kind::folderGroup: return "heading";
        case SidebarRow::Kind::account: return "account";
        case SidebarRow::Kind::placeholder: return "line";
        default: return "folder";
        }
    }
    // Section headers are included, so the first title is a header's and the section's rows follow
    // it.
    static std::vector<std::string> titles(const SidebarContent& content) {
        std::vector<std::string> list;
        for (const auto& row : content.rows) list.push_back(row.title);
        return list;
    }
    // Builds a profile without adding it to the book. The name and the accounts are kept as given,
    // blanks and unknown ids too, so tests can check how the sidebar treats them.
    MailProfile profileOf(std::string name, std::vector<Uuid> accounts) {
        MailProfile profile;
        profile.id = Uuid::random();
        profile.name = std::move(name);
        profile.accountIDs = std::move(accounts);
        return profile;
    }
};

TEST_F(SidebarContentTest, SectionsAndTilesFollowTheNumberOfAccounts) {
    // With no account there are no rows at all, not even section headers.
    start();
    auto content = build();
    EXPECT_TRUE(content.rows.empty());
    EXPECT_FALSE(content.showsTiles);

    auto one = makeAccount("one@example.test");
    one.name = "One";
    // The account, its folders and its password are written before start(), so that the store
    // finds them when it comes up.
    writeAccounts({one});
    writeCachedMailboxes(one.id, {folder("INBOX", SpecialUse::inbox, 4), folder("Sent", SpecialUse::sent, 2)});
    givePassword(one);
    start();
    content = build();
    EXPECT_FALSE(content.showsTiles);  // one account: no tiles whatever the setting says
    auto shown = titles(content);
    // Guards the fixed indexes and the step three back from the end below.
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown[0], "Inboxes");
    EXPECT_EQ(shown[1], "Inbox");
    // The account's group lists its folders without its Inbox, which the heading stands for.
    EXPECT_EQ(std::vector<std::string>(shown.end() - 3, shown.end()), (std::vector<std::string>{"Accounts", "One", "Sent"}));
    // Refers into the present content, so it must not be used after content is assigned again
    // further down.
    const SidebarRow& inbox = content.rows[1];
    EXPECT_EQ(inbox.symbol, "tray");
    EXPECT_EQ(inbox.help, "one@example.test");
    EXPECT_EQ(inbox.ref, (MailboxRef{one.id, "INBOX"}));

    auto two = makeAccount("two@example.test");
    // The second account gets no cached folders, which is what brings up the placeholder checked
    // below.
    writeAccounts({one, two});
    givePassword(two);
    start();
    content = build();
    EXPECT_TRUE(content.showsTiles);
    // Two accounts allow the tiles, but the setting still hides them.
    EXPECT_FALSE(build(false).showsTiles);
    EXPECT_EQ(content.rows[1].title, "All Inboxes");
    EXPECT_EQ(content.rows[1].symbol, "tray.2");
    EXPECT_EQ(content.rows[1].help, "Every account's Inbox in one list");
    EXPECT_EQ(content.rows[2].kind, SidebarRow::Kind::accountInbox);
    EXPECT_EQ(content.rows[2].title, "One");
    EXPECT_EQ(content.rows[2].help, "one@example.test \u2014 Inbox");
    // This account was given no name, so its address is the title, where the first one shows "One"
    // and keeps the address for the help.
    EXPECT_EQ(content.rows[3].title, "two@example.test");
    // An account whose folders have not arrived says so in its group.
    const auto placeholder = std::find_if(content.rows.begin(), content.rows.end(),
                                          [](const SidebarRow& row) { return row.kind == SidebarRow::Kind::placeholder; });
    ASSERT_NE(placeholder, content.rows.end());
    EXPECT_EQ(placeholder->title, "Loading folders\u2026");

    // While the account can't connect or waits to retry, no line says its folders are loading.
    const auto placeholders = [&] {
        std::vector<std::string> titles;
        // The loop's range is a member of the temporary content, which keeps the whole content
        // alive until the loop ends.
        for (const SidebarRow& row : build().rows)
            if (row.kind == SidebarRow::Kind::placeholder) titles.push_back(row.title);
        return titles;
    };
    store->reportSyncFailure(StoreSession::Error{TransportError{MailError::timeout()}}, two.id);
    // Checks the status first, so that an empty list below is down to the failure and not to some
    // other state.
    ASSERT_TRUE(store->sidebarStatus(two).is<SidebarAccountStatus::Failing>());
    EXPECT_TRUE(placeholders().empty());
    // The retry lies a minute ahead of the virtual clock, so the account is still waiting for it
    // when the sidebar is built.
    store->applySyncStatus(AccountStatus::retrying(clock->now() + std::chrono::seconds(60), "Timed out."), two.id);
    ASSERT_TRUE(store->sidebarStatus(two).is<SidebarAccountStatus::Retrying>());
    EXPECT_TRUE(placeholders().empty());
    // Both the status and the issue are reset. The folder list has still not arrived, so the
    // loading line comes back.
    store->applySyncStatus(AccountStatus::syncing(), two.id);
    store->clearAccountIssue(two.id);
    EXPECT_EQ(placeholders(), std::vector<std::string>{"Loading folders\u2026"});
}

TEST_F(SidebarContentTest, AProfileSwitchesTheInboxesAccountsAndTiles) {
    auto one = makeAccount("one@example.test");
    auto two = makeAccount("two@example.test");
    writeCachedMailboxes(one.id, {folder("INBOX", SpecialUse::inbox, 3)});
    writeCachedMailboxes(two.id, {folder("INBOX", SpecialUse::inbox, 5)});
    startSignedIn({one, two});
    // The blanks around the name are deliberate: the titles, the help and the monogram below all
    // come from "Home".
    const auto home = profileOf("  Home ", {one.id});
    // The random id belongs to no account, so the profile lists two ids while only one can be
    // counted.
    auto work = profileOf("Work", {two.id, Uuid::random()});
    work.notificationsEnabled = false;
    // Both profiles are saved before one is selected, all in one update, so the selection refers
    // to a profile the book already has.
    store->profileCenter().update([&](ProfileBook& book) {
        book.save(home);
        book.save(work);
        book.selectProfile(home.id);
    });
    const auto content = build();
    EXPECT_EQ(content.rows[1].title, "Home Inboxes");
    EXPECT_EQ(content.rows[1].help, "The Inboxes of every account in Home");
    const auto accounts = std::count_if(content.rows.begin(), content.rows.end(),
                                        [](const SidebarRow& row) { return row.kind == SidebarRow::Kind::account; });
    // Both accounts are signed in, but only the one in the selected profile has a row.
    EXPECT_EQ(accounts, 1);

    // All comes first and the two profiles follow in the order they were saved, which also gives
    // their keys: Alt+0, Alt+1 and Alt+2.
    ASSERT_EQ(content.tiles.size(), 3u);
    EXPECT_EQ(content.tiles[0].title, "All");
    EXPECT_FALSE(content.tiles[0].isSelected);
    EXPECT_EQ(content.tiles[0].help, "Every account (Alt+0)");
    EXPECT_TRUE(content.tiles[1].isSelected);
    EXPECT_EQ(content.tiles[1].monogram, "H");
    EXPECT_EQ(content.tiles[1].help, "Home: 1 account (Alt+1)");
    // The removed account's id is not counted; notifications off shows the quiet mark.
    EXPECT_EQ(content.tiles[2].help, "Work: 1 account, notifications off (Alt+2)");
    EXPECT_EQ(content.tiles[2].mark, SidebarTile::Mark::quiet);
    // A screen reader may open a profile's editor from its tile; All has nothing to edit.
    EXPECT_TRUE(content.tiles[0].accessibleActions.empty());
    EXPECT_EQ(content.tiles[1].accessibleActions, std::vector<std::string>{"Edit Profile"});
}

TEST_F(SidebarContentTest, NewProfileTileOnlyWithoutProfilesAndAttentionEntries) {
    auto one = makeAccount("one@example.test");
    auto two = makeAccount("two@example.test");
    two.name = "Two";
    startSignedIn({one, two});
    store->handleSessionError(loginFailure("Invalid credentials"), two.id, true);
    const auto content = build();
    // Without profiles the tiles are All and the one that makes a new profile.
    ASSERT_EQ(content.tiles.size(), 2u);
    EXPECT_TRUE(content.tiles[1].isNewProfile);
    EXPECT_EQ(content.tiles[1].help, "Group accounts into a profile, like Work or Home");
    // Only the second account failed to sign in, and the All tile carries the mark for it.
    EXPECT_EQ(content.tiles[0].mark, SidebarTile::Mark::needsAttention);

    EXPECT_EQ(content.attentionText(), "1 account needs attention");
    ASSERT_EQ(content.attention.size(), 1u);
    EXPECT_EQ(content.attention[0].title, "Two \u2014 Needs password");
    // The server's own words come first, then a space and what a click does.
    EXPECT_EQ(content.attention[0].help, "Invalid credentials Click to enter the password.");
    EXPECT_TRUE(content.attention[0].opensForm);
    // Matched by kind as well as by id, since an account also has a row among the inboxes.
    const auto account = std::find_if(content.rows.begin(), content.rows.end(), [&](const SidebarRow& row) {
        return row.kind == SidebarRow::Kind::account && row.accountID == two.id;
    });
    ASSERT_NE(account, content.rows.end());
    EXPECT_EQ(account->statusLabel, "Needs password");
    EXPECT_TRUE(account->attention);
    EXPECT_TRUE(account->statusActs);
    EXPECT_EQ(account->accessibleHint, "Opens the Inbox. Use the actions to fix sign-in.");
    // The row right after an account is the first of its group. Here it asks for sign-in in place
    // of the folders, rather than saying that they are loading.
    EXPECT_EQ((account + 1)->title, "Sign in to see folders");
    const auto first = std::find_if(content.rows.begin(), content.rows.end(), [&](const SidebarRow& row) {
        return row.kind == SidebarRow::Kind::account && row.accountID == one.id;
    });
    ASSERT_NE(first, content.rows.end());
    // The account that signed in keeps the plain hint, so one account's failure doesn't spread to
    // the other's row.
    EXPECT_EQ(first->accessibleHint, "Opens the Inbox");
}

TEST_F(SidebarContentTest, FilterAndPinRowsOfTheFavorites) {
    auto one = makeAccount("one@example.test");
    auto two = makeAccount("two@example.test");
    writeCachedMailboxes(one.id,
                         {folder("INBOX", SpecialUse::inbox), folder("R&AOk-sum&AOk-", std::nullopt)});
    startSignedIn({one, two});
    // The filter takes messages whose subject contains "report", in the one condition it has.
    SmartMailbox reports{
        Uuid::random(),
        "Reports",
        "star",
        {},
        ConditionSet(ConditionSet::Match::all, {MailCondition(Uuid::random(), ConditionField::subject,
                                                              ConditionOperator::contains, "report")})};
    store->organizer().upsertSmartMailbox(reports);
    // Builds anew at each call and returns a copy, as the rows are gone when the lambda ends. A
    // missing filter gives an empty row, which then fails the title check instead of reading past
    // the end.
    const auto filterRow = [&] {
        const auto rows = build().rows;
        const auto found = std::ranges::find(rows, "filter:" + reports.id.string(), &SidebarRow::key);
        return found == rows.end() ? SidebarRow{} : *found;
    };
    struct Case {
        std::vector<MessageSummary> inbox;
        std::int64_t count;
        std::string label;
    };
    // The count is of unread matches: none for an empty inbox, none for a match already seen, and
    // two of three when "Lunch" doesn't match. At zero the label leaves the number out.
    const std::vector<Case> cases{
        {{}, 0, "Reports, filter"},
        {{message(1, "INBOX", std::nullopt, {"\\Seen"}, "Q1 report")}, 0, "Reports, filter"},
        {{message(1, "INBOX", std::nullopt, {}, "Q1 report"),
          message(2, "INBOX", std::nullopt, {}, "Q2 report"), message(3, "INBOX", std::nullopt, {}, "Lunch")},
         2,
         "Reports, filter, 2 unread"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        // Each round sets the inbox lists again, so the uids can repeat from case to case.
        store->setInboxLists(one.id, test.inbox);
        const SidebarRow row = filterRow();
        EXPECT_EQ(row.title, "Reports");
        EXPECT_EQ(row.symbol, "star");
        EXPECT_EQ(row.tint, "accent");
        EXPECT_EQ(row.count, test.count);
        EXPECT_EQ(row.noun, "unread");
        EXPECT_EQ(row.help, "Reports");
        EXPECT_EQ(row.accessibleName, test.label);
        EXPECT_EQ(row.ref, MailStore::smartMailboxRef(reports.id));
    }

    // A pinned folder names its account beside two; one the server no longer lists stays, dimmed.
    store->organizer().togglePin(folder("R&AOk-sum&AOk-", std::nullopt), one.id);
    // "Gone" is not among the account's cached folders, so it stands for a pin whose folder has
    // disappeared.
    store->organizer().togglePin(folder("Gone", std::nullopt), one.id);
    const auto rows = build().rows;
    const auto& pins = store->organizer().layout.pins;
    // Pins are looked up by their own id, in the order they were added: the first is the listed
    // folder, the second the missing one.
    const auto shown = std::ranges::find(rows, "pin:" + pins[0].id.string(), &SidebarRow::key);
    const auto gone = std::ranges::find(rows, "pin:" + pins[1].id.string(), &SidebarRow::key);
    ASSERT_NE(shown, rows.end());
    ASSERT_NE(gone, rows.end());
    EXPECT_EQ(shown->help, "R\u00E9sum\u00E9 \u2014 one@example.test");
    // The help shows the decoded name, but the reference keeps the path as the server spells it,
    // since that is what names the folder there.
    EXPECT_EQ(shown->ref, (MailboxRef{one.id, "R&AOk-sum&AOk-"}));
    EXPECT_EQ(gone->title, "Gone");
    EXPECT_EQ(gone->symbol, "folder");
    EXPECT_TRUE(gone->dimmed);
    // Without a reference the row can't open anything, though it stays in the list and is still
    // marked as a pin.
    EXPECT_FALSE(gone->ref);
    EXPECT_EQ(gone->help, "This folder isn\u2019t on the server right now");
    EXPECT_EQ(gone->favorite, SidebarRow::Favorite::pin);
}

TEST_F(SidebarContentTest, ToReplyCountsTheConversationsWaitingOnThePerson) {
    auto one = makeAccount("one@example.test");
    startSignedIn({one});
    MessageSummary asked = message(1, "INBOX", std::nullopt, {}, "Can you send the report?");
    asked.from = {MailAddress(std::string_view("Ann"), "ann@client.test")};
    // The snippet carries a request as well as the subject, and the sender is someone other than
    // the account's owner.
    asked.snippet = "Could you please send me the report by Friday?";
    store->setInboxLists(one.id, {asked});
    const auto rows = build().rows;
    const auto toReply = std::ranges::find(rows, std::string("toReply"), &SidebarRow::key);
    ASSERT_NE(toReply, rows.end());
    // One message makes one conversation. The number is of conversations waiting for an answer,
    // which is why the label says "waiting" and not "unread".
    EXPECT_EQ(toReply->count, 1);
    EXPECT_EQ(toReply->accessibleName, "To Reply, 1 waiting");
    EXPECT_EQ(toReply->help, "Conversations where someone is waiting on you");
}

// mailboxRow is static and needs no store, so this runs without the fixture. GoogleTest doesn't
// allow TEST and TEST_F under one suite name, hence the separate one.
TEST(SidebarMailboxRow, SymbolCountDimmingAndIndent) {
    const Uuid account = Uuid::random();
    struct Case {
        Mailbox mailbox;
        // Whether the row stands in a flat list, where the depth of its path adds no indent.
        bool flat;
        std::string title, symbol;
        std::int64_t count;
        bool dimmed;
        int indent;
    };
    // "Work/Clients/Acme" lies two levels down and is indented by 24, or by 0 when flat. Drafts
    // shows no count though 3 is given. A folder that can't be selected loses its count and its
    // reference and is dimmed, however the flag's letters are cased; Trash still keeps its own
    // symbol.
    const std::vector<Case> cases{
        {folder("INBOX", SpecialUse::inbox, 7), false, "Inbox", "tray", 7, false, 0},
        {folder("Drafts", SpecialUse::drafts, 3), false, "Drafts", "doc", 0, false, 0},
        {folder("Archive", SpecialUse::archive, 2), false, "Archive", "archivebox", 2, false, 0},
        {folder("Work/Clients/Acme", std::nullopt, 1), false, "Acme", "folder", 1, false, 24},
        {folder("Work/Clients/Acme", std::nullopt, 1), true, "Acme", "folder", 1, false, 0},
        {folder("Work", std::nullopt, 4, 0, {"\\NoSelect"}), false, "Work", "folder.badge.questionmark", 0, true, 0},
        {folder("Trash", SpecialUse::trash, 9, 0, {"\\Noselect"}), false, "Trash", "trash", 0, true, 0},
        {folder("R&AOk-sum&AOk-", std::nullopt), false, "R\u00E9sum\u00E9", "folder", 0, false, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mailbox.path);
        const SidebarRow row = SidebarContent::mailboxRow(account, test.mailbox, test.flat);
        EXPECT_EQ(row.title, test.title);
        EXPECT_EQ(row.symbol, test.symbol);
        EXPECT_EQ(row.count, test.count);
        EXPECT_EQ(row.dimmed, test.dimmed);
        EXPECT_EQ(row.indent, test.indent);
        EXPECT_EQ(row.ref.has_value(), !test.dimmed);  // a folder that can't be opened can't be chosen
        // The title is only the last part of the path, so the help gives all of it: "Acme" has
        // "Work/Clients/Acme".
        EXPECT_EQ(row.help, test.mailbox.decodedPath());
    }
}


// The folder filter shows once there are more than five shown accounts or more than 40 folders
// between them (every folder counted, the Inbox too, an account without a list as none).
TEST_F(SidebarContentTest, TheFolderFilterShowsForManyAccountsOrManyFolders) {
    struct Case {
        const char* what;
        int accounts;
        std::vector<int> folders;  // per account; -1: no list yet
        bool shows;
    };
    // The cases sit on both limits. Five times 8 is 40, which is not more than 40; 8 + 8 + 8 + 8 +
    // 9 is 41. In the sixth-account case the folders still come to 40, so the number of accounts
    // alone decides.
    const std::vector<Case> cases{
        {"five accounts, forty folders", 5, {8, 8, 8, 8, 8}, false},
        {"a sixth account", 6, {8, 8, 8, 8, 8, -1}, true},
        {"a 41st folder", 5, {8, 8, 8, 8, 9}, true},
        {"one account of 41 folders", 1, {41}, true},
        {"one account without its list", 1, {-1}, false},
    };
    for (const auto& each : cases) {
        std::vector<MailAccount> accounts;
        for (int i = 0; i < each.accounts; ++i) {
            accounts.push_back(makeAccount("a" + std::to_string(i) + "@example.test"));
            std::vector<Mailbox> list;
            // The Inbox is one of the number: 8 gives INBOX and F1 to F7. At -1 the loop doesn't
            // run.
            for (int f = 0; f < each.folders[std::size_t(i)]; ++f)
                list.push_back(f == 0 ? folder("INBOX", SpecialUse::inbox) : folder("F" + std::to_string(f), std::nullopt));
            // Writes nothing at -1, so the account has no list at all, which is not the same as an
            // empty one.
            if (each.folders[std::size_t(i)] >= 0) writeCachedMailboxes(accounts.back().id, list);
        }
        startSignedIn(accounts);
        const auto section = accountsSection(build());
        // Emptiness is tested first, since front() on an empty vector is undefined. The field has
        // to be the section's first row.
        EXPECT_EQ(!section.empty() && section.front() == "field Filter folders", each.shows) << each.what;
        // The rule asked for directly must agree with what build() lists.
        EXPECT_EQ(SidebarContent::showsFolderFilter(*store), each.shows) << each.what;
    }
}

// A query lists, per shown account in order, the folders whose decoded path or name holds it in
// any case, the Inbox and the unselectable ones included; an account without a match is left out.
TEST_F(SidebarContentTest, AFolderFilterListsTheMatchingFoldersOfEachAccount) {
    auto work = makeAccount("work@example.test");
    work.name = "Work";
    auto home = makeAccount("home@example.test");
    home.name = "Home";
    auto club = makeAccount("club@example.test");
    club.name = "Club";
    writeCachedMailboxes(work.id, {folder("INBOX", SpecialUse::inbox), folder("Receipts", std::nullopt),
                                   folder("Projects", std::nullopt, 0, 0, {"\\Noselect"}),
                                   folder("Projects/Recovery", std::nullopt)});
    // "&AMQ-rger" is "Ärger" in IMAP's modified UTF-7.
    writeCachedMailboxes(home.id, {folder("INBOX", SpecialUse::inbox), folder("&AMQ-rger", std::nullopt),
                                   folder("Sent", SpecialUse::sent)});
    writeCachedMailboxes(club.id, {folder("INBOX", SpecialUse::inbox), folder("Minutes", std::nullopt)});
    startSignedIn({work, home, club});

    // "Receipts" and "Recovery" both hold "rec"; no folder of Home or Club does, so neither has a
    // heading. No filter field is listed either, as three accounts with nine folders are under
    // both limits.
    const std::vector<std::string> recs{"heading Work", "folder Receipts", "folder Recovery"};
    // The query has blanks and a tab around it and mixed case, yet it finds the same folders as
    // "rec".
    EXPECT_EQ(accountsSection(build(true, " \t rEc  ")), recs);
    auto content = build(true, "rec");
    const auto recovery = std::ranges::find(content.rows, std::string("Recovery"), &SidebarRow::title);
    ASSERT_NE(recovery, content.rows.end());
    // Flat, with its whole path as help; it selects the folder.
    EXPECT_EQ(recovery->indent, 0);
    EXPECT_EQ(recovery->help, "Projects/Recovery");
    EXPECT_EQ(recovery->ref, (MailboxRef{work.id, "Projects/Recovery"}));
    // Finds the first heading, which is Work's, as it is the only account with a match.
    const auto heading = std::ranges::find(content.rows, SidebarRow::Kind::folderGroup, &SidebarRow::kind);
    ASSERT_NE(heading, content.rows.end());
    EXPECT_FALSE(heading->ref.has_value());  // a heading is not chosen

    // The decoded name; the Inbox, which the groups never list; the folder no one can open.
    EXPECT_EQ(accountsSection(build(true, "äRG")), (std::vector<std::string>{"heading Home", "folder \u00C4rger"}));
    // The accounts come in the order they were signed in, each with its own Inbox under its own
    // heading.
    EXPECT_EQ(accountsSection(build(true, "inbox")),
              (std::vector<std::string>{"heading Work", "folder Inbox", "heading Home", "folder Inbox", "heading Club",
                                        "folder Inbox"}));
    // "Recovery" is listed for its path, "Projects/Recovery", as its name doesn't hold the query.
    // Assigning content here ends the use of the iterators found above.
    content = build(true, "projects");
    EXPECT_EQ(accountsSection(content), (std::vector<std::string>{"heading Work", "folder Projects", "folder Recovery"}));
    // The last two rows are "Projects" and "Recovery", so this is "Projects": it is listed as a
    // match, but it is marked as not selectable and so has no reference.
    EXPECT_FALSE(content.rows[content.rows.size() - 2].ref.has_value());

    // Nothing anywhere: one line quoting the trimmed query. Blanks alone bring the groups back.
    EXPECT_EQ(accountsSection(build(true, "  zzz ")), std::vector<std::string>{"line No folders match \u201Czzz\u201D."});
    // The first row is an account and not a folder heading, so a query of blanks counts as no
    // query.
    EXPECT_EQ(accountsSection(build(true, " \t ")).front(), "account Work");
}

}  // namespace
}  // namespace corvane::testing
