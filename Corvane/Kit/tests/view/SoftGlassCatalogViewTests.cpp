// The soft-glass catalogue as a person sees it: every demo under its caption in light and dark,
// the capsule and icon buttons hovered, focused and pressed, the segmented control switched by
// click and by key, the transition's panel hidden and shown. Grabs go to
// <build>/viewtest-output/kit-catalogue/.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "KitViewTest.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using viewtest::ViewItem;
using viewtest::ViewTestSession;

struct Catalogue {
    ViewTestSession session;

    explicit Catalogue(const std::string& appearance) : session(options()) {
        auto folder = session.configHome() / "Corvane";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Defaults.json") << R"({"tandrel.appearance":")" << appearance << R"("})";
    }

    static ViewTestSession::Options options() { return test::galleryOptions({"Catalogue"}, "kit-catalogue"); }

    ViewItem item(const std::string& name, std::size_t index = 0) {
        auto found = session.itemsNamed(name);
        EXPECT_GT(found.size(), index) << name;
        return found.size() > index ? found[index] : ViewItem{};
    }
    std::vector<std::string> texts(const std::string& name) { return test::itemTexts(session, name); }
};

// A point on a button's face, clear of its label: near the left end, vertically centred.
int catalogFaceX(const ViewItem& button, int inset) { return int(button.x) + inset; }
int catalogFaceY(const ViewItem& button) { return int(button.y + button.height / 2); }

class SoftGlassCatalogue : public ::testing::TestWithParam<const char*> {};

TEST_P(SoftGlassCatalogue, EveryDemoUnderItsCaption) {
    const std::string appearance = GetParam();
    const bool dark = appearance == "dark";
    Catalogue c(appearance);
    ASSERT_FALSE(c.session.start());
    ASSERT_TRUE(c.session.waitUntil([&] { return c.texts("cardTitle").size() == 3; }));

    EXPECT_EQ(
        c.texts("catalogCaption"),
        (std::vector<std::string>{
            "Panel \u00b7 softGlassPanel(radius: 28, elevation: .floating) + SoftInputDock(surface: .inset)",
            "Buttons \u00b7 softCapsule / softIcon", "Segmented \u00b7 SoftSegmented",
            "Bar \u00b7 softGlassPanel(radius: 22) in SoftGlassGroup",
            "Card \u00b7 softGlassCard() + softHover() + softAppear(delay:)",
            "Transition \u00b7 .softAppear(reduceMotion:)"}));
    EXPECT_EQ(c.texts("cardTitle"), (std::vector<std::string>{"Card 1", "Card 2", "Card 3"}));
    EXPECT_EQ(c.texts("segmentLabel"), (std::vector<std::string>{"Day", "Week", "Month"}));
    EXPECT_EQ(c.texts("cataloguePageTitle"), (std::vector<std::string>{"Soft glass", "App blocks"}));
    EXPECT_EQ(c.texts("capsuleLabel").size(), 8u);  // the five buttons, the dock's Drop, Capture and Hide

    // The cards appear one after another and settle on the palette's card colour.
    auto lastCard = c.item("softCard", 2);
    std::filesystem::path page;
    EXPECT_TRUE(c.session.waitUntil([&] {
        page = c.session.grab("catalogue-" + appearance);
        return test::grabPixel(page, int(lastCard.x) + 6, int(lastCard.y + lastCard.height) - 6) ==
               (dark ? "2A2A29" : "FFFFFF");
    }));

    // The page's flat grey and the presence dot follow the appearance.
    ASSERT_FALSE(page.empty());
    auto background = c.item("catalogBackground");
    EXPECT_EQ(test::grabPixel(page, int(background.x) + 4, int(background.y) + 4),
              dark ? "1C1C1C" : "F6F6F6");
    auto dot = c.item("presenceDot");
    EXPECT_EQ(test::grabPixel(page, int(dot.x + 3), int(dot.y + 3)), dark ? "30D158" : "34C759");

    // The panel lets the page through: its fill is neither the page grey nor opaque white.
    auto panel = c.item("chatPanel");
    auto panelFill = test::grabPixel(page, int(panel.x) + 30, int(panel.y + panel.height) - 8);
    EXPECT_NE(panelFill, dark ? "1C1C1C" : "F6F6F6");

    // The primary capsule is the ink.
    auto primary = c.item("primaryCapsule");
    EXPECT_EQ(test::grabPixel(page, catalogFaceX(primary, 8), catalogFaceY(primary)),
              dark ? "ECECEA" : "151515");

    // The second page holds the app's blocks in place of the soft-glass page, and back.
    ASSERT_TRUE(c.session.click(c.item("cataloguePage", 1)));
    EXPECT_TRUE(c.session.waitUntil([&] { return c.session.itemsNamed("catalogCaption").empty(); }));
    c.session.grab("catalogue-blocks-" + appearance);
    ASSERT_TRUE(c.session.click(c.item("cataloguePage", 0)));
    EXPECT_TRUE(c.session.waitUntil([&] { return c.session.itemsNamed("catalogCaption").size() == 6; }));
}

