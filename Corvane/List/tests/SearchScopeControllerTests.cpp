// The search module's chips, status, operator menu and empty state over a real store: every
// title and choice derives from the search tokens and typed text, and every choice edits the
// tokens through the store.
#include <gtest/gtest.h>

#include <QVariantMap>

#include "Kit/tests/QtTestApp.h"
#include "List/qt/SearchScopeController.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SearchProfile.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

// An entry without a title, such as a separator, gives an empty string and keeps its place, so
// positions in the result match those in the menu.
QStringList titlesOf(const QVariantList& entries) {
    QStringList titles;
    for (const auto& entry : entries) titles << entry.toMap().value("title").toString();
    return titles;
}

class SearchScopeOverStore : public StoreHarness {
protected:
    // The navigation hooks are shared by all stores, not held by one. They are copied before a
    // test replaces them and put back in the destructor, which also runs when an ASSERT ends the
    // test early; otherwise one test's profiles would leak into the next.
    SearchScopeOverStore() : savedHooks(MailStore::navigationHooks()) {}
    ~SearchScopeOverStore() override { MailStore::navigationHooks() = savedHooks; }
    void SetUp() override { test::qtApp(); }
    // Both hooks capture their values by copy, since they are called long after this function
    // returns. Each test calls this before it starts its store. An empty list with nullopt stands
    // for having no profiles.
    void useProfiles(std::vector<SearchProfile> list, std::optional<SearchProfile> current) {
        auto& hooks = MailStore::navigationHooks();
        hooks.profiles = [list](MailStore&) { return list; };
        hooks.selectedProfile = [current](MailStore&) { return current; };
    }
    MailStore::NavigationHooks savedHooks;
    MailAccount work = makeAccount("ann@work.example");
    MailAccount home = makeAccount("ann@home.example");
};

// Each search as typed, and what the scope chip, the folder chip and the toggles say of it.
TEST_F(SearchScopeOverStore, ChipsReadTheWholeQueryAndTheirMenusOfferThePartsChoices) {
    useProfiles({}, std::nullopt);
    auto& store = startShowingInbox(work, {message(1, "INBOX", work.id)});
    SearchScopeController scope;
    scope.setMailStore(&store);
    EXPECT_FALSE(scope.active());

    const struct {
        const char* typed;
        const char* scopeTitle;
        const char* scopeSymbol;
        // True as soon as the query holds a scope term, whatever the title says:
        // "account:Everywhere" still reads "All Accounts" but is active, while a plain "invoice"
        // is not.
        bool scopeActive;
        // A folder or label term changes only this title and leaves the scope chip inactive. A
        // negated one is spelled out, so "-label:Receipts" reads "Not Label Receipts".
        const char* folderTitle;
        // The order is fixed, not that of typing: "is:unread has:attachment" sets the first two.
        std::vector<bool> toggles;  // attachments, unread, starred
    } cases[] = {
        {"invoice", "All Accounts", "tray.2", false, "Anywhere", {false, false, false}},
        {"account:Everywhere invoice", "All Accounts", "tray.2", true, "Anywhere", {false, false, false}},
        {"account:bob invoice", "bob", "at", true, "Anywhere", {false, false, false}},
        {"account:ann@work.example x", "ann@work.example", "at", true, "Anywhere", {false, false, false}},
        {"-label:Receipts x", "All Accounts", "tray.2", false, "Not Label Receipts", {false, false, false}},
        {"in:sent x", "All Accounts", "tray.2", false, "Sent", {false, false, false}},
        {"is:unread has:attachment x", "All Accounts", "tray.2", false, "Anywhere", {true, true, false}},
    };
    for (const auto& c : cases) {
        // Tokens are cleared first so that each case is judged by its typed text alone.
        store.setSearchTokens({});
        store.setSearchText(c.typed);
        settle();
        EXPECT_TRUE(scope.active()) << c.typed;
        EXPECT_EQ(scope.scopeTitle(), c.scopeTitle) << c.typed;
        EXPECT_EQ(scope.scopeSymbol(), c.scopeSymbol) << c.typed;
        EXPECT_EQ(scope.scopeActive(), c.scopeActive) << c.typed;
        EXPECT_EQ(scope.folderTitle(), c.folderTitle) << c.typed;
        std::vector<bool> on;
        for (const auto& toggle : scope.toggles()) on.push_back(toggle.toMap().value("on").toBool());
        EXPECT_EQ(on, c.toggles) << c.typed;
    }
    // One account, no profiles: the scope menu holds only "All Accounts".
    EXPECT_EQ(titlesOf(scope.scopeMenu()), QStringList{"All Accounts"});
    // The empty title is the separator after "Anywhere". Only the first three entries are fixed
    // here.
    EXPECT_EQ(titlesOf(scope.folderMenu()).mid(0, 3), (QStringList{"Anywhere", "", "Inbox"}));
    // A chip typed on (the operator still being typed) is turned off only in the text: a click
    // adds an equal token.
    store.setSearchTokens({});
    // The operator stands last, so it counts as still being typed and stays in the text.
    store.setSearchText("x is:unread");
    settle();
    scope.toggle("unread");
    EXPECT_EQ(store.searchTokens().size(), 1u);
    // The filter is now both in the text and in a token, so the toggle still reads as on and
    // offers to show all.
    EXPECT_EQ(scope.toggles().at(1).toMap().value("tooltip").toString(), "Showing only: unread — click to show all");
    EXPECT_EQ(scope.toggles().at(0).toMap().value("tooltip").toString(), "Show only: attachments");
}

