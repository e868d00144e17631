// The compose window's send bar as a person sees it when the window is made narrower: the save
// status gives up its width first, then the Templates menu shows its symbol alone while the chips
// keep their text; made wide again, every control has its words back. And an attachment's chip
// answers a right click with its Remove menu. The bar's menus draw their entries in the theme's
// text colour, light and dark, and only a disabled entry dim.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../AppDesktop.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::AppDesktop;
using testing::labelColor;
using testing::snapshotLightAndDark;
using testing::texts;
using testing::windowIndex;
using viewtest::ViewItem;
using viewtest::ViewTestSession;
using Texts = std::vector<std::string>;

std::optional<ViewItem> sendBarItem(ViewTestSession& session, const std::string& name, int window) {
    for (auto& item : session.itemsNamed(name))
        if (item.window == window) return item;
    return std::nullopt;
}

// The first item of a name whose text begins with `prefix`.
std::optional<ViewItem> sendBarItemStarting(ViewTestSession& session, const std::string& name,
                                            const std::string& prefix) {
    for (auto& item : session.itemsNamed(name))
        if (item.text && item.text->starts_with(prefix)) return item;
    return std::nullopt;
}

// The save status's width once the chips' widths have stopped moving in: they grow over a few
// frames after a choice, and the status gives them its room.
double settledStatusWidth(ViewTestSession& session, int window) {
    double last = -1;
    for (int reading = 0; reading < 40; ++reading) {
        const auto status = sendBarItem(session, "saveStatus", window);
        const double width = status ? status->width : -1;
        if (width == last) return width;
        last = width;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return last;
}

// The app with a compose window opened from a mailto: link handed over by a second launch; the
// window's index, or -1.
int openCompose(ViewTestSession& session, const std::string& link, const std::string& title) {
    const auto failed = session.start();
    EXPECT_FALSE(failed) << *failed;
    if (failed || !session.waitUntil([&] { return windowIndex(session, "Corvane") >= 0; })) return -1;
    const AppDesktop desktop(session);
    EXPECT_EQ(desktop.secondLaunch({link}), 0);
    if (!session.waitUntil([&] { return windowIndex(session, title) >= 0; })) return -1;
    return windowIndex(session, title);
}

TEST(ComposeSendBarWindow, ANarrowWindowShortensTheSaveStatusThenShowsTheMenusAsSymbols) {
    auto options = AppDesktop::options(ViewTestSession::Display::xvfb, "compose-send-bar");
    ViewTestSession session(options);
    const int window =
        openCompose(session, "mailto:ann@example.com?subject=Narrow%20bar&body=Hi%20Ann", "Narrow bar");
    ASSERT_GE(window, 0) << session.logFile();

    // A send time and a reminder from the Send options menu, and a save status from Ctrl+S.
    ASSERT_TRUE(session.click(sendBarItem(session, "sendOptionsButton", window)));
    ASSERT_TRUE(session.waitUntil(
        [&] { return sendBarItemStarting(session, "sendLaterChoice", "Tomorrow Morning").has_value(); }));
    // The choices stand under their heading, above "Pick a Time…".
    const auto pickTime = sendBarItem(session, "pickTimeItem", window);
    ASSERT_TRUE(pickTime);
    for (const auto& choice : session.itemsNamed("sendLaterChoice"))
        EXPECT_LT(choice.y, pickTime->y) << *choice.text;
    snapshotLightAndDark(session, window, "ComposeSendOptionsMenu", options.outputDirectory);
    ASSERT_TRUE(session.click(sendBarItemStarting(session, "sendLaterChoice", "Tomorrow Morning")));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("sendLaterChoice").empty(); }));
    ASSERT_TRUE(session.click(sendBarItem(session, "sendOptionsButton", window)));
    ASSERT_TRUE(session.waitUntil(
        [&] { return sendBarItemStarting(session, "reminderChoice", "In 3 days").has_value(); }));
    ASSERT_TRUE(session.click(sendBarItemStarting(session, "reminderChoice", "In 3 days")));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "reminderChipLabel") == Texts{"3 days"}; }))
        << session.logFile();
    ASSERT_TRUE(session.click(sendBarItem(session, "bodyField", window)));
    ASSERT_TRUE(session.key("Ctrl+S", window));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto status = sendBarItem(session, "saveStatus", window);
        return status && status->text && !status->text->empty() && *status->text != "Saving\u2026";
    })) << session.logFile();

    // Wide: the chips and Templates in their full forms.
    const auto wide = [&] {
        return texts(session, "templatesButtonTitle") == Texts{"Templates"} &&
               texts(session, "sendLaterChipLabel").size() == 1 &&
               texts(session, "sendLaterChipLabel")[0].starts_with("Tomorrow ") &&
               texts(session, "reminderChipLabel") == Texts{"3 days"};
    };
    ASSERT_TRUE(session.waitUntil(wide));
    const double fullStatus = settledStatusWidth(session, window);
    EXPECT_GT(fullStatus, 20);
    snapshotLightAndDark(session, window, "ComposeSendBarWide", options.outputDirectory);

    // At the narrowest the window allows, the save status shortens and Templates is its symbol;
    // the chips still say when the message goes.
    ASSERT_TRUE(session.resize(window, 520, 560)) << session.logFile();
    // The bar is laid out for the new width at its next frame: until then what lies past the new
    // edge is clipped away.
    ASSERT_TRUE(session.waitUntil([&] {
        return session.itemsNamed("templatesButtonTitle").empty() &&
               sendBarItem(session, "templatesButton", window).has_value() &&
               sendBarItem(session, "discardButton", window).has_value();
    })) << session.logFile();
    EXPECT_EQ(texts(session, "reminderChipLabel"), Texts{"3 days"});
    ASSERT_EQ(texts(session, "sendLaterChipLabel").size(), 1u);
    EXPECT_TRUE(texts(session, "sendLaterChipLabel")[0].starts_with("Tomorrow "));
    const auto status = sendBarItem(session, "saveStatus", window);
    EXPECT_TRUE(!status || status->width < fullStatus);
    // Nothing is pushed out of the bar: Discard still ends inside the window.
    const auto discard = sendBarItem(session, "discardButton", window);
    ASSERT_TRUE(discard);
    EXPECT_LE(discard->x + discard->width, 520);
    snapshotLightAndDark(session, window, "ComposeSendBarNarrow", options.outputDirectory);

    // Wide again: the words come back.
    ASSERT_TRUE(session.resize(window, 640, 560));
    ASSERT_TRUE(session.waitUntil(wide)) << session.logFile();
    // Its whole width back, to within a pixel: after a narrow and wide round the status's width
    // bindings can end a fraction of a pixel off (0.19 px seen) until something reads them again.
    EXPECT_NEAR(settledStatusWidth(session, window), fullStatus, 1.0);
}

