/*
 * Compares the widget catalogue with a fixed table, entry by entry and in order, covering
 * identifiers, gallery texts and supported sizes.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CorvaneWidgetBundle.h"

namespace corvane {
namespace {

TEST(CorvaneWidgetBundle, OffersThreeWidgetsInOrderWithTheirSizes) {
    const auto widgets = CorvaneWidgetBundle::widgets();
    // Stops the test on a wrong count, since the loop below indexes the table by position in the
    // list.
    ASSERT_EQ(widgets.size(), 3u);
    struct Expected {
        WidgetKind widget;
        const char* kind;
        const char* name;
        const char* description;
        bool small, medium, large;
    };
    const Expected expected[] = {
        {WidgetKind::unread, "app.tandrel.corvane.unread", "Unread", "Unread mail in every Inbox.", true, false, false},
        {WidgetKind::inbox, "app.tandrel.corvane.inbox", "Inbox", "Your newest unread Primary conversations.", false,
         true, true},
        {WidgetKind::accounts, "app.tandrel.corvane.accounts", "Accounts",
         "Unread mail in each account, in its colour.", true, true, false},
    };
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const WidgetDefinition& w = widgets[i];
        EXPECT_EQ(w.widget, expected[i].widget);
        EXPECT_EQ(w.kind, expected[i].kind);
        EXPECT_EQ(w.displayName, expected[i].name);
        EXPECT_EQ(w.description, expected[i].description);
        // Each size is asked for, so one offered by mistake fails just as a missing one does:
        // Inbox must answer false, true, true.
        EXPECT_EQ(w.supports(WidgetFamily::small), expected[i].small);
        EXPECT_EQ(w.supports(WidgetFamily::medium), expected[i].medium);
        EXPECT_EQ(w.supports(WidgetFamily::large), expected[i].large);
        // Compares addresses: definition() must return the very element that widgets() gives
        // access to, not an equal copy.
        EXPECT_EQ(&CorvaneWidgetBundle::definition(w.widget), &w);
    }
}

}  // namespace
}  // namespace corvane