TEST_F(SearchScopeOverStore, AProfileScopesTheSearchUntilAllProfilesIsChosen) {
    const SearchProfile desk{"7E0A", "Work", {}, std::nullopt};
    // The one profile is also the selected one, which makes it the default scope without any
    // token.
    useProfiles({desk}, desk);
    auto& store = startShowingInbox(work, {message(1, "INBOX", work.id)});
    SearchScopeController scope;
    scope.setMailStore(&store);
    store.setSearchText("invoice");
    settle();
    EXPECT_EQ(scope.scopeTitle(), "Work");
    // The chip shows the profile's name but isn't active, because no scope term was chosen.
    EXPECT_FALSE(scope.scopeActive());
    EXPECT_EQ(titlesOf(scope.scopeMenu()).front(), "This Profile (Work)");
    EXPECT_TRUE(titlesOf(scope.scopeMenu()).contains("Profiles"));
    EXPECT_EQ(scope.emptyActionTitle(), "Search All Profiles");
    EXPECT_TRUE(scope.statusTooltip().startsWith("Searching the Work Profile on this computer"));

    // Widening leaves the profile by adding a scope token. The title is read without settling, so
    // the edit must take effect at once.
    scope.widen();
    EXPECT_EQ(scope.scopeTitle(), "All Profiles");
    EXPECT_TRUE(scope.scopeActive());
    EXPECT_EQ(scope.emptyActionTitle(), "") << "the profile term all names nothing to widen";
    scope.chooseFolder("in:archive");
    // The scope is already as wide as it gets, so the folder term is now what the empty state
    // offers to drop.
    EXPECT_EQ(scope.emptyActionTitle(), "Search Anywhere");
    scope.widen();
    // The second widening removed only in:archive. The token left is the one for all profiles,
    // which is kept under the account field.
    EXPECT_TRUE(store.searchTokens().size() == 1u && store.searchTokens().front().field == SearchField::account);
    // Going back to the own profile removes the token instead of adding another, so the default
    // scope applies again.
    scope.chooseScope("thisProfile");
    EXPECT_TRUE(store.searchTokens().empty());
}

TEST_F(SearchScopeOverStore, TheOperatorMenuAndTheEmptyStateEditTokensAndTextAsTold) {
    useProfiles({}, std::nullopt);
    auto& store = startSignedIn({work, home});
    store.setSelectedMailbox(MailboxRef{work.id, "INBOX"});
    settle();
    SearchScopeController scope;
    scope.setMailStore(&store);
    // The outer spaces matter: the operator inserted below must give "invoice from:" with a single
    // space between.
    store.setSearchText(" invoice ");
    settle();
    EXPECT_TRUE(titlesOf(scope.scopeMenu()).contains("Accounts")) << "two accounts: an Accounts section";
    QStringList match;
    for (const auto& item : scope.matchItems()) match << item.toMap().value("keyword").toString();
    EXPECT_TRUE(match.contains("account:"));
    // Without profiles the profile: operator isn't offered, while account: is.
    EXPECT_FALSE(match.contains("profile:"));

    scope.insertOperator("from:");
    EXPECT_EQ(store.searchText(), "invoice from:");
    scope.setShowOnly("is:unread", true);
    // Setting the same filter twice keeps one token, since this call states the wanted state and
    // doesn't flip it.
    scope.setShowOnly("is:unread", true);
    EXPECT_EQ(store.searchTokens().size(), 1u);
    EXPECT_TRUE(scope.showOnlyItems().at(0).toMap().value("checked").toBool());
    EXPECT_TRUE(scope.hasTokens());
    scope.setShowOnly("is:unread", false);
    EXPECT_TRUE(store.searchTokens().empty());

    // Nothing found for plain words: what was looked for, and Clear Search empties both.
    store.setSearchText("invoice march");
    settle();
    EXPECT_EQ(scope.emptyTitle(), "Nothing for “invoice march”");
    EXPECT_TRUE(scope.emptyMessage().startsWith("Looked for: "));
    // Plain words hold no scope or folder term, so there is nothing to widen and no action is
    // offered.
    EXPECT_EQ(scope.emptyActionTitle(), "");
    EXPECT_EQ(SearchScopeController::resultsText(1), "1 result");
    EXPECT_EQ(SearchScopeController::resultsText(1204), "1,204 results");
    // A folder token is added while "invoice march" is still typed, so clearing has both a token
    // and text to remove.
    scope.chooseFolder("in:sent");
    scope.clearSearch();
    EXPECT_TRUE(store.searchTokens().empty());
    EXPECT_EQ(store.searchText(), "");
    EXPECT_FALSE(scope.active());
}

}  // namespace
}  // namespace corvane
