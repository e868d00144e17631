// The search in virtual time: the two pauses, a superseded search that never lands, the tokens the
// typed operators turn into, the profile scope, and the server hits merged into the store's
// results and marked.
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// Runs searches against a real store, fake server sessions and a virtual clock. A test fills
// `inboxes` and `prepareServer`, calls `startWith`, types a text and moves the clock with
// `advance`. The store's own matches are expected 120 ms after the last change and the servers'
// hits another 450 ms later, so 570 ms covers both when the sessions answer without delay. The
// navigation hooks are shared beyond one store, so the fixture copies them at the start and puts
// them back at the end.
class MailStoreSearch : public StoreHarness {
protected:
    // The lambda captures `this` and reads `inboxes` and `prepareServer` when a session is
    // prepared, not now. Both therefore have to be filled before `startWith`, as the tests here
    // do.
    MailStoreSearch() : savedHooks(MailStore::navigationHooks()) {
        prepareSession = [this](FakeSession& session) {
            // The start-up sync of the inbox answers with what the store holds, so it keeps it.
            if (const auto found = inboxes.find(session.account.id); found != inboxes.end())
                session.syncResults["INBOX"] =
                    MailboxSyncResult{7, found->second, static_cast<std::int64_t>(found->second.size())};
            // Runs last, so a test can replace the inbox answer set just above. The check is
            // needed because calling an empty std::function throws.
            if (prepareServer) prepareServer(session);
        };
    }
    // `selectProfile` installs a hook that captures this fixture. Left in place, it would point to
    // a destroyed object when the next test's store asked for its profiles.
    ~MailStoreSearch() override { MailStore::navigationHooks() = savedHooks; }

    // The accounts and their passwords are put in place before `start`, so that the store finds
    // them when it comes up.
    void startWith(std::vector<MailAccount> list) {
        accounts = list;
        writeAccounts(list);
        for (const auto& account : list) givePassword(account);
        start();
    }
    // Selects the profile for the rest of the test; the profile list is `profiles`.
    void selectProfile(std::optional<SearchProfile> profile) {
        // The list hook reads `profiles` anew at each call, while the selected profile is copied
        // into its lambda. A later change of selection needs another call, and nothing here tells
        // the store about it: an active search has to be restarted with `rerunActiveSearch`.
        auto& hooks = MailStore::navigationHooks();
        hooks.profiles = [this](MailStore&) { return profiles; };
        hooks.selectedProfile = [profile](MailStore&) { return profile; };
    }
    // Collects the recorded searches over all sessions of the account, grouped by session and not
    // sorted by time. An entry reads like "search INBOX invoice 50": the mailbox, the text, then
    // the limit.
    std::vector<std::string> searchCalls(const MailAccount& account) {
        std::vector<std::string> found;
        for (const auto& session : createdSessions)
            if (session->account.id == account.id)
                for (const auto& call : session->calls)
                    if (call.starts_with("search ")) found.push_back(call);
        return found;
    }
    // Gives an empty vector both when no results are in and when the results are empty. A test
    // that must tell these apart checks `serverResults()` itself.
    std::vector<std::uint32_t> resultUIDs() {
        std::vector<std::uint32_t> uids;
        if (store->serverResults())
            for (const auto& result : *store->serverResults()) uids.push_back(result.uid);
        return uids;
    }
    static MessageSummary titled(std::uint32_t uid, const std::string& mailbox, std::optional<Uuid> account,
                                 const std::string& subject) {
        return message(uid, mailbox, account, {}, subject);
    }

    // Puts the same messages in the library on disk and in the server's sync answer. The move
    // comes last because `writeLibrary` still needs the list.
    void storeInbox(const Uuid& account, std::vector<MessageSummary> messages) {
        writeLibrary(account, "INBOX", messages);
        inboxes[account] = std::move(messages);
    }

    MailStore::NavigationHooks savedHooks;
    // Keyed by account id. An account without an entry gets no prepared INBOX answer from this
    // fixture.
    std::map<Uuid, std::vector<MessageSummary>> inboxes;
    std::function<void(FakeSession&)> prepareServer;
    std::vector<MailAccount> accounts;
    std::vector<SearchProfile> profiles;
};

