// The toolbar's search field in the real app against the harness's Dovecot, typed into as a person
// types: completed operators turn into chips inside the field, each chip's cross takes its filter
// off, and Escape ends the whole search, so every folder lists all its mail again and the next
// search starts from nothing. Grabs of the field with its chips in light and dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ImapFolder.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "mailserver/MaildirDrop.h"

// Its own namespace: the server tests are built as one unit, and their helpers share names.
namespace corvane::search_field {
namespace {

using testing::shows;
using testing::texts;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

// One read message in the user's Maildir folder (an empty folder is the Inbox), with a PDF
// attached or as plain text.
void deliver(const fixtures::MailServerEnv& env, const std::string& user, const std::string& folder,
             const std::string& from, const std::string& to, const std::string& subject, bool attachment,
             std::time_t when) {
    const fixtures::MaildirDrop box(env, user, folder);
    box.make();
    const std::string body =
        attachment ? "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
                     "Content-Type: text/plain; charset=utf-8\r\n\r\nThe file is attached.\r\n\r\n--b1\r\n"
                     "Content-Type: application/pdf; name=\"sheet.pdf\"\r\n"
                     "Content-Disposition: attachment; filename=\"sheet.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                     "JVBERi0xLjQKJcfsj6IKMSAwIG9iago8PD4+CmVuZG9iagp0cmFpbGVyCjw8Pj4KJSVFT0YK\r\n--b1--\r\n"
                   : "Content-Type: text/plain; charset=utf-8\r\n\r\nSee you then.\r\n";
    box.intoCur("From: " + from + "\r\nTo: " + to + "\r\nSubject: " + subject +
                    "\r\nDate: " + fixtures::MaildirDrop::date(when) + "\r\nMessage-ID: <" +
                    Uuid::random().string() + "@example.test>\r\n" + body,
                when, "S");
}

std::optional<ViewItem> item(ViewTestSession& session, const std::string& objectName, const std::string& text = {}) {
    for (const auto& found : session.itemsNamed(objectName))
        if (text.empty() || found.text == text) return found;
    return std::nullopt;
}

struct SearchApp {
    static constexpr const char* user = "selma";
    testing::SignedInApp app{user, "search-field", R"({"corvane.onboardingShown": true})"};
    ViewTestSession& session = app.session;
    std::string tag = Uuid::random().string().substr(0, 6);
    std::string carolFile = "Budget sheet " + tag;
    std::string carolPlain = "Lunch plans " + tag;
    std::string danFile = "Holiday photos " + tag;
    std::string evePlain = "Weekly notes " + tag;
    std::string sentFile = "Signed agreement " + tag;
    std::string sentPlain = "Thanks for the notes " + tag;

    SearchApp() {
        const auto& env = app.env;
        const std::string me = app.user.address;
        const std::time_t now = std::time(nullptr);
        // What an earlier attempt delivered would be more rows than the test expects.
        testing::ImapFolder{env, user, "INBOX"}.clear();
        testing::ImapFolder{env, user, "Sent"}.clear();
        deliver(env, user, "", "Carol Cole <carol@example.test>", me, carolFile, true, now - 600);
        deliver(env, user, "", "Carol Cole <carol@example.test>", me, carolPlain, false, now - 1200);
        deliver(env, user, "", "Dan Diaz <dan@example.test>", me, danFile, true, now - 1800);
        deliver(env, user, "", "Eve Ernst <eve@example.test>", me, evePlain, false, now - 2400);
        deliver(env, user, "Sent", me, "Carol Cole <carol@example.test>", sentFile, true, now - 3000);
        deliver(env, user, "Sent", me, "Eve Ernst <eve@example.test>", sentPlain, false, now - 3600);
    }

