// The kit's components as a person sees them: the gallery in a real window on Xvfb, light and
// dark, hovered, focused and pressed; the appearance settings switching themes; a list of
// subjects in many scripts; the catalogue of the small blocks, hovered and typed into. Grabs go to <build>/viewtest-output/kit-gallery/.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <chrono>
#include <thread>
#include <set>

#include "KitViewTest.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using viewtest::ViewItem;
using viewtest::ViewTestSession;

struct Gallery {
    ViewTestSession session;

    Gallery(const std::string& page, const std::string& appearance, const std::string& theme = "system")
        : session(options(page)) {
        auto folder = session.configHome() / "Corvane";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Defaults.json")
            << R"({"tandrel.appearance":")" << appearance << R"(","tandrel.theme":")" << theme << R"("})";
    }

    static ViewTestSession::Options options(const std::string& page) {
        return test::galleryOptions({page}, "kit-gallery");
    }

    std::optional<ViewItem> item(const std::string& name, std::size_t index = 0) {
        auto found = session.itemsNamed(name);
        if (found.size() <= index) return std::nullopt;
        return found[index];
    }
    // Some visible item (a tooltip's label, say) shows exactly `text`.
    bool showsText(const std::string& text) { return !session.itemsShowing(text).empty(); }
    std::vector<std::string> texts(const std::string& name) { return test::itemTexts(session, name); }
};

// What ImageMagick prints for `arguments` run on the grab.
std::string convertInfo(const std::filesystem::path& png, const std::string& arguments) {
    std::string command = "convert '" + png.string() + "' " + arguments + " info: 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 128> buffer{};
        while (std::fgets(buffer.data(), int(buffer.size()), pipe)) out += buffer.data();
        ::pclose(pipe);
    }
    return out;
}

// A signature of the grab's pixels under `item`: equal exactly when they look the same.
std::string region(const std::filesystem::path& png, const ViewItem& item) {
    return convertInfo(png, "-crop " + std::to_string(int(item.width) + 2) + "x" + std::to_string(int(item.height) + 2) +
                                "+" + std::to_string(int(item.x) - 1) + "+" + std::to_string(int(item.y) - 1) +
                                " +repage -format '%#'");
}

// A point on the button's face clear of its label and border.
int faceX(const ViewItem& button) { return int(button.x) + 5; }
int faceY(const ViewItem& button) { return int(button.y + button.height / 2); }

class KitGalleryButtons : public ::testing::TestWithParam<const char*> {};

