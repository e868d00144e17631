/*
 * Runs the quick filters through a real MessageListController over a store of three messages, and
 * checks that one choice moves the menu's mark, the button's look and the stored setting together.
 */
#include "List/qt/QuickFilterController.h"

#include "List/qt/MessageListController.h"
#include "List/tests/ListControllerHarness.h"

namespace corvane {
namespace {

using namespace testing;

class QuickFilterControllerTest : public ListControllerHarness {};

TEST_F(QuickFilterControllerTest, TheFilterMenuCountsEachFilterAndChoosingOneActsAsItsChip) {
    auto& store = startWith({work});
    // Messages 3 and 1 lack \Seen, which gives Unread (2); message 2 alone has \Flagged, which
    // gives Starred (1).
    store.setMessages({mail(3, "INBOX", work, "a", {}), mail(2, "INBOX", work, "b", {"\\Seen", "\\Flagged"}), mail(1, "INBOX", work, "c", {})});
    MessageListController list;
    list.setStore(&store);
    flush();
    const auto menu = [&] { return markedTitles(list.quickFilters().menu()); };
    EXPECT_EQ(menu(), (std::vector<std::string>{"*All", "Unread (2)", "Starred (1)", "Attachments (0)", "VIPs (0)"}));
    EXPECT_FALSE(list.quickFilters().active());
    EXPECT_EQ(list.quickFilters().tooltip(), "Filter");

    list.quickFilters().choose("flagged");
    flush();
    // The counts stay those of the whole list: Unread is still 2 although the one starred message
    // is read.
    EXPECT_EQ(menu(), (std::vector<std::string>{"All", "Unread (2)", "*Starred (1)", "Attachments (0)", "VIPs (0)"}));
    EXPECT_TRUE(list.quickFilters().active());
    EXPECT_EQ(list.quickFilters().symbol(), "line.3.horizontal.decrease.circle.fill");
    // The menu says "Starred", but the tooltip and value say "Flagged".
    EXPECT_EQ(list.quickFilters().tooltip(), "Filter: Flagged");
    EXPECT_EQ(list.quickFilters().value(), "Flagged");
    EXPECT_EQ(list.quickFilters().current(), "flagged");
    EXPECT_EQ(store.environment().defaults->text("quickFilter"), std::optional<std::string>("flagged"));
}

}  // namespace
}  // namespace corvane