    std::vector<std::string> chips() { return texts(session, "searchChipText"); }
    std::set<std::string> rows() {
        const auto shown = texts(session, "rowSubject");
        return {shown.begin(), shown.end()};
    }
    std::string fieldText() { return item(session, "searchField").value_or(ViewItem{}).text.value_or(""); }
    // The list shows exactly these subjects, and the field these chips.
    bool settlesOn(const std::set<std::string>& subjects, const std::vector<std::string>& chipTitles) {
        return session.waitUntil([&] { return rows() == subjects && chips() == chipTitles; });
    }
    // The cross of the chip titled `title`: the remove control that lies inside that chip.
    bool removeChip(const std::string& title) {
        for (const auto& chip : session.itemsNamed("searchChip")) {
            const auto inside = session.textsInside(chip);
            if (std::ranges::find(inside, title) == inside.end()) continue;
            for (const auto& cross : session.itemsNamed("searchChipRemove"))
                if (chip.contains(cross)) return session.click(cross);
        }
        return false;
    }
    bool open(const std::string& name) {
        if (!session.waitUntil([&] { return item(session, "mailboxTitle", name).has_value(); })) return false;
        if (!session.click(item(session, "mailboxTitle", name))) return false;
        return session.waitUntil([&] {
            const auto title = item(session, "listTitleText");
            return title && title->text && title->text->find(name) != std::string::npos;
        });
    }
};

TEST(SearchField, OperatorsBecomeRemovableChipsAndEscapeEndsTheWholeSearch) {
    SearchApp app;
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const std::set<std::string> inbox{app.carolFile, app.carolPlain, app.danFile, app.evePlain};
    ASSERT_TRUE(session.waitUntil([&] { return app.rows() == inbox; }, std::chrono::seconds(60))) << session.logFile();

    // Exactly the words of a person who wants Carol's files: the finished operator is a chip in
    // the field, the one still being typed stays text, and both filter the list.
    ASSERT_TRUE(session.click(item(session, "searchField")));
    ASSERT_TRUE(session.type("has:attachment from:carol"));
    ASSERT_TRUE(app.settlesOn({app.carolFile}, {"Has Attachment"})) << session.logFile();
    EXPECT_EQ(app.fieldText(), "from:carol");
    const auto box = item(session, "searchBox");
    const auto chip = item(session, "searchChip");
    ASSERT_TRUE(box && chip);
    EXPECT_TRUE(box->contains(*chip));
    EXPECT_TRUE(item(session, "searchChipText", "Has Attachment")->textFormat == 0);

    // The space finishes the second operator: two chips, an empty text.
    ASSERT_TRUE(session.type(" "));
    ASSERT_TRUE(app.settlesOn({app.carolFile}, {"Has Attachment", "From carol"}));
    EXPECT_EQ(app.fieldText(), "");
    testing::snapshotLightAndDark(session, 0, "search-chips", std::filesystem::path(session.logFile()).parent_path());

    // Each chip's cross takes that filter off and leaves the other.
    ASSERT_TRUE(app.removeChip("From carol"));
    ASSERT_TRUE(app.settlesOn({app.carolFile, app.danFile}, {"Has Attachment"}));
    ASSERT_TRUE(session.type("from:carol "));
    ASSERT_TRUE(app.settlesOn({app.carolFile}, {"Has Attachment", "From carol"}));
    ASSERT_TRUE(app.removeChip("Has Attachment"));
    ASSERT_TRUE(app.settlesOn({app.carolFile, app.carolPlain}, {"From carol"}));

    // Chips and typed words together, as the issue's person left them; Escape ends all of it.
    ASSERT_TRUE(session.click(item(session, "searchField")));
    ASSERT_TRUE(session.type("has:attachment budget"));
    ASSERT_TRUE(app.settlesOn({app.carolFile}, {"From carol", "Has Attachment"}));
    ASSERT_TRUE(session.key("Escape"));
    ASSERT_TRUE(app.settlesOn(inbox, {})) << session.logFile();
    EXPECT_EQ(app.fieldText(), "");

    // No filter stays behind: Sent lists both its messages and says so.
    ASSERT_TRUE(app.open("Sent"));
    ASSERT_TRUE(app.settlesOn({app.sentFile, app.sentPlain}, {})) << session.logFile();
    EXPECT_TRUE(session.waitUntil([&] { return shows(session, "listSubtitle", "2 messages"); }));

    // A later search finds what it looks for.
    ASSERT_TRUE(session.click(item(session, "searchField")));
    ASSERT_TRUE(session.type("notes"));
    EXPECT_TRUE(session.waitUntil([&] {
        const auto shown = app.rows();
        return shown.contains(app.sentPlain) && !shown.contains(app.sentFile);
    })) << session.logFile();
}

}  // namespace
}  // namespace corvane::search_field