// "Invoice" is typed at 0 ms and "Lunch" at 60 ms, so the first pause would have ended at 120 ms
// and the second ends at 180 ms. The steps stop at 179 ms and 180 ms to catch both.
TEST_F(MailStoreSearch, TheStoreIsAskedOnlyOnceTypingPausesAndASupersededSearchNeverLands) {
    const auto account = makeAccount("one@example.test");
    storeInbox(account.id, {titled(1, "INBOX", account.id, "Invoice March"),
                                       titled(2, "INBOX", account.id, "Lunch")});
    startWith({account});
    store->setSearchText("Invoice");
    advance(60ms);
    store->setSearchText("Lunch");
    // The clock now stands at 179 ms, past the 120 ms at which "Invoice" would have been looked
    // up. No results here means that the second text cancelled the first search and did not just
    // follow it.
    advance(119ms);
    // The pause is not over: the list filters the loaded messages meanwhile.
    EXPECT_FALSE(store->serverResults());
    advance(1ms);
    EXPECT_EQ(resultUIDs(), std::vector<std::uint32_t>{2});
    EXPECT_EQ(store->activeSearchQuery(), SearchQuery::parse("Lunch"));

    // Nothing in the store: an empty list, not the mailbox's messages.
    store->setSearchText("Nowhere");
    advance(120ms);
    // The optional must hold a value: an empty list says the store was asked and found nothing,
    // while no value would mean that the loaded messages are still being filtered.
    ASSERT_TRUE(store->serverResults());
    EXPECT_TRUE(store->searchResults().empty());
    EXPECT_TRUE(store->listedMessages().empty());

    // Clearing takes effect at once, so the clock isn't moved before the checks.
    store->clearSearch();
    EXPECT_FALSE(store->serverResults());
    EXPECT_FALSE(store->activeSearchQuery());
}

// An operator turns into a token only once a space ends it. The remaining text keeps its own
// trailing space, which is why "invoice " is expected and not "invoice".
TEST_F(MailStoreSearch, CompletedOperatorsBecomeTokensOnce) {
    const auto account = makeAccount("one@example.test");
    startWith({account});
    const auto fromAnn = *SearchTerm::fromWord("from:ann", false);

    // No space follows yet, so the word may still grow, say into "from:anna". It has to stay in
    // the text until it is finished.
    store->setSearchText("from:ann");
    EXPECT_TRUE(store->searchTokens().empty());
    EXPECT_EQ(store->searchText(), "from:ann");

    store->setSearchText("from:ann invoice ");
    EXPECT_EQ(store->searchTokens(), std::vector<SearchTerm>{fromAnn});
    EXPECT_EQ(store->searchText(), "invoice ");

    // An operator that is a token already leaves the text without a second token.
    store->setSearchText("invoice from:ann ");
    EXPECT_EQ(store->searchTokens(), std::vector<SearchTerm>{fromAnn});
    EXPECT_EQ(store->searchText(), "invoice ");

    // The first call adds a token that is there already and changes nothing. The second word is no
    // operator, so it joins the text: "invoice " and "report" give "invoice report".
    store->addSearchToken("from:ann");
    store->addSearchToken("report");
    EXPECT_EQ(store->searchTokens().size(), 1u);
    EXPECT_EQ(store->searchText(), "invoice report");

    store->toggleSearchToken("is:unread");
    EXPECT_EQ(store->searchTokens().size(), 2u);
    store->toggleSearchToken("is:unread");
    EXPECT_EQ(store->searchTokens(), std::vector<SearchTerm>{fromAnn});

    // One token was left, and the account, folder and profile terms bring the count to four.
    store->setAccountToken(SearchTerm::fromWord("account:one", false));
    store->setFolderToken(SearchTerm::fromWord("in:Archive", false));
    store->addSearchToken("profile:Home");
    EXPECT_EQ(store->searchTokens().size(), 4u);
    // Removing the account token takes the profile token along, as both say which accounts to
    // search. Of the four, only the sender and the folder remain.
    store->setAccountToken(std::nullopt);
    EXPECT_EQ(store->searchTokens(), (std::vector<SearchTerm>{fromAnn, *SearchTerm::fromWord("in:Archive", false)}));
}

