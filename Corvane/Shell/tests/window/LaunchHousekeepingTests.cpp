// What the launch does for the files the app keeps, seen from outside the running app.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../AppDesktop.h"
#include "Support/Uuid.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::AppDesktop;
using viewtest::ViewTestSession;

TEST(LaunchHousekeeping, TheMailCacheIsNarrowedToOwnerOnlyAndTaggedAsACache) {
    ViewTestSession session(AppDesktop::options(ViewTestSession::Display::offscreen, "launch-housekeeping"));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << nlohmann::json{{"corvane.onboardingShown", true}}.dump();
    const auto server = [](const char* host) { return nlohmann::json{{"host", host}, {"port", 993}, {"security", "tls"}}; };
    const auto account = Uuid::random().string();
    std::filesystem::create_directories(session.dataHome() / "Corvane");
    std::ofstream(session.dataHome() / "Corvane" / "accounts.json")
        << nlohmann::json::array({{{"id", account}, {"email", "ana@example.test"}, {"name", "Work"},
                                   {"username", "ana@example.test"}, {"imap", server("imap.example.test")},
                                   {"smtp", server("smtp.example.test")}, {"smtpSavesSentCopy", false}, {"colorIndex", 1}}})
               .dump();
    // A file an earlier run left readable by others.
    const auto cache = session.dataHome() / "Corvane" / "Cache";
    std::filesystem::create_directories(cache / account);
    const auto left = cache / account / "mailboxes.json";
    std::ofstream(left) << "[]";
    std::filesystem::permissions(left, std::filesystem::perms(0644));

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    EXPECT_TRUE(session.waitUntil([&] { return std::filesystem::exists(cache / "CACHEDIR.TAG"); })) << session.logFile();
    EXPECT_TRUE(session.waitUntil([&] {
        return (std::filesystem::status(left).permissions() & std::filesystem::perms::all) == std::filesystem::perms(0600);
    }));
}

// The views are compiled into the program: a first start, its cache folder empty, compiles none of
// them as it loads them, so it leaves none compiled in the cache folder (it compiled about a hundred
// before the main window's first frame).
TEST(LaunchHousekeeping, AFirstStartCompilesNoViewsIntoTheCacheFolder) {
    ViewTestSession session(AppDesktop::options(ViewTestSession::Display::offscreen, "launch-compiled-views"));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    // The welcome window over the main one, whose reader column is built after its first frame.
    ASSERT_TRUE(session.waitUntil([&] {
        return !session.itemsNamed("forwardButton").empty() && !session.itemsNamed("emptyReaderView").empty();
    })) << session.logFile();
    int compiled = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(session.home() / "cache"))
        compiled += entry.path().extension() == ".qmlc";
    EXPECT_EQ(compiled, 0) << "views compiled at run time";
}

}  // namespace
}  // namespace corvane