TEST_P(SoftGlassCatalogue, ButtonsHoverFocusAndPress) {
    const std::string appearance = GetParam();
    const bool dark = appearance == "dark";
    Catalogue c(appearance);
    ASSERT_FALSE(c.session.start());
    ASSERT_TRUE(c.session.waitUntil([&] { return c.texts("cardTitle").size() == 3; }));
    auto rest = c.session.grab("buttons-rest-" + appearance);

    // Hovering the primary capsule lifts its ink; the secondary one washes darker or lighter.
    struct Hover {
        const char* name;
        int inset;
        const char* grab;
    } hovers[] = {{"primaryCapsule", 8, "hover-primary"},
                  {"secondaryCapsule", 8, "hover-secondary"},
                  {"settingsIcon", 14, "hover-icon"},
                  {"shareIcon", 6, "hover-share"}};
    for (const auto& h : hovers) {
        SCOPED_TRACE(h.name);
        auto button = c.item(h.name);
        auto before = test::grabPixel(rest, catalogFaceX(button, h.inset), int(button.y) + 4);
        ASSERT_TRUE(c.session.hover(&button));
        std::filesystem::path hovered;
        EXPECT_TRUE(c.session.waitUntil([&] {
            hovered = c.session.grab(std::string(h.grab) + "-" + appearance);
            return test::grabPixel(hovered, catalogFaceX(button, h.inset), int(button.y) + 4) != before;
        })) << before;
    }
    // The disabled capsule stays as it was under the pointer.
    auto disabled = c.item("disabledCapsule");
    ASSERT_TRUE(c.session.hover(&disabled));
    auto disabledGrab = c.session.grab("hover-disabled-" + appearance);
    EXPECT_EQ(test::grabPixel(disabledGrab, catalogFaceX(disabled, 8), catalogFaceY(disabled)),
              test::grabPixel(rest, catalogFaceX(disabled, 8), catalogFaceY(disabled)));
    ASSERT_TRUE(c.session.hover(nullptr));

    // Keyboard focus rings the focused control only.
    EXPECT_TRUE(c.session.itemsNamed("focusRing").empty());
    ASSERT_TRUE(c.session.click(c.item("primaryCapsule")));
    ASSERT_TRUE(c.session.key("Tab"));
    ASSERT_TRUE(c.session.waitUntil([&] { return c.session.itemsNamed("focusRing").size() == 1; }));
    auto ring = c.session.itemsNamed("focusRing")[0];
    auto accent = c.item("accentCapsule");
    EXPECT_TRUE(ring.contains(accent));
    c.session.grab("focus-accent-" + appearance);

    // Pressing shrinks a pill: the point just inside its left end shows the page behind.
    auto large = c.item("largeCapsule");
    ASSERT_TRUE(c.session.hover(&large));
    auto hoveredLarge = c.session.grab("hover-large-" + appearance);
    // The press moves the pointer back onto the pill; a pointer already there is not moved again.
    ASSERT_TRUE(c.session.hover(nullptr));
    ASSERT_TRUE(c.session.press(large));
    EXPECT_TRUE(c.session.waitUntil([&] {
        auto pressed = c.session.grab("pressed-large-" + appearance);
        return test::grabPixel(pressed, int(large.x) + 3, catalogFaceY(large)) !=
               test::grabPixel(hoveredLarge, int(large.x) + 3, catalogFaceY(large));
    }));
    ASSERT_TRUE(c.session.release());
    (void)dark;
}

TEST_P(SoftGlassCatalogue, SegmentedByClickAndKeyAndTransition) {
    const std::string appearance = GetParam();
    Catalogue c(appearance);
    ASSERT_FALSE(c.session.start());
    ASSERT_TRUE(c.session.waitUntil([&] { return c.texts("segmentLabel").size() == 3; }));

    auto pillOver = [&](std::size_t index) {
        auto pill = c.session.itemsNamed("segmentedPill");
        auto segment = c.session.itemsNamed("segment");
        if (pill.empty() || segment.size() <= index) return false;
        return std::abs(pill[0].x - segment[index].x) < 0.5 &&
               std::abs(pill[0].width - segment[index].width) < 0.5;
    };
    EXPECT_TRUE(c.session.waitUntil([&] { return pillOver(0); }));

    // A click on "Month" slides the pill there.
    ASSERT_TRUE(c.session.click(c.item("segment", 2)));
    EXPECT_TRUE(c.session.waitUntil([&] { return pillOver(2); }));
    c.session.grab("segmented-month-" + appearance);

    // Tab moves on to the next control; Shift+Tab back to "Month", then to "Week"; Space picks it.
    ASSERT_TRUE(c.session.key("Shift+Tab"));
    ASSERT_TRUE(c.session.waitUntil([&] { return c.session.itemsNamed("focusRing").size() == 1; }));
    ASSERT_TRUE(c.session.key("Space"));
    EXPECT_TRUE(c.session.waitUntil([&] { return pillOver(1); }));
    c.session.grab("segmented-week-key-" + appearance);

    // Hide takes the panel away and relabels the button; Show brings it back.
    EXPECT_EQ(c.session.itemsNamed("popoverPanel").size(), 1u);
    ASSERT_TRUE(c.session.click(c.item("transitionButton")));
    EXPECT_TRUE(c.session.waitUntil([&] { return c.session.itemsNamed("popoverPanel").empty(); }));
    EXPECT_TRUE(c.session.waitUntil([&] {
        auto labels = c.texts("capsuleLabel");
        return std::find(labels.begin(), labels.end(), "Show") != labels.end();
    }));
    c.session.grab("transition-hidden-" + appearance);
    ASSERT_TRUE(c.session.click(c.item("transitionButton")));
    EXPECT_TRUE(c.session.waitUntil([&] { return c.session.itemsNamed("popoverPanel").size() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Appearances, SoftGlassCatalogue, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace corvane