// The account is called "Work Mail" but the profile "Work", so a match on "Work" can't come from
// the account's name by mistake.
TEST_F(MailStoreSearch, TheSelectedProfileScopesASearchUntilAnAccountTermLiftsIt) {
    auto work = makeAccount("work@example.test");
    work.name = "Work Mail";
    const auto home = makeAccount("home@example.test");
    profiles = {SearchProfile{"8E2F0C4A-1111-4222-8333-944455556666", "Work", {work.id}, std::nullopt},
                SearchProfile{"5A1B2C3D-1111-4222-8333-944455556666", "Home", {home.id}, std::nullopt}};
    startWith({work, home});
    selectProfile(profiles[0]);

    // Asks only for the scope of the given text, without starting a search. The addresses come
    // back in the order of the store's accounts, which the two-account cases rely on.
    const auto scope = [&](const std::string& text) {
        std::vector<std::string> emails;
        for (const auto& account : store->accountsInSearchScope(SearchQuery::parse(text)))
            emails.push_back(account.email);
        return emails;
    };
    struct Case {
        std::string text;
        std::vector<std::string> accounts;
    };
    // Profile names match in any case, ids only exactly: the lower-case id finds no profile and so
    // no account, not all of them. Plain "invoice" covers both accounts although Work is selected,
    // because the selected profile is added by `effectiveSearchQuery` and not by the scope lookup.
    const std::vector<Case> cases{
        {"profile:work", {"work@example.test"}},
        {"profile:5A1B2C3D-1111-4222-8333-944455556666", {"home@example.test"}},
        {"profile:5a1b2c3d-1111-4222-8333-944455556666", {}},  // ids match exactly
        {"-profile:Work", {"home@example.test"}},
        {"profile:all", {"work@example.test", "home@example.test"}},
        {"invoice", {"work@example.test", "home@example.test"}},
    };
    for (const auto& entry : cases) EXPECT_EQ(scope(entry.text), entry.accounts) << entry.text;

    store->setSearchText("invoice");
    // The selected profile is appended as a term of its own, so the text the user typed stays
    // "invoice". No pause has to pass for this.
    EXPECT_EQ(store->effectiveSearchQuery(), SearchQuery::parse("invoice profile:Work"));
    EXPECT_TRUE(store->searchDescription().ends_with(" \u00B7 in Work")) << store->searchDescription();
    // Any account or profile term lifts the implicit profile.
    store->addSearchToken("profile:all");
    // Tokens come before the text in the effective query, hence "profile:all invoice" and no
    // second profile term after it.
    EXPECT_EQ(store->effectiveSearchQuery(), SearchQuery::parse("profile:all invoice"));
    EXPECT_FALSE(store->searchDescription().ends_with("in Work"));

    // A changed profile restarts an active search, and only an active one.
    store->setSearchTokens({});
    selectProfile(profiles[1]);
    // Swapping the hooks alone does not restart anything. After this call the active query is
    // expected to name the new profile at once, without moving the clock.
    store->rerunActiveSearch();
    EXPECT_EQ(store->activeSearchQuery(), SearchQuery::parse("invoice profile:Home"));
    // With the text and the tokens both empty there is no search to restart, so the same call must
    // leave the active query unset.
    store->setSearchText("");
    store->rerunActiveSearch();
    EXPECT_FALSE(store->activeSearchQuery());
}

TEST_F(MailStoreSearch, BeforeTheStoreAnswersTheLoadedListIsFilteredButVirtualRowsAreNeverScopedOut) {
    const auto work = makeAccount("work@example.test");
    const auto home = makeAccount("home@example.test");
    startWith({work, home});
    // The mailbox is selected and its loading settled before the rows are set, since choosing
    // another mailbox empties the list and a late load could replace the rows.
    store->setSelectedMailbox(MailboxRef::allInboxes());
    settle();
    store->setMessages({titled(1, "INBOX", work.id, "Invoice"), titled(2, "INBOX", home.id, "Invoice"),
                        titled(3, "Sent", MailboxRef::virtualAccountID(), "Invoice"),
                        titled(4, "INBOX", work.id, "Lunch")});
    // Row 2 goes because it belongs to home, and row 4 because its subject doesn't match. Row 3
    // has the virtual account id, which is no real account's, so the account term must not remove
    // it. The clock stays still, so this tests the filter over the loaded rows.
    store->setSearchText("invoice -account:home");
    std::vector<std::uint32_t> uids;
    for (const auto& result : store->searchResults()) uids.push_back(result.uid);
    EXPECT_EQ(uids, (std::vector<std::uint32_t>{1, 3}));
}

