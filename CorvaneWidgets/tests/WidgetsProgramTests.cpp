// The real widgets program, started through the view-test rig with a private XDG tree and D-Bus
// session: what a person sees for the snapshot file the app writes, and where clicks lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Support/Uuid.h"
#include "Surfaces/WidgetSnapshotFile.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

// Fixed ids rather than random ones, because the click test spells them out in the links it
// expects. The optional from `parse` is dereferenced at once, so these literals must stay
// well-formed UUIDs.
const Uuid kPersonal = *Uuid::parse("00000000-0000-0000-0000-00000000000A");
const Uuid kWork = *Uuid::parse("00000000-0000-0000-0000-00000000000B");

// The locale and time zone are pinned because the tests compare formatted text: 1234 is expected
// as "1,234", which depends on the en_US grouping. Each test passes its own `name`, so their
// output folders stay apart.
ViewTestSession::Options options(ViewTestSession::Display display, const std::string& name) {
    ViewTestSession::Options o;
    o.program = CORVANE_WIDGETS_PROGRAM;
    o.display = display;
    o.recordedSchemes = {"corvane"};
    o.environment = {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}, {"TZ", "UTC"}};
    o.outputDirectory = std::filesystem::path(CORVANE_VIEWTEST_OUTPUT) / name;
    return o;
}

std::filesystem::path shared(const ViewTestSession& session) { return session.dataHome() / "Corvane" / "Shared"; }

// The whole total goes to Personal and none to Work: 1234 gives the account counts "1,234" and
// "0". Both accounts are present even when the total is 0, which keeps the all-read state apart
// from the one without accounts.
WidgetSnapshot snapshot(std::int64_t total, std::vector<WidgetSnapshot::Item> items) {
    const Date now = corvane::currentDate();
    return WidgetSnapshot(now, total, {{kPersonal, "Personal", 0, total}, {kWork, "Work", 1, 0}}, std::move(items), false);
}

// Items belong to kPersonal, and the defaults repeat the same mailbox and uid. A test that checks
// links must pass its own, or its rows would lead to the same message.
WidgetSnapshot::Item item(std::string sender, std::optional<std::string> subject, std::string mailbox = "INBOX",
                          std::uint32_t uid = 7) {
    return {kPersonal, std::move(mailbox), uid, std::move(sender), std::move(subject),
            corvane::currentDate() - 5min, 0};
}

// Queries the session afresh at each call, so it can be polled inside `waitUntil`. An item without
// text gives an empty string, which keeps the result as long as the item list.
std::vector<std::string> texts(ViewTestSession& session, const std::string& objectName) {
    std::vector<std::string> out;
    for (const auto& i : session.itemsNamed(objectName)) out.push_back(i.text.value_or(""));
    return out;
}

using Texts = std::vector<std::string>;

