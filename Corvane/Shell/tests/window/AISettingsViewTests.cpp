// The AI settings as a person uses them in the real app: the model section starts on the device,
// a local model server is chosen, its address typed and checked against a server on loopback; the
// AI apps section shows the copy-setup menu once access is on, and its tool switches open from the
// keyboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "../../../MailStore/tests/FakeModelServer.h"
#include "../AppDesktop.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::AppDesktop;
using testing::FakeModelServer;
using testing::itemWithText;
using testing::tabTo;
using testing::texts;
using testing::windowIndex;
using viewtest::ViewTestSession;

nlohmann::json aiDefaults(ViewTestSession& session) {
    std::ifstream file(session.configHome() / "Corvane" / "Defaults.json");
    const auto all = nlohmann::json::parse(file, nullptr, false);
    if (!all.is_object() || !all.contains("aiModelSettings")) return nlohmann::json();
    return nlohmann::json::parse(all["aiModelSettings"].get<std::string>(), nullptr, false);
}

class AISettingsView : public ::testing::TestWithParam<std::string> {};

TEST_P(AISettingsView, ALocalModelServerIsChosenAndCheckedAndAIAppsGetTheirSetup) {
    FakeModelServer server(R"({"data":[{"id":"qwen3"},{"id":"llama3.1"}]})");
    auto o = AppDesktop::options(ViewTestSession::Display::xvfb, "ai-settings-" + GetParam());
    ViewTestSession session(o);
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", GetParam()}}.dump();
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "Corvane") >= 0; })) << session.logFile();
    session.key("Ctrl+,", windowIndex(session, "Corvane"));
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "General") >= 0; })) << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_ai").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("aiModelOnDevice").empty(); })) << session.logFile();
    const int window = windowIndex(session, "AI");
    ASSERT_GE(window, 0);
    EXPECT_TRUE(session.itemsNamed("aiModelServer").empty());
    EXPECT_FALSE(session.grab("on-device", window).empty());

    // The picker: Local Server.
    ASSERT_TRUE(session.click(session.itemsNamed("aiModelPicker").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return itemWithText(session, "Local Server").has_value(); }));
    ASSERT_TRUE(session.click(itemWithText(session, "Local Server")));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("aiModelServer").empty(); }));
    EXPECT_TRUE(session.waitUntil([&] { return aiDefaults(session).value("kind", "") == "localServer"; }));

    // A plain-http address elsewhere is refused for checking and named "your model server".
    ASSERT_TRUE(session.click(session.itemsNamed("aiModelServer").at(0)));
    session.key("Ctrl+A", window);
    session.type("http://192.168.1.9:11434/v1", window);
    session.key("Return", window);
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("aiModelServerWarning").empty(); }));

    // The loopback server: checked, its models listed by name, the first of them taken.
    ASSERT_TRUE(session.click(session.itemsNamed("aiModelServer").at(0)));
    session.key("Ctrl+A", window);
    session.type(server.baseURL(), window);
    session.key("Return", window);
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("aiModelServerWarning").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("aiModelCheck").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return texts(session, "aiModelStatus") == std::vector<std::string>{"Connected · 2 models"}; }))
        << session.logFile();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(session.itemsNamed("aiModelNameChoices").empty());
    EXPECT_TRUE(session.waitUntil([&] {
        const auto stored = aiDefaults(session);
        return stored.value("models", nlohmann::json::array()) ==
               nlohmann::json::array({"localServer", "llama3.1"});
    })) << aiDefaults(session).dump();

    EXPECT_FALSE(session.grab("local-server", window).empty());

    // AI apps, found through the settings search: access on shows the copy-setup menu and an
    // empty apps list.
    ASSERT_TRUE(session.click(session.itemsNamed("settingsSearch").at(0)));
    session.type("Let AI apps", window);
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("resultRow_aiApps").empty(); }));
    session.key("Return", window);
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("aiAppsSwitch").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("aiAppsSwitch").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("aiAppsCopySetup").empty(); }));
    EXPECT_EQ(texts(session, "aiAppsNoneYet"), std::vector<std::string>{"None yet"});
    ASSERT_TRUE(session.click(session.itemsNamed("aiAppsCopySetup").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return itemWithText(session, "Cursor").has_value(); }));
    ASSERT_TRUE(session.click(itemWithText(session, "Cursor")));
    ASSERT_TRUE(session.waitUntil([&] {
        return texts(session, "aiAppsPasteHint") == std::vector<std::string>{"Paste into ~/.cursor/mcp.json, then restart the app."};
    }));
    EXPECT_FALSE(session.grab("ai-apps", window).empty());

    // The tool switches sit in a group that the keyboard opens: Tab reaches its button, Space opens
    // it and closes it again. The group may lie below the fold, so what is shown is asked directly.
    const auto shown = [&](const std::string& name, const std::string& property) {
        return session.request(
            {{"cmd", "property"}, {"window", window}, {"objectName", name}, {"name", property}});
    };
    const std::string tool = "aiAppsTool_search_messages";
    EXPECT_FALSE(shown(tool, "checked").value("ok", false));
    ASSERT_TRUE(tabTo(session, window, "aiAppsPermissions")) << session.focused(window).type;
    ASSERT_TRUE(session.key("Space", window));
    ASSERT_TRUE(session.waitUntil([&] { return shown(tool, "checked").value("ok", false); }));
    EXPECT_EQ(shown("aiAppsPermissions", "expanded").value("value", false), true);
    EXPECT_TRUE(session.focused(window).in("aiAppsPermissions"));
    ASSERT_TRUE(session.key("Space", window));
    EXPECT_TRUE(session.waitUntil([&] { return !shown(tool, "checked").value("ok", false); }));
}

INSTANTIATE_TEST_SUITE_P(Appearances, AISettingsView, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace corvane