// The loaded rows a typed search shows first are the ones the store's results bring, with the same
// ids: the list keeps each row, its selection and its place under the pointer, when those take over.
TEST_F(MailStoreSearch, TheLoadedRowsShownFirstKeepTheirIdsWhenTheStoresResultsTakeOver) {
    const auto account = makeAccount("one@example.test");
    // The rows are stored without an account id, although results of a search can carry one. If a
    // row's id changed when the account was filled in, the comparison at the end would fail.
    storeInbox(account.id, {titled(1, "INBOX", std::nullopt, "Invoice March"), titled(2, "INBOX", std::nullopt, "Lunch"),
                            titled(3, "INBOX", std::nullopt, "Invoice April")});
    startWith({account});
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    const auto ids = [](const std::vector<MessageSummary>& list) {
        std::vector<std::string> out;
        for (const auto& message : list) out.push_back(message.id());
        return out;
    };
    // The clock doesn't move before the first ids are taken, so they come from the loaded rows.
    // Uids 1 and 3 match, which gives two.
    store->setSearchText("invoice");
    ASSERT_FALSE(store->serverResults());
    const auto loaded = ids(store->searchResults());
    EXPECT_EQ(loaded.size(), 2u);
    advance(120ms);
    ASSERT_TRUE(store->serverResults());
    // Comparing the vectors checks the order as well as the ids, so a row that merely moved would
    // fail too.
    EXPECT_EQ(ids(*store->serverResults()), loaded);
}

// A row picked while the store is still being asked opens at once, under the id the row carries,
// and stays open when the store's results take over.
TEST_F(MailStoreSearch, ARowSelectedBeforeTheStoresResultsArriveOpens) {
    const auto account = makeAccount("one@example.test");
    storeInbox(account.id, {titled(1, "INBOX", std::nullopt, "Invoice March"), titled(2, "INBOX", std::nullopt, "Lunch"),
                            titled(3, "INBOX", std::nullopt, "Invoice April")});
    startWith({account});
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    // The bodies can only be set once the session exists, hence after the start. Just uids 1 and 3
    // get one, as only these match the search.
    for (const std::uint32_t uid : {1u, 3u}) sessionOf(account.id)->bodies[uid] = rawMessage("Invoice", "The invoice.");
    store->setSearchText("invoice");
    ASSERT_FALSE(store->serverResults());
    // A copy, so that `rows.front()` still means the row that was picked after the store's results
    // have replaced the list.
    const auto rows = store->searchResults();
    ASSERT_EQ(rows.size(), 2u);
    store->setSelectedMessageID(rows.front().id());
    ASSERT_TRUE(store->openMessage());
    EXPECT_EQ(store->openMessage()->id(), rows.front().id());
    // Ends the pause while the message is open, then lets the remaining work finish, so the
    // results take over and the body arrives before the checks.
    advance(120ms);
    settle();
    ASSERT_TRUE(store->serverResults());
    ASSERT_TRUE(store->openMessage());
    EXPECT_EQ(store->openMessage()->id(), rows.front().id());
    EXPECT_FALSE(store->openMessage()->isLoading);
    EXPECT_TRUE(store->openMessage()->parsed);
    // Opened, so read: on the server and in the row.
    EXPECT_EQ(callsStarting(*sessionOf(account.id), "store "),
              std::vector<std::string>{"store INBOX +\\Seen " + std::to_string(rows.front().uid)});
    EXPECT_TRUE(store->serverResults()->front().isSeen());
}