TEST(WidgetsProgram, ShowsTheSnapshotFileAndFollowsTheAppsRewrites) {
    ViewTestSession session(options(ViewTestSession::Display::xvfb, "follows-rewrites"));
    ASSERT_TRUE(WidgetSnapshotFile::write(snapshot(1234, {item("Ann Example", "Budget <img src=\"x.png\">"), item("<b>Bob</b>", std::nullopt)}),
                                          shared(session)));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;

    // Waits for the first formatted count; the checks below then read the view once, without
    // waiting.
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "unreadCount") == Texts{"1,234"}; }))
        << session.logFile();
    EXPECT_EQ(texts(session, "inboxUnread"), Texts{"1,234 unread"});
    EXPECT_EQ(texts(session, "rowSender"), (Texts{"Ann Example", "<b>Bob</b>"}));
    EXPECT_EQ(texts(session, "rowSubject"), Texts{"Budget <img src=\"x.png\">"});  // Bob's row has no second line
    // Senders, subjects and names come from mail: shown as written, never read as markup (an
    // image tag would otherwise be fetched).
    for (const char* name : {"rowSender", "rowSubject", "accountName"}) {
        // This loop also passes when no item has the name; the exact text checks on the same three
        // names show that there are items to look at.
        for (const ViewItem& shown : session.itemsNamed(name)) EXPECT_EQ(shown.textFormat, 0) << name;
    }
    EXPECT_EQ(texts(session, "accountName"), (Texts{"Personal", "Work"}));
    EXPECT_EQ(texts(session, "accountCount"), (Texts{"1,234", "0"}));
    EXPECT_EQ(session.itemsNamed("accountDot").size(), 2u);
    EXPECT_TRUE(session.itemsNamed("noticeText").empty());
    const auto inbox = session.itemsNamed("inboxWidget");
    ASSERT_EQ(inbox.size(), 1u);
    const Texts inboxTexts = session.textsInside(inbox[0]);
    EXPECT_NE(std::find(inboxTexts.begin(), inboxTexts.end(), "Inbox"), inboxTexts.end());
    EXPECT_FALSE(session.grab("snapshot").empty());

    // The app replaces the file atomically; the widgets follow without being asked.
    ASSERT_TRUE(WidgetSnapshotFile::write(snapshot(5, {item("Carol", "Lunch?")}), shared(session)));
    // The old count was "1,234", so seeing "5" proves that the new file was read, and the other
    // texts can be checked at once.
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "unreadCount") == Texts{"5"}; }));
    EXPECT_EQ(texts(session, "rowSender"), Texts{"Carol"});
    EXPECT_EQ(texts(session, "accountCount"), (Texts{"5", "0"}));
    ASSERT_TRUE(WidgetSnapshotFile::write(snapshot(0, {}), shared(session)));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "inboxUnread") == Texts{"All read"}; }));
    EXPECT_EQ(texts(session, "inboxEmpty"), Texts{"Nothing new. Enjoy the quiet."});
    EXPECT_FALSE(session.grab("all-read").empty());

    // Without the file every widget asks for an account.
    std::filesystem::remove(WidgetSnapshotFile::url(shared(session)));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("noticeText").size() == 3; }));
    // Parentheses pick the vector constructor that repeats a value: three equal notices, one for
    // each widget.
    EXPECT_EQ(texts(session, "noticeText"), Texts(3, "Add an account in Corvane."));
    EXPECT_TRUE(session.itemsNamed("unreadCount").empty());
    EXPECT_FALSE(session.grab("no-accounts").empty());
}

TEST(WidgetsProgram, ClicksOpenTheMessageOrTheInboxThroughAppLinks) {
    ViewTestSession session(options(ViewTestSession::Display::xvfb, "clicks"));
    ASSERT_TRUE(WidgetSnapshotFile::write(
        snapshot(2, {item("Ann", "Budget", "Archive/2026 Q1", 42), item("Bob", "Plans", "INBOX", 9)}), shared(session)));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("inboxRow").size() == 2; }));

    // A real pointer click through the X server on the second row, then on the Unread widget.
    ASSERT_TRUE(session.click(session.itemsNamed("inboxRow")[1]));
    // Waiting here settles the first link's place in the list before the next clicks are sent.
    ASSERT_TRUE(session.waitUntil([&] { return session.openedUrls().size() == 1; }));
    ASSERT_TRUE(session.click(session.itemsNamed("inboxRow")[0]));
    ASSERT_TRUE(session.click(session.itemsNamed("unreadWidget")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return session.openedUrls().size() == 3; }));
    // Links are listed in click order: second row, first row, Unread widget. The mailbox must be
    // percent-encoded, "Archive/2026 Q1" becoming "Archive%2F2026%20Q1", because a bare slash
    // would read as one more path segment.
    EXPECT_EQ(session.openedUrls(), (Texts{"corvane://message/00000000-0000-0000-0000-00000000000A/INBOX/9",
                                           "corvane://message/00000000-0000-0000-0000-00000000000A/Archive%2F2026%20Q1/42",
                                           "corvane://inbox"}));
}

TEST(WidgetsProgram, PicksUpTheSharedFolderWhenTheAppCreatesItLater) {
    ViewTestSession session(options(ViewTestSession::Display::offscreen, "created-later"));
    // Nothing is written before the start, so the three notices show the program running without a
    // snapshot.
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("noticeText").size() == 3; }));
    EXPECT_FALSE(session.grab("before").empty());

    ASSERT_TRUE(WidgetSnapshotFile::write(snapshot(3, {item("Dana", "Keys")}), shared(session)));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "unreadCount") == Texts{"3"}; }));
    EXPECT_EQ(texts(session, "rowSender"), Texts{"Dana"});
    EXPECT_FALSE(session.grab("after").empty());

    // Offscreen the probe delivers the click; the account list carries no link of its own.
    ASSERT_TRUE(session.click(session.itemsNamed("accountName")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return session.openedUrls() == Texts{"corvane://inbox"}; }));
}

}  // namespace
}  // namespace corvane