TEST(ComposeSendBarWindow, AnAttachmentsContextMenuRemovesIt) {
    auto options = AppDesktop::options(ViewTestSession::Display::xvfb, "compose-attachment-menu");
    ViewTestSession session(options);
    const int window = openCompose(session, "mailto:ann@example.com?subject=With%20notes", "With notes");
    ASSERT_GE(window, 0) << session.logFile();

    // A file copied in the file manager and pasted into the body becomes an attachment.
    const auto notes = session.home() / "notes.txt";
    std::ofstream(notes) << "Agenda\n";
    ASSERT_TRUE(session.click(sendBarItem(session, "bodyField", window)));
    ASSERT_TRUE(
        session.request({{"cmd", "copy"}, {"urls", nlohmann::json::array({"file://" + notes.string()})}})
            .value("ok", false));
    ASSERT_TRUE(session.key("Ctrl+V", window));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("attachmentChip").size() == 1; }))
        << session.logFile();

    ASSERT_TRUE(session.rightClick(session.itemsNamed("attachmentChip")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("removeAttachmentItem").empty(); }));
    EXPECT_EQ(texts(session, "removeAttachmentItem"), Texts{"Remove"});
    ASSERT_TRUE(session.click(session.itemsNamed("removeAttachmentItem")[0]));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("attachmentChip").empty(); }))
        << session.logFile();
    EXPECT_TRUE(session.itemsNamed("attachmentStrip").empty());
}