// A typed search of a large list changes its rows once, when the store's results are in: the rows
// shown before stay meanwhile (the mailbox's, then the last word's), and the count comes with the
// results, never the mailbox's.
TEST_F(MailStoreSearch, ALargeListsRowsChangeOnceWhenTheStoresResultsAreIn) {
    const auto account = makeAccount("one@example.test");
    std::vector<MessageSummary> inbox;
    // Every third uid is an invoice, so 450 rows hold 150 of them. The number in the subject makes
    // "invoice 150" match a single row.
    for (std::uint32_t uid = 1; uid <= 450; ++uid)
        inbox.push_back(titled(uid, "INBOX", std::nullopt, (uid % 3 == 0 ? "Invoice " : "Lunch ") + std::to_string(uid)));
    storeInbox(account.id, inbox);
    startWith({account});
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    // Without conversations and tabs each message is a row of its own and none is hidden, so rows
    // can be counted as messages.
    store->setConversationView(false);
    store->setSplitInbox(false);
    settle();
    const auto shown = [this] {
        std::vector<std::string> subjects;
        for (const auto& thread : store->listRows().visible) subjects.push_back(thread->latest().subject);
        return subjects;
    };
    // All of it loaded, as paging back leaves it; a list this long is threaded in the background.
    store->setMessages(inbox);
    // Below the threshold the list would not be threaded in the background, and the test would
    // pass without touching the case it is for.
    ASSERT_GE(store->messages().size(), ListPipeline::deferralThreshold);
    ASSERT_TRUE(runUntil([&] { return shown().size() == inbox.size(); }));
    const auto mailbox = shown();
    struct Step {
        const char* text;
        std::size_t found;
    };
    std::vector<std::string> before = mailbox;
    // The second step types on without clearing the search, so the rows that must stay meanwhile
    // are the 150 of the first step and not the mailbox's 450.
    for (const Step step : {Step{"invoice", 150}, Step{"invoice 150", 1}}) {
        store->setSearchText(step.text);
        // Lets background threading finish without ending the pause. Rows that changed too early
        // would show up here.
        settle();
        EXPECT_EQ(shown(), before) << step.text;
        // Only the first step starts with no search results. In the second one the threads of the
        // previous word may still be there, so their absence can't be asked for.
        if (before == mailbox) {
            EXPECT_FALSE(store->searchResultThreads()) << step.text;
        }
        advance(120ms);
        ASSERT_TRUE(store->serverResults()) << step.text;
        const auto found = shown();
        EXPECT_EQ(found.size(), step.found) << step.text;
        // The list and its count have to arrive together, so both are checked right after the
        // pause with no further settling.
        ASSERT_TRUE(store->searchResultThreads()) << step.text;
        EXPECT_EQ(store->searchResultThreads()->size(), step.found) << step.text;
        before = found;
    }
}

// Which queries go to the servers at all.
TEST_F(MailStoreSearch, OnlyQueriesThatNarrowASearchGoToTheServers) {
    const auto account = makeAccount("one@example.test");
    startWith({account});
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    struct Case {
        std::string text;
        bool asked;
    };
    // One letter is too short and two are enough. A state such as "is:unread" needs something that
    // narrows it, here a folder, and an excluded word alone narrows nothing.
    const std::vector<Case> cases{
        {"a", false}, {"ab", true}, {"is:unread", false}, {"in:Archive is:unread", true}, {"-invoice", false},
    };
    for (const auto& entry : cases) {
        // The calls are gathered over the whole test, so without this a search of an earlier case
        // would count for a later one.
        for (const auto& session : createdSessions) session->calls.clear();
        store->setSearchTokens({});
        store->setSearchText(entry.text);
        advance(120ms);
        // The server search counts as running from the end of the first pause, before a request
        // has gone out. A query that is not sent must not set it even for a moment.
        EXPECT_EQ(store->isServerSearching(), entry.asked) << entry.text;
        advance(450ms);
        EXPECT_FALSE(store->isServerSearching());
        EXPECT_EQ(!searchCalls(account).empty(), entry.asked) << entry.text;
    }
}

