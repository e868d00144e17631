// Settings › Storage in the real app: an account's cache measured, a smaller limit chosen from the
// picker evicting the least recently used bodies down to 90 % of it, and a confirmed clear
// removing the rest.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../AppDesktop.h"
#include "Support/Uuid.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::AppDesktop;
using testing::texts;
using testing::windowIndex;
using viewtest::ViewTestSession;

// The 64-bit type keeps products such as 100 * kMiB in 64-bit arithmetic before they are passed on
// as file sizes.
constexpr std::int64_t kMiB = std::int64_t{1} << 20;

class StorageSettings : public ::testing::TestWithParam<std::string> {};

TEST_P(StorageSettings, ASmallerLimitEvictsTheOldestBodiesAndAConfirmedClearTakesTheRest) {
    // The parameter goes into the session name as well as the appearance setting, so the light and
    // dark runs have different names.
    ViewTestSession session(AppDesktop::options(ViewTestSession::Display::offscreen, "storage-" + GetParam()));
    fs::create_directories(session.configHome() / "Corvane");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the session starts.
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", GetParam()}}.dump();
    const auto server = [](const char* host) { return nlohmann::json{{"host", host}, {"port", 993}, {"security", "tls"}}; };
    // The same id goes into accounts.json and the cache path below; the two must match for the
    // bodies to count as this account's.
    const auto account = Uuid::random().string();
    fs::create_directories(session.dataHome() / "Corvane");
    std::ofstream(session.dataHome() / "Corvane" / "accounts.json")
        << nlohmann::json::array({{{"id", account}, {"email", "ana@example.test"}, {"name", "Work"},
                                   {"username", "ana@example.test"}, {"imap", server("imap.example.test")},
                                   {"smtp", server("smtp.example.test")}, {"smtpSavesSentCopy", false}, {"colorIndex", 1}}})
               .dump();
    // Six bodies of 100 MiB, uid 1 stored first (allocated, not written).
    const fs::path inbox = session.dataHome() / "Corvane" / "Cache" / account / "bodies" / "INBOX";
    fs::create_directories(inbox);
    const auto body = [&](int uid) { return inbox / ("7-" + std::to_string(uid) + ".eml"); };
    for (int uid = 1; uid <= 6; ++uid) {
        const int fd = ::open(body(uid).c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // posix_fallocate returns the error number itself instead of setting errno, hence the
        // comparison with 0. It reserves real disk space, so each run needs about 600 MiB free.
        ASSERT_EQ(::posix_fallocate(fd, 0, 100 * kMiB), 0);
        ::close(fd);
        // Ages run from 9 hours for uid 1 to 4 hours for uid 6, which fixes the eviction order.
        // The time is set last because allocating the file would update it.
        fs::last_write_time(body(uid), fs::file_time_type::clock::now() - std::chrono::hours(10 - uid));
    }

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return testing::mainWindowIndex(session) >= 0; })) << session.logFile();
    session.key("Ctrl+,", testing::mainWindowIndex(session));
    int settings = -1;
    // The predicate also stores the index it finds. It is looked up again as "Storage" below,
    // since the window's title follows the selected pane.
    ASSERT_TRUE(session.waitUntil([&] { return (settings = windowIndex(session, "General")) >= 0; }));
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_storage").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return (settings = windowIndex(session, "Storage")) >= 0; }));
    // The size shown is bodies and index together; the index is a few kilobytes here.
    const auto sizeShown = [&] {
        const auto shown = texts(session, "storageSize");
        // Anything but exactly one match gives an empty string, which fails the prefix and suffix
        // checks and so keeps the waits polling.
        return shown.size() == 1 ? shown[0] : std::string();
    };
    // Measured: 600 MiB of bodies, in decimal units, and the footer's total.
    ASSERT_TRUE(session.waitUntil([&] { return sizeShown().starts_with("629."); })) << sizeShown();
    EXPECT_EQ(texts(session, "storageTotal"), std::vector<std::string>{"Total " + sizeShown()});
    EXPECT_FALSE(session.grab("measured", settings).empty());

    // 512 MB, two up from the 2 GB default: 1 and 2 go (600 down to 400 MiB, under 460.8).
    ASSERT_TRUE(session.click(session.itemsNamed("storageLimitPicker").at(0)));
    session.key("Up", settings);
    session.key("Up", settings);
    session.key("Return", settings);
    // Removing uid 1 alone would leave 500 MiB, still above the 460.8 MiB target, so uid 2 has to
    // go as well.
    ASSERT_TRUE(session.waitUntil([&] { return !fs::exists(body(1)) && !fs::exists(body(2)); }));
    for (int uid = 3; uid <= 6; ++uid) EXPECT_TRUE(fs::exists(body(uid))) << uid;
    // The four remaining bodies are 419,430,400 bytes.
    ASSERT_TRUE(session.waitUntil([&] { return sizeShown().starts_with("419."); })) << sizeShown();
    std::ifstream stored(session.configHome() / "Corvane" / "Defaults.json");
    // A missing key reads as -1 and fails the comparison; the expected value is 512 * 1,048,576.
    EXPECT_EQ(nlohmann::json::parse(stored, nullptr, false).value("cacheLimitBytes", std::int64_t{-1}), 536870912);

    ASSERT_TRUE(session.click(session.itemsNamed("clearCachedBodies").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("confirmClearCachedBodies").empty(); }));
    EXPECT_FALSE(session.grab("confirm", settings).empty());
    ASSERT_TRUE(session.click(session.itemsNamed("confirmClearCachedBodies").at(0)));
    ASSERT_TRUE(session.waitUntil([&] {
        for (int uid = 3; uid <= 6; ++uid)
            if (fs::exists(body(uid))) return false;
        return true;
    }));
    // With the bodies gone only the index is left, so the unit drops to KB.
    ASSERT_TRUE(session.waitUntil([&] { return sizeShown().ends_with(" KB"); })) << sizeShown();
}

INSTANTIATE_TEST_SUITE_P(Appearances, StorageSettings, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace corvane
