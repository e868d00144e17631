// Notices against the fixture's notice recorder on its private session bus.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "Platform/DBusNotificationCenter.h"
#include "Platform/Logger.h"
#include "Platform/PrivateBusConnection.h"
#include "Support/Uuid.h"
#include "desktop/DesktopEnv.h"

using namespace corvane;
using nlohmann::json;

namespace {

// Waits (up to a bound) until `done` holds; false when it never did.
bool eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The late bus has one notifications name: tests that use it (each its own process under ctest)
// take turns, since each wants the name free at first and then its own recorder holding it.
class LateBusTurn {
public:
    explicit LateBusTurn(const fixtures::DesktopEnv& env)
        : fd_(::open((env.root() + "/late-bus.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_GE(fd_, 0);
        if (fd_ >= 0) {
            EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
        }
    }
    ~LateBusTurn() {
        if (fd_ >= 0) ::close(fd_);
    }
    LateBusTurn(const LateBusTurn&) = delete;
    LateBusTurn& operator=(const LateBusTurn&) = delete;

private:
    int fd_;
};

// A notice recorder of the test's own on the fixture's late bus, ended when it goes away.
class LateNoticeServer {
public:
    LateNoticeServer(const fixtures::DesktopEnv& env, std::string log, bool bodyMarkup, bool inlineReply = false)
        : bus_(env.lateBusAddress()), log_(std::move(log)) {
        std::vector<std::string> args{env.noticeRecorder(), bus_, log_};
        if (!bodyMarkup) args.push_back("--without-body-markup");
        if (inlineReply) args.push_back("--with-inline-reply");
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        EXPECT_EQ(::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        EXPECT_TRUE(eventually([this] { return nameHasOwner(); })) << "the recorder did not come up";
    }
    ~LateNoticeServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        EXPECT_TRUE(eventually([this] { return !nameHasOwner(); })) << "the recorder's name stayed";
    }
    LateNoticeServer(const LateNoticeServer&) = delete;
    LateNoticeServer& operator=(const LateNoticeServer&) = delete;

    // The Notify calls it saw, once there is one.
    std::vector<json> notifies() const {
        std::vector<json> found;
        eventually([&] {
            found.clear();
            std::ifstream in(log_);
            for (std::string line; std::getline(in, line);) {
                if (line.empty()) continue;
                auto entry = json::parse(line);
                if (entry["method"] == "Notify") found.push_back(std::move(entry));
            }
            return !found.empty();
        });
        return found;
    }

    // As a reply typed into the notice's field would.
    void reply(std::uint32_t id, const std::string& text) const {
        auto opened = openPrivateBusConnection(G_BUS_TYPE_SESSION, bus_);
        ASSERT_TRUE(opened) << opened.error();
        GError* error = nullptr;
        GVariant* answer = g_dbus_connection_call_sync(
            *opened, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "app.tandrel.corvane.NoticeRecorder", "Reply", g_variant_new("(us)", id, text.c_str()), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        EXPECT_TRUE(answer) << (error ? error->message : "");
        if (answer) g_variant_unref(answer);
        if (error) g_error_free(error);
        g_dbus_connection_close_sync(*opened, nullptr, nullptr);
        g_object_unref(*opened);
    }
    // A NotificationReplied sent by someone other than the server, naming the service's path.
    void forgeReply(std::uint32_t id, const std::string& text) const {
        auto opened = openPrivateBusConnection(G_BUS_TYPE_SESSION, bus_);
        ASSERT_TRUE(opened) << opened.error();
        g_dbus_connection_emit_signal(*opened, nullptr, "/org/freedesktop/Notifications",
                                      "org.freedesktop.Notifications", "NotificationReplied",
                                      g_variant_new("(us)", id, text.c_str()), nullptr);
        g_dbus_connection_flush_sync(*opened, nullptr, nullptr);
        g_dbus_connection_close_sync(*opened, nullptr, nullptr);
        g_object_unref(*opened);
    }

    // Whether org.freedesktop.Notifications has an owner on the late bus.
    bool nameHasOwner() const {
        auto opened = openPrivateBusConnection(G_BUS_TYPE_SESSION, bus_);
        if (!opened) {
            ADD_FAILURE() << opened.error();
            return false;
        }
        GDBusConnection* bus = *opened;
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", "org.freedesktop.Notifications"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
            5000, nullptr, &error);
        gboolean owned = FALSE;
        if (reply) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        } else {
            g_error_free(error);
        }
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
        return owned;
    }

private:
    std::string bus_;
    std::string log_;
    pid_t pid_ = -1;
};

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
    void click(std::uint32_t id) const { press(id, "default"); }
    // As a press of the notice's button would.
    void press(std::uint32_t id, const char* key) const {
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        ASSERT_TRUE(bus) << error->message;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "app.tandrel.corvane.NoticeRecorder", "InvokeAction", g_variant_new("(us)", id, key), nullptr,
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
        // The desktop lists the app in its per-app notice settings by this entry.
        auto hints = cases[i].hints;
        hints["desktop-entry"] = "app.tandrel.corvane";
        EXPECT_EQ(posted[i]["hints"], hints);
        EXPECT_EQ(posted[i]["actions"], (json{"default", "Open"}));
        EXPECT_EQ(posted[i]["app_name"], "Corvane");
        EXPECT_EQ(posted[i]["replaces_id"], 0);
    }
}

// The app quit and started again while its notice stayed on screen: the button still reaches the
// new run, which knows the notice from the state file; a run without it ignores the press.
TEST_F(DBusNotices, AButtonOnANoticeOfAnEarlierRunStillActs) {
    const auto state = std::filesystem::temp_directory_path() / ("corvane-notices-" + tag) / "shown";
    std::uint32_t id = 0;
    {
        DBusNotificationCenter earlier("Corvane", state);
        auto r = request("kept", "kept");
        r.actions = {{"ARCHIVE", "Archive"}};
        earlier.add(r);
        const auto posted = notifies(1);
        ASSERT_EQ(posted.size(), 1u);
        id = posted[0]["id"];
    }
    ASSERT_TRUE(std::filesystem::exists(state));
    EXPECT_EQ(std::filesystem::status(state).permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));