TEST_F(MailStoreSearch, TheServersAreAskedForAllMailAloneOrTheUsualFoldersAndAFailingOneIsSkipped) {
    const auto gmail = makeAccount("g@example.test");
    const auto plain = makeAccount("p@example.test");
    prepareServer = [&](FakeSession& session) {
        if (session.account.id == plain.id) {
            // The error stands for one mailbox only. Sent comes later in the order and has a hit,
            // which shows whether the search went on after the failure.
            session.searchAnswers["INBOX"] = std::unexpected(refusal("SEARCH failed"));
            session.searchAnswers["Sent"] = std::vector<MessageSummary>{titled(30, "Sent", plain.id, "Invoice")};
        }
    };
    startWith({gmail, plain});
    // A folder marked as holding all mail replaces the rest of the account's folders: neither
    // INBOX nor "Work" is asked, even with "Work" selected.
    store->setMailboxes(gmail.id, {folder("INBOX", SpecialUse::inbox), folder("[Gmail]/All Mail", SpecialUse::all),
                                   folder("Work", std::nullopt)});
    // Asked are the inbox, the archive and the sent folder, found by their special use, so "Old"
    // counts as the archive. "Gone" can't be selected and "Lists" has no special use, so both are
    // left out.
    store->setMailboxes(plain.id, {folder("INBOX", SpecialUse::inbox), folder("Old", SpecialUse::archive),
                                   folder("Sent", SpecialUse::sent), folder("Gone", std::nullopt, 0, 0, {"\\NoSelect"}),
                                   folder("Lists", std::nullopt)});
    store->setSelectedMailbox(MailboxRef{gmail.id, "Work"});
    settle();
    store->setSearchText("invoice");
    // 120 ms for the store's pause and 450 ms for the servers' make the 570 ms.
    advance(570ms);
    EXPECT_EQ(searchCalls(gmail), std::vector<std::string>{"search [Gmail]/All Mail invoice 50"});
    EXPECT_EQ(searchCalls(plain), (std::vector<std::string>{"search INBOX invoice 50", "search Old invoice 50",
                                                            "search Sent invoice 50"}));
    // The failure of INBOX cost only INBOX.
    EXPECT_EQ(resultUIDs(), std::vector<std::uint32_t>{30});
}

TEST_F(MailStoreSearch, ServerHitsMergeNewestFirstWithoutRepeatsAndOnlyTheyAreMarked) {
    const auto account = makeAccount("one@example.test");
    storeInbox(account.id, {titled(2, "INBOX", account.id, "Invoice two"),
                                       titled(5, "INBOX", account.id, "Invoice five")});
    // A hit of this year carries no year.
    auto thisYear = titled(3, "INBOX", std::nullopt, "Invoice three");
    thisYear.date = VirtualClock::defaultStart() + std::chrono::days(10);
    // Another uid in another mailbox, but the Message-ID of the stored uid 5. A comparison by
    // mailbox and uid alone would show this message twice.
    auto sameMessageElsewhere = titled(8, "Archive", account.id, "Invoice five");
    sameMessageElsewhere.messageID = "<m5@example.test>";
    prepareServer = [&](FakeSession& session) {
        // Three kinds of repeat are covered: uid 2 is in the store already, uid 3 comes twice in
        // one answer, and the Archive's uid 8 is the stored uid 5 again. Only one new message is
        // left.
        session.searchAnswers["INBOX"] = std::vector<MessageSummary>{
            titled(2, "INBOX", account.id, "Invoice two"), thisYear, thisYear};
        session.searchAnswers["Archive"] = std::vector<MessageSummary>{sameMessageElsewhere};
    };
    startWith({account});
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    store->setSearchText("invoice");
    advance(120ms);
    EXPECT_EQ(resultUIDs(), (std::vector<std::uint32_t>{2, 5}));
    EXPECT_TRUE(store->serverHitIDs().empty());
    advance(450ms);
    // Uid 3 leads because its date is ten days after the clock's start. The two rows of the store
    // keep their order behind it.
    EXPECT_EQ(resultUIDs(), (std::vector<std::uint32_t>{3, 2, 5}));
    const MessageSummary hit =
        store->serverResults()->at(0);  // a copy: clearing the search drops the results
    // The fake answered without an account id, so the store has to fill it in. Otherwise the hit
    // could not be told apart from the same uid in another account.
    EXPECT_EQ(hit.accountID, account.id);
    EXPECT_EQ(store->serverHitIDs(), std::set<std::string>{hit.id()});
    EXPECT_EQ(store->serverHitLabel({hit}), "Found on server");
    // The second message came from the store, and one such message is enough to drop the label for
    // the whole group.
    EXPECT_EQ(store->serverHitLabel({hit, store->serverResults()->at(1)}), std::nullopt);
    store->clearSearch();
    EXPECT_EQ(store->serverHitLabel({hit}), std::nullopt);
}

