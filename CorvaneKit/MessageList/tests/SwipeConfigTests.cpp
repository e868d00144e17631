/*
 * Checks the settings for swipe actions and the two forms they are saved in, which treat bad input
 * in opposite ways: the comma-separated text repairs each slot from the standard configuration,
 * while JSON is rejected as a whole. Other tests derive the buttons and the full swipe of each
 * edge from the four slots, and compare each action's titles and symbols with a table. The tests
 * share no state, and most of them are tables of cases run through one loop.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MessageList/SwipeConfig.h"

namespace corvane {
namespace {

using A = SwipeAction;

// The pieces are leading short, leading long, trailing short, trailing long and the on/off flag,
// in the order of the aggregate's fields. The second configuration differs from the standard in
// all five, so a slot read from the wrong place or left at its default would show.
TEST(SwipeConfig, StandardTextForm) {
    EXPECT_EQ(SwipeConfig::standard().storageValue(), "toggleRead,star,archive,trash,1");
    EXPECT_EQ(SwipeConfig::fromStorageValue(SwipeConfig::standard().storageValue()), SwipeConfig::standard());
    const SwipeConfig off{A::moveToFolder, A::none, A::replyLater, A::setAside, false};
    EXPECT_EQ(off.storageValue(), "moveToFolder,none,replyLater,setAside,0");
    EXPECT_EQ(SwipeConfig::fromStorageValue(off.storageValue()), off);
}

TEST(SwipeConfig, ReadingTheTextFormRepairsSlotBySlot) {
    struct Case {
        std::optional<std::string> text;
        SwipeConfig expected;
    };
    // A piece that is empty, missing or not an exact action name takes the standard action of its
    // own slot. In ",,trash" the first two become toggleRead and star, the third is read as trash,
    // and the absent fourth is trash by default. The fifth piece switches off only when it is
    // exactly "0": "false", "yes", an empty piece and " 0" all leave swiping on. Pieces after the
    // fifth are ignored.
    const Case cases[] = {
        {std::nullopt, SwipeConfig::standard()},
        {"", SwipeConfig::standard()},
        {"garbage", SwipeConfig::standard()},
        {"pin", {A::pin, A::star, A::archive, A::trash, true}},
        {"none,none,none,none,1", {A::none, A::none, A::none, A::none, true}},
        {"ToggleRead,pin,snooze,archive,1", {A::toggleRead, A::pin, A::snooze, A::archive, true}},
        {" pin,pin", {A::toggleRead, A::pin, A::archive, A::trash, true}},  // pieces are not trimmed
        {",,trash", {A::toggleRead, A::star, A::trash, A::trash, true}},
        {"archive,archive,trash,none,0", {A::archive, A::archive, A::trash, A::none, false}},
        {"star,star,star,star,1", {A::star, A::star, A::star, A::star, true}},
        {"star,star,star,star,false", {A::star, A::star, A::star, A::star, true}},
        {"star,star,star,star,yes", {A::star, A::star, A::star, A::star, true}},
        {"star,star,star,star,", {A::star, A::star, A::star, A::star, true}},
        {"star,star,star,star, 0", {A::star, A::star, A::star, A::star, true}},
        {"star,star,star,star,0,", {A::star, A::star, A::star, A::star, false}},
        {"star,star,star,star,1,0,pin", {A::star, A::star, A::star, A::star, true}},
        {"star,star,star,star", {A::star, A::star, A::star, A::star, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwipeConfig::fromStorageValue(c.text), c.expected) << c.text.value_or("(absent)");
}

TEST(SwipeConfig, ButtonsOfEachEdge) {
    struct Case {
        SwipeConfig config;
        std::vector<SwipeAction> leading;
        std::vector<SwipeAction> trailing;
        bool fullLeading;
        bool fullTrailing;
    };
    // Each edge lists its long action first, then the short one, without none and without
    // repeating an action: archive in both slots gives one button. A full swipe is allowed when
    // the long slot holds an action, so trash with a long none has a button but no full swipe,
    // while none with a long snooze has both. The third case is switched off and still lists its
    // buttons, so callers have to ask isActive separately.
    const Case cases[] = {
        {SwipeConfig::standard(), {A::star, A::toggleRead}, {A::trash, A::archive}, true, true},
        {{A::none, A::none, A::none, A::none, true}, {}, {}, false, false},
        {{A::archive, A::archive, A::trash, A::none, false}, {A::archive}, {A::trash}, true, false},
        {{A::pin, A::none, A::none, A::snooze, true}, {A::pin}, {A::snooze}, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.config.actions(SwipeEdge::leading), c.leading) << c.config.storageValue();
        EXPECT_EQ(c.config.actions(SwipeEdge::trailing), c.trailing) << c.config.storageValue();
        EXPECT_EQ(c.config.allowsFullSwipe(SwipeEdge::leading), c.fullLeading) << c.config.storageValue();
        EXPECT_EQ(c.config.allowsFullSwipe(SwipeEdge::trailing), c.fullTrailing) << c.config.storageValue();
    }
    // isActive needs the configuration switched on and its argument false; a true argument turns
    // even the standard configuration inactive.
    const SwipeConfig off{A::archive, A::archive, A::trash, A::none, false};
    EXPECT_FALSE(off.isActive(false));
    EXPECT_FALSE(off.isActive(true));
    EXPECT_TRUE(SwipeConfig::standard().isActive(false));
    EXPECT_FALSE(SwipeConfig::standard().isActive(true));
}

TEST(SwipeAction, NamesTitlesAndSymbols) {
    struct Case {
        const char* raw;
        const char* settings;
        const char* plainTitle;  // for a read, unflagged, unpinned conversation
        const char* plainSymbol;
        const char* markedTitle;  // unread, flagged and pinned
        const char* markedSymbol;
        bool removes;
    };
    // Rows must stand in the order of allCases(), because the loop pairs them by index. A new
    // action needs a row at the matching place.
    const Case cases[] = {
        {"none", "None", "None", "circle.slash", "None", "circle.slash", false},
        {"toggleRead", "Read / Unread", "Mark as Unread", "envelope.badge", "Mark as Read", "envelope.open",
         false},
        {"star", "Star", "Star", "star", "Unstar", "star.slash", false},
        {"archive", "Archive", "Archive", "archivebox", "Archive", "archivebox", true},
        {"trash", "Move to Trash", "Trash", "trash", "Trash", "trash", true},
        {"snooze", "Snooze", "Snooze", "moon.zzz", "Snooze", "moon.zzz", true},
        {"pin", "Pin", "Pin", "pin", "Unpin", "pin.slash", false},
        {"replyLater", "Reply Later", "Reply Later", "arrowshape.turn.up.left", "Reply Later",
         "arrowshape.turn.up.left", false},
        {"setAside", "Set Aside", "Set Aside", "bookmark", "Set Aside", "bookmark", false},
        {"moveToFolder", "Move to Folder\u2026", "Move", "folder", "Move", "folder", true},
    };
    // ASSERT and not EXPECT: with differing sizes the loop would index past the end of allCases().
    ASSERT_EQ(SwipeAction::allCases().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const SwipeAction action = SwipeAction::allCases()[i];
        EXPECT_EQ(action.rawValue(), c.raw);
        // Raw names are the stored form, so they must convert both ways.
        EXPECT_EQ(SwipeAction::fromRawValue(c.raw), action);
        EXPECT_EQ(action.settingsTitle(), c.settings);
        EXPECT_EQ(action.title(false, false, false), c.plainTitle);
        EXPECT_EQ(action.symbolName(false, false, false), c.plainSymbol);
        EXPECT_EQ(action.title(true, true, true), c.markedTitle);
        EXPECT_EQ(action.symbolName(true, true, true), c.markedSymbol);
        EXPECT_EQ(action.removesConversation(), c.removes) << c.raw;
    }
    // Each flag concerns its own action only.
    EXPECT_EQ(SwipeAction(A::toggleRead).title(false, true, true), "Mark as Unread");
    // The arguments are unread, flagged, pinned. Here both flags that do not belong to star are
    // set, and the title must stay "Star".
    EXPECT_EQ(SwipeAction(A::star).title(true, false, true), "Star");
    EXPECT_EQ(SwipeAction(A::pin).symbolName(true, true, false), "pin");
    // Raw names match exactly: an empty text, another case or a trailing space gives no action.
    // The repair seen in the text form relies on this to notice a bad piece.
    for (const char* text : {"", "Star", "star ", "moveTofolder"})
        EXPECT_FALSE(SwipeAction::fromRawValue(text)) << text;
    EXPECT_EQ(SwipeEdge::fromRawValue("leading"), SwipeEdge::leading);
    EXPECT_EQ(SwipeEdge::fromRawValue("trailing"), SwipeEdge::trailing);
    EXPECT_FALSE(SwipeEdge::fromRawValue("Leading"));
}

TEST(SwipeConfig, JsonFormNeedsAllFiveKeys) {
    const SwipeConfig config{A::pin, A::none, A::moveToFolder, A::trash, false};
    const auto text = encodeJson(config);
    ASSERT_TRUE(text);
    // Keys come out in alphabetical order, not in the order of the fields, so the long slot of
    // each edge precedes the short one.
    EXPECT_EQ(
        *text,
        R"({"isEnabled":false,"leadingLong":"none","leadingShort":"pin","trailingLong":"trash","trailingShort":"moveToFolder"})");
    EXPECT_EQ(decodeJson<SwipeConfig>(*text), config);
    // In turn: no isEnabled, no leadingLong, an action name in the wrong case, and the number 1
    // where a boolean is needed. One such fault is enough to lose the whole value.
    for (
        const char* broken : {
            R"({"leadingLong":"none","leadingShort":"pin","trailingLong":"trash","trailingShort":"archive"})",
            R"({"isEnabled":true,"leadingShort":"pin","trailingLong":"trash","trailingShort":"archive"})",
            R"({"isEnabled":true,"leadingLong":"Pin","leadingShort":"pin","trailingLong":"trash","trailingShort":"archive"})",
            R"({"isEnabled":1,"leadingLong":"none","leadingShort":"pin","trailingLong":"trash","trailingShort":"archive"})",
        })
        EXPECT_FALSE(decodeJson<SwipeConfig>(broken)) << broken;
    // An edge is encoded as a bare JSON string, so the document here is a scalar and not an
    // object.
    EXPECT_EQ(decodeJson<SwipeEdge>(R"("trailing")"), SwipeEdge::trailing);
    EXPECT_FALSE(decodeJson<SwipeEdge>(R"("middle")"));
}

}  // namespace
}  // namespace corvane
