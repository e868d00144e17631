// What the launch does for the files the app keeps, seen from outside the running app.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "../AppDesktop.h"
#include "../server/AppMappings.h"
#include "Support/Uuid.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::AppDesktop;
using viewtest::ViewTestSession;

// The welcome window seen, and one account whose servers don't answer; its id.
std::string writeOneAccount(const ViewTestSession& session) {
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
    return account;
}

TEST(LaunchHousekeeping, TheMailCacheIsNarrowedToOwnerOnlyAndTaggedAsACache) {
    ViewTestSession session(AppDesktop::options(ViewTestSession::Display::offscreen, "launch-housekeeping"));
    const auto account = writeOneAccount(session);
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

// Each file and folder below the folder, with a file's contents.
std::map<std::string, std::string> entriesBelow(const std::filesystem::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        entries[std::filesystem::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "";
    }
    return entries;
}

// A link planted in place of one of the app's folders, in its data, config or runtime folder,
// leads none of a run's writes to where it points: not the widget snapshot, the outbox's locks,
// the cache's tag and store, the settings, nor the notices kept for the login session. What the
// folder held is read through the link as before.
TEST(LaunchHousekeeping, ARunWritesNothingThroughALinkInPlaceOfItsFolders) {
    ViewTestSession session(AppDesktop::options(ViewTestSession::Display::offscreen, "launch-planted-links"));
    (void)writeOneAccount(session);
    const auto data = session.dataHome() / "Corvane";
    const std::vector<std::filesystem::path> planted{data / "Shared", data / "Outbox", data / "Cache",
                                                     session.configHome() / "Corvane",
                                                     session.runtimeDirectory() / "corvane",
                                                     session.runtimeDirectory() / "app.tandrel.corvane"};
    std::vector<std::filesystem::path> decoys;
    std::vector<std::map<std::string, std::string>> before;
    for (const auto& folder : planted) {
        decoys.push_back(session.home() / "decoys" / std::to_string(decoys.size()));
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(decoys.back().parent_path());
        std::filesystem::rename(folder, decoys.back());
        std::filesystem::create_directory_symlink(decoys.back(), folder);
        before.push_back(entriesBelow(decoys.back()));
    }

    // The whole run: the start, the account in the sidebar (the store has loaded, the widgets'
    // snapshot is made), and the quit.
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Work").empty(); })) << session.logFile();
    const AppDesktop desktop(session);
    (void)session.request({{"cmd", "quit"}});
    ASSERT_TRUE(session.waitUntil([&] { return desktop.exitStatus().has_value(); })) << session.logFile();
    EXPECT_EQ(desktop.exitStatus(), 0);
    for (std::size_t i = 0; i < planted.size(); ++i) EXPECT_EQ(entriesBelow(decoys[i]), before[i]) << planted[i];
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

// Windows drawn in software paint the soft shadows on the CPU: the start maps neither the graphical
// effects module nor the shader compiler it links, with the main window's deferred views built too.
TEST(LaunchHousekeeping, WindowsDrawnInSoftwareMapNoGraphicalEffects) {
    ViewTestSession session(AppDesktop::options(ViewTestSession::Display::offscreen, "launch-software-effects"));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] {
        return !session.itemsNamed("forwardButton").empty() && !session.itemsNamed("emptyReaderView").empty();
    })) << session.logFile();
    const auto mapped = testing::appMappings(session);
    ASSERT_TRUE(mapped.contains("libQt6Quick.so"));
    EXPECT_FALSE(mapped.contains("GraphicalEffects"));
    EXPECT_FALSE(mapped.contains("libQt6ShaderTools"));
}

}  // namespace
}  // namespace corvane