TEST_P(KitGalleryButtons, RestHoverFocusAndPress) {
    const std::string appearance = GetParam();
    const bool dark = appearance == "dark";
    Gallery g("Components", appearance);
    ASSERT_FALSE(g.session.start());
    ASSERT_TRUE(g.session.waitUntil([&] { return g.item("glyphTitle", 19).has_value(); }));

    // Section titles show in capitals; every mailbox kind has its title and symbol.
    EXPECT_EQ(g.texts("sectionTitle"), (std::vector<std::string>{"BUTTONS", "PILLS AND MARKS", "CARDS", "MAILBOXES"}));
    EXPECT_EQ(g.texts("pillText"), (std::vector<std::string>{"VIP", "Newsletter", "Updates"}));
    EXPECT_TRUE(g.session.itemsNamed("checkMark").empty());  // the check shows only after a change
    auto glyphs = g.texts("glyphTitle");
    ASSERT_EQ(glyphs.size(), 20u);
    EXPECT_EQ(glyphs[6], "The Screener");
    EXPECT_TRUE(g.item("missingSymbol"));
    EXPECT_EQ(g.texts("emptyTitle"), std::vector<std::string>{"Inbox Zero"});
    // A staggered item fades in after its delay and stays.
    EXPECT_TRUE(g.session.waitUntil([&] { return g.item("appearingCard").has_value(); }));
    auto rest = g.session.grab("components-" + appearance);
    ASSERT_FALSE(rest.empty());

    auto quiet = *g.item("quietButton");
    auto prominent = *g.item("prominentButton");
    EXPECT_EQ(test::grabPixel(rest, faceX(quiet), faceY(quiet)), dark ? "3F3F46" : "F4F4F5");
    EXPECT_EQ(test::grabPixel(rest, faceX(prominent), faceY(prominent)), "5636E6");

    // Hovering lightens the quiet face at once and washes the prominent one.
    ASSERT_TRUE(g.session.hover(&quiet));
    std::filesystem::path hovered;
    EXPECT_TRUE(g.session.waitUntil([&] {
        hovered = g.session.grab("buttons-hover-quiet-" + appearance);
        return test::grabPixel(hovered, faceX(quiet), faceY(quiet)) == (dark ? "52525B" : "E4E4E7");
    })) << test::grabPixel(hovered, faceX(quiet), faceY(quiet));
    ASSERT_TRUE(g.session.hover(&prominent));
    EXPECT_TRUE(g.session.waitUntil([&] {
        hovered = g.session.grab("buttons-hover-prominent-" + appearance);
        return test::grabPixel(hovered, faceX(prominent), faceY(prominent)) != "5636E6";
    }));
    // A disabled button neither reacts nor shows a shadow; it stays faded.
    auto disabled = *g.item("disabledQuiet");
    ASSERT_TRUE(g.session.hover(&disabled));
    auto disabledGrab = g.session.grab("buttons-hover-disabled-" + appearance);
    auto restingDisabled = test::grabPixel(rest, faceX(disabled), faceY(disabled));
    EXPECT_EQ(test::grabPixel(disabledGrab, faceX(disabled), faceY(disabled)), restingDisabled);
    ASSERT_TRUE(g.session.hover(nullptr));

    // Keyboard focus draws the ring around the focused button only.
    EXPECT_TRUE(g.session.itemsNamed("focusRing").empty());
    ASSERT_TRUE(g.session.key("Tab"));
    ASSERT_TRUE(g.session.waitUntil([&] { return g.session.itemsNamed("focusRing").size() == 1; }));
    auto ring = g.session.itemsNamed("focusRing")[0];
    EXPECT_TRUE(ring.contains(prominent) || ring.width > prominent.width);
    g.session.grab("buttons-focus-" + appearance);

    // Pressing shrinks the face: the point just inside its left edge shows the page behind.
    ASSERT_TRUE(g.session.press(quiet));
    std::filesystem::path pressed;
    EXPECT_TRUE(g.session.waitUntil([&] {
        pressed = g.session.grab("buttons-pressed-" + appearance);
        return test::grabPixel(pressed, int(quiet.x) + 1, faceY(quiet)) !=
               test::grabPixel(hovered, int(quiet.x) + 1, faceY(quiet));
    }));
    ASSERT_TRUE(g.session.release());

    // Marking one read rolls the count down and pops the check.
    ASSERT_TRUE(g.session.click(g.item("countButton")));
    EXPECT_TRUE(g.session.waitUntil([&] { return g.texts("rollingNumber") == std::vector<std::string>{"127"}; }));
    EXPECT_TRUE(g.session.waitUntil([&] { return !g.session.itemsNamed("checkMark").empty(); }));
    g.session.grab("marks-after-change-" + appearance);
    EXPECT_TRUE(g.session.waitUntil([&] { return g.session.itemsNamed("checkMark").empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Appearances, KitGalleryButtons, ::testing::Values("light", "dark"));

TEST(KitGalleryAppearance, SwatchesSwitchThemeModeAndFooter) {
    Gallery g("Appearance", "light");
    ASSERT_FALSE(g.session.start());
    ASSERT_TRUE(g.session.waitUntil([&] { return g.texts("themeName").size() == 8; }));
    EXPECT_EQ(g.texts("themeName")[2], "Ros\u00e9 Pine");
    EXPECT_TRUE(g.session.itemsNamed("appearanceFooter").empty());
    auto light = g.session.grab("appearance-default-light");
    EXPECT_EQ(test::grabPixel(light, 2, 2), "F5F5F7");

    struct Step {
        int swatch;
        const char* footer;  // empty: no footer
        const char* background;
        const char* grab;
    } steps[] = {
        {6, "Nord is a dark-only theme.", "2E3440", "appearance-nord"},
        {3, "Paper is a light-only theme.", "FBF8F1", "appearance-paper"},
        {2, "", "FAF4ED", "appearance-rose-pine-light"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.grab);
        ASSERT_TRUE(g.session.click(g.item("themeName", std::size_t(step.swatch))));
        ASSERT_TRUE(g.session.waitUntil([&] {
            auto footer = g.texts("appearanceFooter");
            return std::string(step.footer).empty() ? footer.empty()
                                                    : footer == std::vector<std::string>{step.footer};
        }));
        auto grab = g.session.grab(step.grab);
        EXPECT_EQ(test::grabPixel(grab, 2, 2), step.background);
    }
    // With a two-palette theme the mode applies: Dark turns Rosé Pine dark.
    ASSERT_TRUE(g.session.click(g.item("appearanceMode", 2)));
    std::filesystem::path dark;
    EXPECT_TRUE(g.session.waitUntil([&] {
        dark = g.session.grab("appearance-rose-pine-dark");
        return test::grabPixel(dark, 2, 2) == "232136";
    }));
    // Back to Default, still Dark: the desktop-neutral dark colours.
    ASSERT_TRUE(g.session.click(g.item("themeName", 0)));
    EXPECT_TRUE(g.session.waitUntil([&] {
        dark = g.session.grab("appearance-default-dark");
        return test::grabPixel(dark, 2, 2) == "1E1E1E";
    }));
}

TEST(KitGalleryScripts, EverySubjectShowsInItsScript) {
    for (const std::string appearance : {"light", "dark"}) {
        Gallery g("Scripts", appearance);
        ASSERT_FALSE(g.session.start());
        ASSERT_TRUE(g.session.waitUntil([&] { return g.texts("rowSubject").size() == 9; }));
        auto subjects = g.texts("rowSubject");
        EXPECT_EQ(subjects[0], "会议纪要：下周一的产品评审");
        EXPECT_EQ(subjects[5], "आपका ऑर्डर भेज दिया गया है");
        EXPECT_FALSE(g.session.grab("scripts-" + appearance).empty());
    }
}

class KitGalleryBlocks : public ::testing::TestWithParam<const char*> {};

TEST_P(KitGalleryBlocks, EveryBlockLabelledHoveredAndTypedInto) {
    const std::string appearance = GetParam();
    const bool dark = appearance == "dark";
    Gallery g("Blocks", appearance);
    ASSERT_FALSE(g.session.start());
    ASSERT_TRUE(g.session.waitUntil([&] { return g.texts("catalogueGroupTitle").size() == 13; }));

    EXPECT_EQ(g.texts("catalogueGroupTitle"),
              (std::vector<std::string>{"Stationery", "Account avatars", "Profile tiles", "Account colour",
                                        "Section headers", "Search fields", "Icon buttons", "Rows", "Banners",
                                        "Counts and labels", "Attachments", "Key caps", "Empty and loading"}));
    EXPECT_EQ(g.session.itemsNamed("colorSwatch").size(), 24u);
    EXPECT_TRUE(g.session.itemsNamed("badgeZero").empty());  // a zero count takes no space
    auto counts = g.texts("countBadgeText");
    EXPECT_NE(std::find(counts.begin(), counts.end(), "999+"), counts.end());
    EXPECT_EQ(g.texts("attachmentMore"), (std::vector<std::string>{"+2", "+1"}));
    EXPECT_EQ(g.texts("profileTileCount"), (std::vector<std::string>{"12", "999+", "3"}));
    // Chords show this desktop's keys: Ctrl for Command.
    EXPECT_EQ(g.texts("keycaps"), (std::vector<std::string>{"Ctrl K", "g i", "Ctrl Shift R", "Esc"}));
    EXPECT_EQ(g.texts("emptyStateTitle"), std::vector<std::string>{"No Messages"});
    EXPECT_EQ(g.session.itemsNamed("bannerDismiss").size(), 2u);
    EXPECT_EQ(g.session.itemsNamed("bannerAction").size(), 1u);  // the notice has no action
    auto rest = g.session.grab("blocks-" + appearance);
    ASSERT_FALSE(rest.empty());

    // A toolbar button shows its square and names its shortcut on hover.
    auto reply = *g.item("toolbarReply");
    auto corner = [](const ViewItem& item) { return std::pair{int(item.x) + 3, int(item.y) + 3}; };
    auto [rx, ry] = corner(reply);
    ASSERT_TRUE(g.session.hover(&reply));
    std::filesystem::path hovered;
    EXPECT_TRUE(g.session.waitUntil([&] {
        hovered = g.session.grab("blocks-hover-toolbar-" + appearance);
        return test::grabPixel(hovered, rx, ry) != test::grabPixel(rest, rx, ry);
    }));
    EXPECT_TRUE(g.session.waitUntil([&] { return g.showsText("Reply (\u2318R)"); }));
    const auto tipped = g.session.grab("blocks-tooltip-toolbar-" + appearance);
    // The tooltip wears the theme's card, not the style's pale yellow.
    const auto tip = g.item("kitToolTipBackground");
    ASSERT_TRUE(tip);
    EXPECT_EQ(test::grabPixel(tipped, int(tip->x) + 3, int(tip->y + tip->height / 2)),
              dark ? "2C2C2E" : "FFFFFF");

    // A resting row shows its hover actions only under the pointer.
    auto strips = g.session.itemsNamed("hoverStrip").size();
    auto row = *g.item("catalogueRow", 0);
    ASSERT_TRUE(g.session.hover(&row));
    EXPECT_TRUE(g.session.waitUntil([&] { return g.session.itemsNamed("hoverStrip").size() == strips + 1; }));
    auto action = *g.item("hoverAction", 0);
    ASSERT_TRUE(g.session.hover(&action));
    EXPECT_TRUE(g.session.waitUntil([&] { return g.showsText("Archive (E)"); }));
    g.session.grab("blocks-hover-row-" + appearance);

    // A hovered tile turns to the card colour (the same white as the page in light).
    auto tile = *g.item("tileHover");
    int tx = int(tile.x) + 4, ty = int(tile.y + tile.height / 2);
    ASSERT_TRUE(g.session.hover(&tile));
    EXPECT_TRUE(g.session.waitUntil([&] {
        hovered = g.session.grab("blocks-hover-tile-" + appearance);
        return test::grabPixel(hovered, tx, ty) == (dark ? "2C2C2E" : "FFFFFF");
    })) << test::grabPixel(hovered, tx, ty);
    ASSERT_TRUE(g.session.hover(nullptr));

    // A click on a collapsed section's header turns its chevron down; a plain caption has none.
    EXPECT_EQ(g.session.itemsNamed("sectionChevron").size(), 2u);
    auto chevron = *g.item("sectionChevron", 1);
    auto collapsed = g.session.grab("blocks-header-collapsed-" + appearance);
    ASSERT_TRUE(g.session.click(g.item("headerCollapsed")));
    std::filesystem::path expanded;
    EXPECT_TRUE(g.session.waitUntil([&] {
        expanded = g.session.grab("blocks-header-expanded-" + appearance);
        return region(expanded, chevron) == region(g.session.grab("blocks-header-settled-" + appearance), chevron) &&
               region(expanded, chevron) != region(collapsed, chevron);
    }));

    // Typing into the search field by keys: the clear button comes with the text, Escape empties it.
    auto clears = g.session.itemsNamed("searchClear").size();
    ASSERT_TRUE(g.session.click(g.item("searchTyped")));
    ASSERT_TRUE(g.session.type("quarterly report"));
    EXPECT_TRUE(g.session.waitUntil([&] {
        auto inputs = g.texts("searchInput");
        return inputs.size() == 3 && inputs[2] == "quarterly report";
    }));
    EXPECT_EQ(g.session.itemsNamed("searchClear").size(), clears + 1);
    // The focused field's border takes the focus colour, the emphasized selection's colour.
    auto field = *g.item("searchTyped");
    auto selected = *g.item("catalogueRow", 3);
    auto typed = g.session.grab("blocks-search-typed-" + appearance);
    EXPECT_EQ(test::grabPixel(typed, int(field.x) + 1, int(field.y + field.height / 2)),
              test::grabPixel(typed, int(selected.x) + 4, int(selected.y + selected.height / 2)));
    EXPECT_NE(test::grabPixel(rest, int(field.x) + 1, int(field.y + field.height / 2)),
              test::grabPixel(typed, int(field.x) + 1, int(field.y + field.height / 2)));
    ASSERT_TRUE(g.session.key("Escape"));
    EXPECT_TRUE(g.session.waitUntil([&] { return g.texts("searchInput")[2].empty(); }));
    EXPECT_EQ(g.session.itemsNamed("searchClear").size(), clears);
    // Still focused: typing goes on into the same field.
    ASSERT_TRUE(g.session.type("x"));
    EXPECT_TRUE(g.session.waitUntil([&] { return g.texts("searchInput")[2] == "x"; }));
}

INSTANTIATE_TEST_SUITE_P(Appearances, KitGalleryBlocks, ::testing::Values("light", "dark"));

// Tabbing through the catalogue reaches both ink buttons, and each shows its focus ring around
// itself: the plain one, with no capsule behind it, too.
TEST(KitGalleryBlocksFocus, EachInkButtonShowsItsFocusRingWhenTabbedTo) {
    Gallery g("Blocks", "light");
    ASSERT_FALSE(g.session.start());
    ASSERT_TRUE(g.session.waitUntil([&] { return g.session.itemsNamed("inkPlain").size() == 1; }));
    std::set<std::string> ringed;
    for (int tab = 0; tab < 80 && ringed.size() < 2; ++tab) {
        ASSERT_TRUE(g.session.key("Tab"));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto rings = g.session.itemsNamed("inkFocusRing");
        for (const char* name : {"inkProminent", "inkPlain"}) {
            const auto button = g.item(name);
            if (!button) continue;
            for (const auto& ring : rings)
                if (ring.contains(*button)) ringed.insert(name);
        }
    }
    EXPECT_EQ(ringed, (std::set<std::string>{"inkPlain", "inkProminent"}));
}

}  // namespace
}  // namespace corvane
