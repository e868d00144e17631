// Notices against the fixture's notice recorder on its private session bus.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "Platform/DBusNotificationCenter.h"
#include "Support/Uuid.h"
#include "desktop/DesktopEnv.h"

using namespace corvane;
using nlohmann::json;

namespace {

struct DBusNotices : testing::Test {
    fixtures::DesktopEnv env = fixtures::DesktopEnv::load();
    std::string tag = Uuid::random().string();  // parallel tests share the recorder
    void SetUp() override { env.useBus(); }

    NotificationRequest request(std::string identifier, std::string title) const {
        NotificationRequest r;
        r.identifier = tag + identifier;
        r.title = tag + " " + title;
        return r;
    }

    // The recorder's Notify calls for this test's notices, waiting (up to a bound) until there
    // are `count` of them.
    std::vector<json> notifies(std::size_t count) const {
        std::vector<json> found;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            found.clear();
            for (const auto& line : env.noticeLines()) {
                auto entry = json::parse(line);
                if (entry["method"] == "Notify" && entry["summary"].get<std::string>().starts_with(tag)) {
                    found.push_back(std::move(entry));
                }
            }
            if (found.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return found;
    }

    bool closed(std::uint32_t id) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            for (const auto& line : env.noticeLines()) {
                const auto entry = json::parse(line);
                if (entry["method"] == "CloseNotification" && entry["id"] == id) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // As a click on the notice would.
    void click(std::uint32_t id) const {
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        ASSERT_TRUE(bus) << error->message;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "app.tandrel.corvane.NoticeRecorder", "InvokeAction", g_variant_new("(us)", id, "default"), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        ASSERT_TRUE(reply) << error->message;
        g_variant_unref(reply);
        g_object_unref(bus);
    }
};

}  // namespace

TEST_F(DBusNotices, PostsTitleBodyActionsAndSound) {
    struct Case {
        std::string subtitle, body;
        std::optional<std::string> sound;
        std::string shownBody;
        json hints;
    } cases[] = {
        {"Ann", "Lunch?", "default", "Ann\nLunch?", {{"sound-name", "message-new-email"}}},
        {"", "Only body", std::nullopt, "Only body", {{"suppress-sound", true}}},
        {"Only subtitle", "", "bell", "Only subtitle", {{"sound-name", "bell"}}},
        // The server reads markup: our text must come through as text.
        {"<b>Bob</b> & co", "1 < 2", std::nullopt, "&lt;b&gt;Bob&lt;/b&gt; &amp; co\n1 &lt; 2",
         {{"suppress-sound", true}}},
    };
    DBusNotificationCenter center;
    center.requestAuthorization();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto r = request(std::to_string(i), std::to_string(i));
        r.subtitle = cases[i].subtitle;
        r.body = cases[i].body;
        r.sound = cases[i].sound;
        center.add(r);
    }
    const auto posted = notifies(std::size(cases));
    ASSERT_EQ(posted.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(posted[i]["summary"], tag + " " + std::to_string(i));
        EXPECT_EQ(posted[i]["body"], cases[i].shownBody);
        EXPECT_EQ(posted[i]["hints"], cases[i].hints);
        EXPECT_EQ(posted[i]["actions"], (json{"default", "Open"}));
        EXPECT_EQ(posted[i]["app_name"], "Corvane");
        EXPECT_EQ(posted[i]["replaces_id"], 0);
    }
}

TEST_F(DBusNotices, SameIdentifierReplacesAndRemovalCloses) {
    DBusNotificationCenter center;
    center.add(request("a", "first"));
    center.add(request("b", "other"));
    center.add(request("a", "second"));
    auto posted = notifies(3);
    ASSERT_EQ(posted.size(), 3u);
    const std::uint32_t first = posted[0]["id"];
    EXPECT_EQ(posted[1]["replaces_id"], 0);
    EXPECT_EQ(posted[2]["replaces_id"], first);
    EXPECT_EQ(posted[2]["summary"], tag + " second");

    center.removeDelivered({tag + "a", tag + "unknown"});
    EXPECT_TRUE(closed(first));
    // Withdrawn: the next notice of that identifier is a new one.
    center.add(request("a", "third"));
    posted = notifies(4);
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[3]["replaces_id"], 0);
}

TEST_F(DBusNotices, ClickActivatesWithTheNoticesLink) {
    DBusNotificationCenter center;
    std::promise<std::optional<std::string>> first, second;
    int calls = 0;
    center.setActivationHandler([&](const std::optional<std::string>& link) {
        (++calls == 1 ? first : second).set_value(link);
    });
    auto linked = request("linked", "linked");
    linked.link = "corvane://message/" + tag;
    center.add(linked);
    center.add(request("plain", "plain"));
    const auto posted = notifies(2);
    ASSERT_EQ(posted.size(), 2u);

    click(12345678);  // not ours: ignored
    click(posted[0]["id"]);
    auto firstLink = first.get_future();
    ASSERT_EQ(firstLink.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(firstLink.get(), linked.link);
    click(posted[1]["id"]);
    auto secondLink = second.get_future();
    ASSERT_EQ(secondLink.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(secondLink.get(), std::nullopt);
    EXPECT_EQ(calls, 2);
}
