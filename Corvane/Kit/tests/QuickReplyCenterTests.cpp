/*
 * Drives a QuickReplyCenter directly, with no window. Reply boxes announce themselves by a number
 * and a conversation key, and focus or insert requests are accepted only while some box is
 * visible. Observers are then told of the accepted requests in the order they were made. Saved
 * replies are kept apart from this, by conversation key, and need no visible box. Each test builds
 * its own center, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Kit/core/QuickReplyCenter.h"

namespace corvane {
namespace {

TEST(QuickReplyCenter, RequestsGoOnlyToABoxOnScreen) {
    QuickReplyCenter center;
    std::vector<QuickReplyCenter::Event> events;
    center.observe([&](QuickReplyCenter::Event e) { events.push_back(e); });
    // With no box on screen a refused request must leave no trace: the counter stays 0, nothing is
    // left to insert, and no observer hears of it.
    EXPECT_FALSE(center.requestFocus(true));
    EXPECT_FALSE(center.requestInsert("Thanks!"));
    EXPECT_EQ(center.focusRequest(), 0);
    EXPECT_FALSE(center.focusAll());
    EXPECT_FALSE(center.insertRequest());
    EXPECT_TRUE(events.empty());

    center.setVisible(1, "m1");
    ASSERT_TRUE(center.requestFocus(false));
    ASSERT_TRUE(center.requestFocus(true));
    // Both accepted requests count, and focusAll follows the later one, so the second call's true
    // replaces the first call's false.
    EXPECT_EQ(center.focusRequest(), 2);
    EXPECT_TRUE(center.focusAll());
    ASSERT_TRUE(center.requestInsert("Thanks!"));
    // This copies the request out, because the next requestInsert replaces what insertRequest
    // returns.
    const auto first = *center.insertRequest();
    ASSERT_TRUE(center.requestInsert("Thanks!"));
    // The same idea twice is two requests.
    EXPECT_NE(first, *center.insertRequest());
    EXPECT_EQ(center.insertRequest()->text, "Thanks!");
    EXPECT_EQ(events, (std::vector{QuickReplyCenter::Event::focus, QuickReplyCenter::Event::focus,
                                   QuickReplyCenter::Event::insert, QuickReplyCenter::Event::insert}));
}

// Each box that leaves takes only itself off the screen: of two swapping places the newer stays,
// and of two boxes of one conversation (the window's and a second view's, as a screenshot makes)
// the other one stays, whichever leaves first.
TEST(QuickReplyCenter, TheNewerBoxStaysVisibleWhicheverOrderTheyLeaveAndCome) {
    QuickReplyCenter center;
    center.setVisible(1, "a");
    center.setVisible(2, "b");
    center.clearVisible(1);
    EXPECT_EQ(center.visibleKey(), "b");
    // Box 3 shows the same conversation as box 2. Clearing by key instead of by number would take
    // "b" off the screen while box 2 still shows it.
    center.setVisible(3, "b");
    center.clearVisible(3);
    EXPECT_EQ(center.visibleKey(), "b");
    EXPECT_TRUE(center.requestFocus(false));
    center.clearVisible(2);
    EXPECT_FALSE(center.visibleKey());
    EXPECT_FALSE(center.requestFocus(false));
}

TEST(QuickReplyCenter, KeepsOneReplyPerConversation) {
    QuickReplyCenter center;
    QuickReplyCenter::Saved a;
    a.text = "first";
    a.all = true;
    QuickReplyCenter::Saved b;
    b.text = "second";
    center.store("a", a);
    center.store("b", b);
    // Marking "a" must change only its draft flag: its text and its all flag stay as stored, and
    // "b" is untouched.
    center.markSavedAsDraft("a");
    ASSERT_TRUE(center.saved("a"));
    EXPECT_EQ(center.saved("a")->text, "first");
    EXPECT_TRUE(center.saved("a")->all);
    EXPECT_TRUE(center.saved("a")->draft.savedAsDraft);
    EXPECT_FALSE(center.saved("b")->draft.savedAsDraft);
    center.remove("a");
    EXPECT_FALSE(center.saved("a"));
    EXPECT_EQ(center.saved("b")->text, "second");
}

TEST(QuickReplyCenter, AnObserverThatLeavesWhileToldIsNotCalledAgain) {
    QuickReplyCenter center;
    center.setVisible(1, "a");
    int calls = 0;
    int token = 0;
    // The callback captures token by reference, since observe returns its value only after the
    // callback has been made.
    token = center.observe([&](QuickReplyCenter::Event) {
        ++calls;
        center.unobserve(token);
    });
    center.requestFocus(false);
    center.requestFocus(false);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace corvane
