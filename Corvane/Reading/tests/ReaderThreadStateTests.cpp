/*
 * Checks which messages of a conversation stand open, and which one has the focus, as the state is
 * filled, reloaded, toggled, expanded and collapsed. The tests build summaries with one helper,
 * hand them to update with a conversation id and an optional selected id, and compare the
 * resulting sets of ids. The reload test passes the same conversation id each time, so what the
 * user opened has to survive from one update to the next.
 */
#include "Reading/core/ReaderThreadState.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using Ids = std::set<std::string>;

// Uids start again at 1 in each call, so equal lists from separate calls carry equal ids. The "all
// unread" case relies on this when it builds its list anew for each expected id.
std::vector<MessageSummary> conversation(std::initializer_list<bool> seen) {
    std::vector<MessageSummary> out;
    std::uint32_t uid = 1;
    for (const bool read : seen) {
        MessageSummary summary;
        summary.mailbox = "INBOX";
        summary.uid = uid++;
        if (read) summary.flags = {"\\Seen"};
        out.push_back(summary);
    }
    return out;
}

TEST(ReaderThreadState, ANewConversationOpensItsUnreadItsNewestAndTheSelected) {
    struct Case {
        const char* name;
        std::vector<MessageSummary> messages;
        std::optional<int> selected;  // index, or -1 for an id from elsewhere
        Ids expanded;
        std::optional<int> focused;
    };
    const auto all = conversation({true, true, true, true});
    const std::vector<Case> cases = {
        {"all read, second selected", all, 1, {all[1].id(), all[3].id()}, 1},
        {"all unread", conversation({false, false, false}), std::nullopt,
         {conversation({false, false, false})[0].id(), conversation({false, false, false})[1].id(),
          conversation({false, false, false})[2].id()}, 2},
        {"selected from elsewhere", all, -1, {all[3].id()}, 3},
        {"empty", {}, std::nullopt, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        ReaderThreadState state;
        std::optional<std::string> selected;
        // An id that no message carries has to act like no selection: just the newest message
        // opens, and it takes the focus.
        if (c.selected) selected = *c.selected < 0 ? std::string("elsewhere") : c.messages[std::size_t(*c.selected)].id();
        state.update(c.messages.empty() ? "" : c.messages.front().id(), c.messages, selected);
        EXPECT_EQ(state.expanded(), c.expanded) << c.name;
        EXPECT_EQ(state.focusedID(), c.focused ? std::optional(c.messages[std::size_t(*c.focused)].id()) : std::nullopt) << c.name;
        state.collapseAll();
        EXPECT_EQ(state.expanded(), c.messages.empty() ? Ids{} : Ids{c.messages.back().id()}) << c.name;
    }
}

TEST(ReaderThreadState, AReloadOpensOnlyANewlyArrivedNewestMessage) {
    ReaderThreadState state;
    auto messages = conversation({true, true, true, true, true});
    auto four = std::vector(messages.begin(), messages.begin() + 4);
    // Selecting index 1 opens 1 and the newest, 3; the toggle then adds 0 and moves the focus
    // there. The reloads start from {0, 1, 3}, and the fifth message makes it {0, 1, 3, 4}.
    state.update("t", four, four[1].id());
    state.toggleExpanded(four[0].id());
    const auto before = state.expanded();
    state.update("t", four, std::nullopt);
    EXPECT_EQ(state.expanded(), before) << "same newest: only the ids are replaced";
    state.update("t", messages, std::nullopt);
    auto grown = before;
    grown.insert(messages[4].id());
    EXPECT_EQ(state.expanded(), grown);
    EXPECT_EQ(state.focusedID(), four[0].id()) << "the user's focus stays";
    EXPECT_EQ(state.allIDs().size(), 5U);

    state.expandAll();
    EXPECT_EQ(state.expanded().size(), 5U);
    state.collapseAll();
    EXPECT_EQ(state.expanded(), Ids{messages[4].id()});
}

TEST(ReaderThreadState, ToggleMessageTwiceRestoresTheStateAndKeepsTheFocus) {
    ReaderThreadState state;
    const auto messages = conversation({true, false, true});
    state.update("t", messages, messages[0].id());
    const auto before = state.expanded();
    // The focus is on message 0, so that one folds although the newest's id is passed. The
    // argument counts only where nothing has the focus, as the empty state below shows.
    state.toggleMessage(messages.back().id());
    EXPECT_FALSE(state.isExpanded(messages[0].id()));
    state.toggleMessage(messages.back().id());
    EXPECT_EQ(state.expanded(), before);
    EXPECT_EQ(state.focusedID(), messages[0].id());

    ReaderThreadState empty;
    empty.toggleMessage(std::nullopt);
    EXPECT_TRUE(empty.expanded().empty());
    empty.toggleMessage("fallback");
    EXPECT_EQ(empty.expanded(), Ids{"fallback"});
}

}  // namespace
}  // namespace corvane