TEST(ComposeSendBarWindow, TheTemplatesMenuListsTheTemplatesAboveItsTip) {
    auto options = AppDesktop::options(ViewTestSession::Display::xvfb, "compose-templates-menu");
    ViewTestSession session(options);
    const int window =
        openCompose(session, "mailto:ann@example.com?subject=From%20a%20template", "From a template");
    ASSERT_GE(window, 0) << session.logFile();
    ASSERT_TRUE(session.click(sendBarItem(session, "templatesButton", window)));
    ASSERT_TRUE(session.waitUntil([&] { return sendBarItem(session, "templatesTip", window).has_value(); }));
    const auto tip = *sendBarItem(session, "templatesTip", window);
    const auto choices = session.itemsNamed("templateChoice");
    ASSERT_FALSE(choices.empty());
    for (const auto& choice : choices) EXPECT_LT(choice.y, tip.y) << *choice.text;
    snapshotLightAndDark(session, window, "ComposeTemplatesMenu", options.outputDirectory);
}

// A menu's entries take the style's own palette unless their window hands them the theme's: then
// they read black on a dark menu, and a disabled one as bright as the rest.
class ComposeMenusInTheTheme : public ::testing::TestWithParam<std::string> {
protected:
    // Opens the Send options and Templates menus in turn and checks their entries' colours
    // against the application palette's; `shown` names the grab of the Templates menu.
    void expectThemedMenus(ViewTestSession& session, int window, const std::string& shown) {
        const auto palette = session.request({{"cmd", "palette"}});
        const std::string text = palette.value("text", "");
        const std::string dim = palette.value("disabledText", "");
        ASSERT_NE(text, dim);

        ASSERT_TRUE(session.click(sendBarItem(session, "sendOptionsButton", window)));
        ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("sendLaterChoice").empty(); }));
        // (The last entry is left out: the menu opens under the pointer, which highlights it.)
        for (const auto& name : {"sendLaterChoice", "pickTimeItem", "reminderChoice", "pickDateItem"})
            for (const auto& entry : session.itemsNamed(name))
                EXPECT_EQ(labelColor(session, entry), text) << *entry.text;
        EXPECT_FALSE(session.grab("send-options-" + shown, window).empty());
        ASSERT_TRUE(session.key("Escape", window));
        ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("sendLaterChoice").empty(); }));

        ASSERT_TRUE(session.click(sendBarItem(session, "templatesButton", window)));
        ASSERT_TRUE(
            session.waitUntil([&] { return sendBarItem(session, "templatesTip", window).has_value(); }));
        const auto choices = session.itemsNamed("templateChoice");
        ASSERT_FALSE(choices.empty());
        for (const auto& entry : choices) EXPECT_EQ(labelColor(session, entry), text) << *entry.text;
        EXPECT_EQ(labelColor(session, *sendBarItem(session, "templatesTip", window)), dim);
        EXPECT_FALSE(session.grab("templates-" + shown, window).empty());
        ASSERT_TRUE(session.key("Escape", window));
        ASSERT_TRUE(
            session.waitUntil([&] { return !sendBarItem(session, "templatesTip", window).has_value(); }));
    }
};

TEST_P(ComposeMenusInTheTheme, DrawEnabledEntriesInTheTextColourAndDisabledOnesDim) {
    const std::string appearance = GetParam();
    const std::string other = appearance == "light" ? "dark" : "light";
    auto options = AppDesktop::options(ViewTestSession::Display::xvfb, "compose-menu-colours-" + appearance);
    ViewTestSession session(options);
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", appearance}}.dump();
    const int window = openCompose(session, "mailto:ann@example.com?subject=Colours", "Colours");
    ASSERT_GE(window, 0) << session.logFile();
    expectThemedMenus(session, window, appearance);

    // Switched while the window is open, the menus follow the next time they open.
    const auto before = session.request({{"cmd", "palette"}}).value("text", "");
    ASSERT_TRUE(
        session
            .request(
                {{"cmd", "appearance"}, {"window", window}, {"theme", "Corvane.Kit/Theme"}, {"mode", other}})
            .value("ok", false));
    ASSERT_TRUE(session.waitUntil([&] {
        return session.request({{"cmd", "palette"}}).value("text", "") != before;
    }));
    expectThemedMenus(session, window, appearance + "-then-" + other);
}

INSTANTIATE_TEST_SUITE_P(Appearances, ComposeMenusInTheTheme, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace corvane