TEST_F(MailStoreSearch, TheServerNoteNamesTheAccountWithSeveralAccountsAndTheYearOfOlderMail) {
    auto work = makeAccount("work@example.test");
    work.name = "Work";
    const auto home = makeAccount("home@example.test");
    auto lastYear = titled(1, "INBOX", work.id, "Invoice");
    // 400 days are more than any year has, so this date falls in an earlier calendar year whatever
    // day the clock starts on.
    lastYear.date = VirtualClock::defaultStart() - std::chrono::days(400);
    auto homeHit = titled(2, "INBOX", home.id, "Invoice");
    homeHit.date = VirtualClock::defaultStart() + std::chrono::days(10);
    prepareServer = [&](FakeSession& session) {
        session.searchAnswers["INBOX"] =
            std::vector<MessageSummary>{session.account.id == work.id ? lastYear : homeHit};
    };
    startWith({work, home});
    store->setSearchText("invoice");
    advance(570ms);
    ASSERT_EQ(store->serverHitIDs().size(), 2u);
    // Takes the year in the machine's local time zone instead of a fixed number, since a date near
    // New Year can fall in different years in different zones.
    const auto year = [](Date date) {
        const std::time_t seconds = corvane::toTimeT(date);
        std::tm parts{};
        localtime_r(&seconds, &parts);
        return std::to_string(parts.tm_year + 1900);
    };
    lastYear.accountID = work.id;
    homeHit.accountID = home.id;
    // The account's name is used when the test has set one; the other account, whose name is left
    // alone, shows by its address. The year appears on the older hit only.
    EXPECT_EQ(store->serverHitLabel({lastYear}), "Found on server \u00B7 Work \u00B7 " + year(lastYear.date));
    EXPECT_EQ(store->serverHitLabel({homeHit}), "Found on server \u00B7 home@example.test");
}

TEST_F(MailStoreSearch, TheAccountsHitsShowTogetherOnceTheSlowestHasAnsweredNewestFirst) {
    // The first account answers first, yet its hit is the older one: neither the order the
    // accounts answer in nor the accounts' own order may decide where the hits go.
    const auto fast = makeAccount("fast@example.test");
    const auto slow = makeAccount("slow@example.test");
    auto older = titled(4, "INBOX", fast.id, "Invoice");
    older.date = VirtualClock::defaultStart() - std::chrono::days(2);
    auto newer = titled(3, "INBOX", slow.id, "Invoice");
    newer.date = VirtualClock::defaultStart() - std::chrono::days(1);
    prepareServer = [&](FakeSession& session) {
        const bool isSlow = session.account.id == slow.id;
        if (isSlow) {
            // With the clock and a delay set, this session answers one virtual second after it was
            // asked. The other one has no delay and is done at 570 ms.
            session.clock = clock;
            session.delay = 1s;
        }
        session.searchAnswers["INBOX"] = std::vector<MessageSummary>{isSlow ? newer : older};
    };
    startWith({fast, slow});
    store->setSearchText("invoice");
    advance(570ms);
    EXPECT_TRUE(store->isServerSearching());
    EXPECT_TRUE(resultUIDs().empty()) << "the first account's hit waits for the other account";
    // The slow account was asked at 570 ms and answers at 1570 ms. Both hits may appear only now,
    // with uid 3 first because its date is a day later.
    advance(1s);
    EXPECT_FALSE(store->isServerSearching());
    EXPECT_EQ(resultUIDs(), (std::vector<std::uint32_t>{3, 4}));
    EXPECT_EQ(store->serverHitIDs().size(), 2u);
}

TEST_F(MailStoreSearch, ARestartStopsTheServerSearchAtTheNextMailboxAndDropsItsHits) {
    const auto account = makeAccount("one@example.test");
    prepareServer = [&](FakeSession& session) {
        session.clock = clock;
        // Keeps the first request open across the restart: it is sent at 570 ms and can't be
        // answered before 1570 ms.
        session.delay = 1s;
        session.searchAnswers["INBOX"] = std::vector<MessageSummary>{titled(9, "INBOX", account.id, "Invoice")};
    };
    startWith({account});
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive),
                                     folder("Sent", SpecialUse::sent)});
    store->setSearchText("invoice");
    advance(570ms);
    EXPECT_TRUE(store->isServerSearching());
    store->setSearchText("lunch");
    // The flag drops as soon as the text changes, although the old request is still waiting for
    // its answer.
    EXPECT_FALSE(store->isServerSearching());
    // The clock ends at 2570 ms. By then the old search has had its INBOX answer, yet asks neither
    // Archive nor Sent. The new one has reached Archive and still has Sent before it, so no hits
    // of its own are shown either.
    advance(2s);
    // The old search ends after the mailbox it was asking; its hit never reaches the new results.
    EXPECT_EQ(searchCalls(account), (std::vector<std::string>{"search INBOX invoice 50", "search INBOX lunch 50",
                                                              "search Archive lunch 50"}));
    EXPECT_TRUE(store->serverHitIDs().empty());
    EXPECT_TRUE(resultUIDs().empty());
}

