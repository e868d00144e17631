// The app's intents as a script uses them, through corvane-ctl on the app's session bus against
// the harness's Dovecot: the unread count, the accounts, a search, and starring, snoozing or
// archiving by a guessed message link refused, naming the program and changing nothing on the
// server, until "Let scripts read and send mail" is switched on in Settings › Privacy, and
// answered after; a message starred and one archived by the id the search gave; a message link
// that isn't one refused before the store is asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "../window/WindowQueries.h"
#include "ImapFolder.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"

namespace corvane::testing {
namespace {

const char* kIntentsUser = "ulla";

struct Ctl {
    std::string output;
    int exit = -1;
};

// corvane-ctl with these arguments on the app's bus: its output (standard error too) and exit code.
Ctl ctl(const AppDesktop& desktop, const std::string& arguments) {
    const auto answer = desktop.onSession(std::string("'") + CORVANE_CTL + "' " + arguments + " 2>&1; echo \"exit=$?\"");
    Ctl result;
    if (!answer) return result;
    const auto mark = answer->rfind("exit=");
    if (mark == std::string::npos) return result;
    result.output = answer->substr(0, mark);
    result.exit = std::stoi(answer->substr(mark + 5));
    return result;
}

// The UIDs of the folder's starred messages.
std::vector<std::string> starredUIDs(const ImapFolder& folder) {
    std::istringstream words(folder.curl(folder.folder, "UID SEARCH FLAGGED"));
    std::vector<std::string> uids;
    for (std::string word; words >> word;)
        if (std::all_of(word.begin(), word.end(), ::isdigit)) uids.push_back(word);
    return uids;
}

TEST(Intents, CountsListsSearchesAndChangesOnlyOnceAllowed) {
    SignedInApp app(kIntentsUser, "intents", R"({"corvane.onboardingShown": true})");
    const ImapFolder inbox{app.env, kIntentsUser, "INBOX"};
    const ImapFolder archive{app.env, kIntentsUser, "Archive"};
    inbox.clear();
    archive.clear();
    const std::string tag = Uuid::random().string().substr(0, 8);
    sendThroughPostfix(app.env, kIntentsUser, app.session.home(), "Quarterly figures " + tag, "The numbers.");
    sendThroughPostfix(app.env, kIntentsUser, app.session.home(), "Lunch " + tag, "Noon?");
    const auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(app.session.waitUntil([&] { return shows(app.session, "rowSubject", "Lunch " + tag); }))
        << app.session.logFile();
    const AppDesktop desktop(app.session);

    // Reading mail, even its count or the accounts' addresses, and changing it by a link anyone
    // can guess wait for the person's yes, and the refusal names who asked.
    const std::vector<std::string> lunch = inbox.uidsWithSubject("Lunch " + tag);
    ASSERT_EQ(lunch.size(), 1u);
    const std::string guessed = "corvane://message/" + app.account.id.string() + "/INBOX/" + lunch[0];
    for (const std::string& command :
         std::vector<std::string>{"search Quarterly", "unread", "unread " + app.account.id.string(), "accounts",
                                  "star '" + guessed + "'", "snooze '" + guessed + "' 2030-01-01T09:00",
                                  "archive '" + guessed + "'", "archive not-a-link"}) {
        const Ctl refused = ctl(desktop, command);
        EXPECT_EQ(refused.exit, 1) << command;
        EXPECT_NE(refused.output.find(std::string("“") + CORVANE_CTL + "” asked to read, change or send your mail"),
                  std::string::npos)
            << command << ": " << refused.output;
    }
    EXPECT_EQ(inbox.uidsWithSubject("Lunch " + tag), lunch);
    EXPECT_TRUE(starredUIDs(inbox).empty());

    // Settings › Privacy › Let scripts read and send mail.
    app.session.key("Ctrl+,", mainWindowIndex(app.session));
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.session.itemsNamed("paneRow_privacy").empty(); }));
    ASSERT_TRUE(app.session.click(app.session.itemsNamed("paneRow_privacy").at(0)));
    // The switch sits low in the pane: the window is made tall enough to show it, or scrolled to it.
    ASSERT_TRUE(app.session.waitUntil([&] { return windowIndex(app.session, "Privacy") >= 0; }));
    (void)app.session.resize(windowIndex(app.session, "Privacy"), 780, 1040);
    for (int notches = 0; notches < 40 && app.session.itemsNamed("scriptMailAccessSwitch").empty(); ++notches) {
        const auto rows = app.session.itemsNamedOneOf({"settingAnchor_spotlight", "settingAnchor_widgetSubjects",
                                                       "settingAnchor_contacts", "paneSubtitle"});
        if (rows.empty()) break;
        (void)app.session.wheel(rows.back(), 3);
    }
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.session.itemsNamed("scriptMailAccessSwitch").empty(); }));
    ASSERT_TRUE(app.session.click(app.session.itemsNamed("scriptMailAccessSwitch").at(0)));

    Ctl found;
    ASSERT_TRUE(app.session.waitUntil([&] {
        found = ctl(desktop, "search Quarterly");
        return found.exit == 0;
    })) << found.output;
    EXPECT_EQ(ctl(desktop, "unread").output, "2\n");
    EXPECT_EQ(ctl(desktop, "unread " + app.account.id.string()).output, "2\n");
    const Ctl accounts = ctl(desktop, "accounts");
    EXPECT_EQ(accounts.exit, 0) << accounts.output;
    EXPECT_NE(accounts.output.find(app.account.id.string() + "\t" + app.account.email), std::string::npos)
        << accounts.output;
    std::istringstream lines(found.output);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 1u) << found.output;
    const std::string id = rows[0].substr(0, rows[0].find('\t'));
    EXPECT_NE(rows[0].find("\tunread\tAlice\tQuarterly figures " + tag), std::string::npos) << rows[0];

    // Starring by a message link and archiving by the id the search printed change the messages on
    // the server; a link that isn't one is refused before the store is asked.
    EXPECT_EQ(ctl(desktop, "star '" + guessed + "'").exit, 0);
    ASSERT_TRUE(app.session.waitUntil([&] { return starredUIDs(inbox) == lunch; }));
    EXPECT_EQ(ctl(desktop, "archive not-a-link").output, "corvane-ctl: That message link isn't valid.\n");
    EXPECT_EQ(ctl(desktop, "archive '" + id + "'").exit, 0);
    ASSERT_TRUE(app.session.waitUntil([&] { return archive.uidsWithSubject("Quarterly figures " + tag).size() == 1; }));
    EXPECT_TRUE(inbox.uidsWithSubject("Quarterly figures " + tag).empty());
    ASSERT_TRUE(app.session.waitUntil([&] { return ctl(desktop, "unread").output == "1\n"; }));
}

}  // namespace
}  // namespace corvane::testing
