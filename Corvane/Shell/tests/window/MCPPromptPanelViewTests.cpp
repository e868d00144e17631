// The approval panel as a person meets it in the real app: an AI app starts corvane-mcp while AI
// access is on, the panel asks whether it may use the mail, the person ticks one more kind of
// access and allows it; the AI app is admitted with exactly what was ticked, shows as connected
// in the AI Apps settings and in the activity log, and the kill switch disconnects it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "../AppDesktop.h"
#include "MCPBridge.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::AppDesktop;
using testing::MCPBridge;
using testing::itemWithText;
using testing::labelColor;
using testing::texts;
using testing::windowIndex;
using viewtest::ViewTestSession;

class MCPPromptPanelView : public ::testing::TestWithParam<std::string> {};

TEST_P(MCPPromptPanelView, ANewAIAppIsAllowedWithWhatThePersonTicksAndTheKillSwitchDisconnectsIt) {
    auto o = AppDesktop::options(ViewTestSession::Display::xvfb, "mcp-prompt-" + GetParam());
    ViewTestSession session(o);
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", GetParam()}}.dump();
    std::filesystem::create_directories(session.dataHome() / "Corvane");
    std::ofstream(session.dataHome() / "Corvane" / "mcp-access.json") << nlohmann::json{
        {"isEnabled", true},
        {"enabledWriteTools", nlohmann::json::array()},
        {"disabledReadTools", nlohmann::json::array()},
        {"excludedAccounts", nlohmann::json::array()},
        {"clients", nlohmann::json::array()}}.dump();
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "Corvane") >= 0; })) << session.logFile();
    const auto socket = session.runtimeDirectory() / "corvane" / "mcp.sock";
    ASSERT_TRUE(session.waitUntil([&] { return std::filesystem::exists(socket); })) << session.logFile();

    // The panel asks the desktop to point the person at it.
    const AppDesktop desktop(session);
    auto askedForAttention = desktop.watchAttention(30);
    MCPBridge bridge(CORVANE_MCP_BRIDGE, session.runtimeDirectory());
    ASSERT_GT(bridge.pid, 0);
    ASSERT_TRUE(bridge.introduce("Helper Bot", "3.1"));

    // The panel names the program that started the bridge, not what the app says of itself.
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("promptTitle").empty(); }))
        << session.logFile();
    const auto titles = texts(session, "promptTitle");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_TRUE(titles[0].starts_with("Allow “")) << titles[0];
    EXPECT_TRUE(titles[0].ends_with("” to use your mail?")) << titles[0];
    EXPECT_EQ(titles[0].find("Helper Bot"), std::string::npos) << titles[0];
    EXPECT_EQ(
        texts(session, "promptWarning"),
        std::vector<std::string>{
            "This app isn't code-signed by a known developer. Only allow it if you set it up yourself."});
    const int panel = windowIndex(session, titles[0]);
    ASSERT_GE(panel, 0);
    double panelWindow = 0;
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("index", -1) == panel) panelWindow = w.value("nativeId", 0.0);
    EXPECT_EQ(askedForAttention.get(), static_cast<unsigned long>(panelWindow));
    EXPECT_FALSE(session.grab("approval-panel", panel).empty());
    // Its buttons draw in the theme's text colour, not the style's black on a dark panel.
    EXPECT_EQ(labelColor(session, session.itemsNamed("promptCancel").at(0)),
              session.request({{"cmd", "palette"}}).value("text", ""));

    // One more kind of access ticked; Allow works once the panel has armed it.
    ASSERT_TRUE(session.click(session.itemsNamed("promptChoice_readBodies").at(0)));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto confirm = session.itemsNamed("promptConfirm");
        if (confirm.empty()) return true;
        session.click(confirm[0]);
        return session.itemsNamed("promptConfirm").empty();
    })) << session.logFile();

    const auto initialized = bridge.receive();
    ASSERT_TRUE(initialized);
    EXPECT_TRUE(initialized->contains("result")) << initialized->dump();
    ASSERT_TRUE(bridge.send({{"jsonrpc", "2.0"}, {"method", "notifications/initialized"}}));
    ASSERT_TRUE(bridge.send({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "tools/list"}}));
    const auto listed = bridge.receive();
    ASSERT_TRUE(listed);
    std::vector<std::string> names;
    for (const auto& tool : listed->value("/result/tools"_json_pointer, nlohmann::json::array()))
        names.push_back(tool.value("name", ""));
    std::ranges::sort(names);
    EXPECT_EQ(names,
              (std::vector<std::string>{"get_thread", "list_mailboxes", "list_messages", "search_messages"}));

    // The AI Apps settings: the app is listed as connected; the activity log says what was allowed.
    session.key("Ctrl+,", windowIndex(session, "Corvane"));
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "General") >= 0; })) << session.logFile();
    const int settings = windowIndex(session, "General");
    ASSERT_TRUE(session.click(session.itemsNamed("settingsSearch").at(0)));
    session.type("Let AI apps", settings);
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("resultRow_aiApps").empty(); }));
    session.key("Return", settings);
    ASSERT_TRUE(session.waitUntil([&] {
        return texts(session, "aiAppStatus") == std::vector<std::string>{"Connected"};
    })) << session.logFile();
    EXPECT_EQ(texts(session, "aiAppName").size(), 1u);
    const int ai = windowIndex(session, "AI");
    EXPECT_FALSE(session.grab("ai-apps-connected", ai).empty());
    // Further down the section: the activity log.
    ASSERT_TRUE(session.waitUntil([&] {
        if (!session.itemsNamed("aiAppsActivity").empty()) return true;
        session.wheel(session.itemsNamed("aiAppName").at(0), 5);
        return false;
    })) << session.logFile();
    EXPECT_FALSE(session.grab("ai-apps-buttons", ai).empty());
    ASSERT_TRUE(session.click(session.itemsNamed("aiAppsActivity").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "AI Audit Log") >= 0; }))
        << session.logFile();
    const int log = windowIndex(session, "AI Audit Log");
    ASSERT_TRUE(session.waitUntil([&] {
        return itemWithText(session, "Allowed by you: See senders and subjects, Read message text")
            .has_value();
    })) << session.logFile();
    EXPECT_FALSE(session.grab("ai-activity-log", log).empty());

    // The kill switch in the log's footer, confirmed: the AI app is disconnected, access is off,
    // and the log says so.
    const auto killSwitch = [&]() -> std::optional<viewtest::ViewItem> {
        for (const auto& item : session.itemsNamed("aiAppsKillSwitch"))
            if (item.window == log) return item;
        return std::nullopt;
    };
    ASSERT_TRUE(killSwitch());
    ASSERT_TRUE(session.click(killSwitch()));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("aiAppsKillConfirm").empty(); }))
        << session.logFile();
    EXPECT_FALSE(session.grab("ai-kill-switch-confirmation", log).empty());
    ASSERT_TRUE(session.click(session.itemsNamed("aiAppsKillConfirm").at(0)));
    EXPECT_FALSE(
        bridge.receive(std::chrono::seconds(20)));  // the connection ends: the bridge's output closes
    ASSERT_TRUE(session.waitUntil([&] {
        return itemWithText(
                   session,
                   "Kill switch: AI access turned off, 1 connection closed, all apps must be approved again")
            .has_value();
    })) << session.logFile();
    EXPECT_TRUE(session.waitUntil([&] { return session.itemsNamed("aiAppStatus").empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Appearances, MCPPromptPanelView, ::testing::Values("light", "dark"));

// AI apps that ask and quit before the person answers take their panels with them: the one on
// screen closes, the one waiting never shows, nobody is remembered as refused, and the same app
// asking again gets its panel.
TEST(MCPPromptPanelLeaving, APanelClosesWhenTheAIAppThatAskedQuits) {
    auto o = AppDesktop::options(ViewTestSession::Display::xvfb, "mcp-prompt-leaving");
    ViewTestSession session(o);
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true}}.dump();
    std::filesystem::create_directories(session.dataHome() / "Corvane");
    std::ofstream(session.dataHome() / "Corvane" / "mcp-access.json") << nlohmann::json{
        {"isEnabled", true},
        {"enabledWriteTools", nlohmann::json::array()},
        {"disabledReadTools", nlohmann::json::array()},
        {"excludedAccounts", nlohmann::json::array()},
        {"clients", nlohmann::json::array()}}.dump();
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "Corvane") >= 0; })) << session.logFile();
    const auto socket = session.runtimeDirectory() / "corvane" / "mcp.sock";
    ASSERT_TRUE(session.waitUntil([&] { return std::filesystem::exists(socket); })) << session.logFile();

    auto shown = std::make_unique<MCPBridge>(CORVANE_MCP_BRIDGE, session.runtimeDirectory());
    ASSERT_TRUE(shown->introduce("Quitter"));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("promptTitle").empty(); })) << session.logFile();
    auto waiting = std::make_unique<MCPBridge>(CORVANE_MCP_BRIDGE, session.runtimeDirectory());
    ASSERT_TRUE(waiting->introduce("Quitter"));
    shown.reset();
    waiting.reset();
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("promptTitle").empty(); })) << session.logFile();

    MCPBridge again(CORVANE_MCP_BRIDGE, session.runtimeDirectory());
    ASSERT_TRUE(again.introduce("Quitter"));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("promptTitle").empty(); })) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] {
        const auto cancel = session.itemsNamed("promptCancel");
        if (cancel.empty()) return true;
        session.click(cancel[0]);
        return session.itemsNamed("promptCancel").empty();
    })) << session.logFile();
    const auto refused = again.receive();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->value("/error/message"_json_pointer, ""),
              "This app isn't allowed to use Corvane. It can be allowed in Corvane ▸ Settings ▸ AI.");
}

}  // namespace
}  // namespace corvane