TEST_F(MailStoreSearch, SelectingAnotherMailboxSearchesItsListAgain) {
    const auto account = makeAccount("one@example.test");
    storeInbox(account.id, {titled(1, "INBOX", account.id, "Invoice")});
    startWith({account});
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    store->setSearchText("invoice");
    advance(570ms);
    ASSERT_EQ(resultUIDs(), std::vector<std::uint32_t>{1});
    // Only the searches made after the mailbox changes should count below.
    for (const auto& session : createdSessions) session->calls.clear();

    store->setSelectedMailbox(MailboxRef{account.id, "Archive"});
    settle();
    // The repeated search waits for the pauses like a typed one, so right after the change no
    // server is being asked.
    EXPECT_FALSE(store->isServerSearching());
    advance(570ms);
    // Uid 1 lies in INBOX and is found with Archive selected: the search covers the account's
    // mailboxes, not just the one on screen.
    EXPECT_EQ(resultUIDs(), std::vector<std::uint32_t>{1});
    EXPECT_EQ(searchCalls(account), (std::vector<std::string>{"search INBOX invoice 50", "search Archive invoice 50"}));
}

// A flag changed on a result found in another mailbox reaches that mailbox's stored copy, without
// the result's account id; hits only the server returned are never written.
TEST_F(MailStoreSearch, AFlagOnAResultOfAnotherMailboxIsStoredThereButNeverForAServerHit) {
    const auto account = makeAccount("one@example.test");
    storeInbox(account.id, {titled(1, "INBOX", account.id, "Invoice one")});
    const auto archived = titled(4, "Archive", std::nullopt, "Invoice four");
    writeLibrary(account.id, "Archive", {archived});
    prepareServer = [&](FakeSession& session) {
        // The sync of Archive must answer with the stored message, as the visit below would
        // otherwise replace the list. Uid 9 is known to the search answer alone.
        session.syncResults["Archive"] = MailboxSyncResult{7, {archived}, 1};
        session.searchAnswers["Archive"] =
            std::vector<MessageSummary>{titled(9, "Archive", account.id, "Invoice nine")};
    };
    startWith({account});
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    const MailboxRef archive{account.id, "Archive"};
    store->setSelectedMailbox(archive);  // the store learns the Archive's UIDVALIDITY
    settle();
    ASSERT_TRUE(store->uidValidity().contains(archive));
    // Leaves Archive again, so that the flag is later set on a row whose mailbox is not the
    // selected one.
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    store->setSearchText("invoice");
    advance(570ms);
    ASSERT_EQ(resultUIDs(), (std::vector<std::uint32_t>{1, 4, 9}));
    std::set<std::string> ids;
    for (const auto& result : *store->serverResults()) ids.insert(result.id());

    // All three ids are passed, including that of the server hit. The store itself has to leave
    // out uid 9 when it writes.
    store->applyFlagLocally("\\Flagged", true, ids);
    settle();
    std::optional<MessagePage> stored;
    auto read = [&]() -> asio::awaitable<void> {
        auto page = store->library().page(account.id, "Archive", std::nullopt, 10);
        stored = co_await std::move(page);
    };
    // The captures of a coroutine lambda live in the lambda, so it is moved into `co_spawn`, which
    // keeps it while the coroutine runs. It refers to locals of this test, and the wait below
    // keeps these alive until the page is read.
    asio::co_spawn(context, std::move(read), asio::detached);
    ASSERT_TRUE(runUntil([&] { return stored.has_value(); }));
    // A single message shows that uid 9 was not added to the stored mailbox.
    ASSERT_EQ(stored->messages.size(), 1u);
    EXPECT_EQ(stored->messages[0].uid, 4u);
    EXPECT_TRUE(stored->messages[0].isFlagged());
    EXPECT_FALSE(stored->messages[0].accountID);
}

}  // namespace
}  // namespace corvane::testing