    DBusNotificationCenter forgetful;
    DBusNotificationCenter later("Corvane", state);
    std::promise<std::pair<std::string, std::string>> pressed;
    std::atomic<int> ignoredCalls = 0;
    forgetful.setActionHandler([&](const std::string&, const std::string&) { ++ignoredCalls; });
    std::atomic<bool> answered = false;
    later.setActionHandler([&](const std::string& identifier, const std::string& key) {
        if (!answered.exchange(true)) pressed.set_value({identifier, key});
    });
    // The new run listens once its connection is up: the press is repeated until it is heard.
    auto answer = pressed.get_future();
    for (int tries = 0; tries < 200 && answer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready; ++tries)
        press(id, "ARCHIVE");
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_EQ(answer.get(), (std::pair<std::string, std::string>{tag + "kept", "ARCHIVE"}));
    EXPECT_EQ(ignoredCalls, 0);
    std::filesystem::remove_all(state.parent_path());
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

// No server is on the bus at the first notice, so nobody could say whether bodies are read as
// markup; a server that appears later then gets them escaped when it reads markup and as they
// are when it does not. A center keeps one connection, so each case has its own.
TEST_F(DBusNotices, AServerThatAppearsLaterGetsBodiesAsItReadsThem) {
    const LateBusTurn turn(env);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", env.lateBusAddress().c_str(), 1);
    const struct {
        bool bodyMarkup;
        std::string shownBody;
    } cases[] = {
        {true, "&lt;b&gt;Bob&lt;/b&gt; &amp; co\n1 &lt; 2"},
        {false, "<b>Bob</b> & co\n1 < 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bodyMarkup);
        Logger::Capture logged;
        DBusNotificationCenter center;
        center.add(request("early", "early"));
        ASSERT_TRUE(eventually([&] { return logged.contains("posting a notice failed"); }));

        const LateNoticeServer server(env, env.root() + "/late-" + tag + (c.bodyMarkup ? "-markup" : "-plain"),
                                      c.bodyMarkup);
        auto later = request("later", "later");
        later.subtitle = "<b>Bob</b> & co";
        later.body = "1 < 2";
        center.add(later);
        const auto posted = server.notifies();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0]["summary"], tag + " later");
        EXPECT_EQ(posted[0]["body"], c.shownBody);
    }
}

// Where the server has a reply field, the reply action becomes that field and a typed reply
// reaches the handler, but only from the server and only for a notice of ours; elsewhere the
// action stays a button.
TEST_F(DBusNotices, AReplyFieldTakesTypedRepliesOnlyFromTheServer) {
    const LateBusTurn turn(env);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", env.lateBusAddress().c_str(), 1);
    for (const bool field : {true, false}) {
        SCOPED_TRACE(field);
        const LateNoticeServer server(env, env.root() + "/reply-" + tag + (field ? "-field" : "-button"), true, field);
        DBusNotificationCenter center;
        std::mutex lock;
        std::vector<std::string> replies;
        center.setReplyHandler([&](const std::string& identifier, const std::string& key, const std::string& text) {
            std::lock_guard hold(lock);
            replies.push_back(identifier + " " + key + " " + text);
        });
        auto notice = request("reply", "reply");
        notice.actions = {{"ARCHIVE", "Archive"}, {"REPLY", "Reply"}};
        notice.replyAction = "REPLY";
        center.add(notice);
        const auto posted = server.notifies();
        ASSERT_EQ(posted.size(), 1u);
        const auto expected = field ? json::array({"default", "Open", "ARCHIVE", "Archive", "inline-reply", "Reply"})
                                    : json::array({"default", "Open", "ARCHIVE", "Archive", "REPLY", "Reply"});
        EXPECT_EQ(posted[0]["actions"], expected);
        const std::uint32_t id = posted[0]["id"];

        server.forgeReply(id, "forged");
        server.reply(id + 1000, "not ours");
        server.reply(id, "On my way");
        if (field) {
            ASSERT_TRUE(eventually([&] {
                std::lock_guard hold(lock);
                return !replies.empty();
            }));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        std::lock_guard hold(lock);
        if (field) {
            EXPECT_EQ(replies, (std::vector<std::string>{notice.identifier + " REPLY On my way"}));
        } else {
            EXPECT_TRUE(replies.empty()) << "no field was offered";
        }
    }
}
