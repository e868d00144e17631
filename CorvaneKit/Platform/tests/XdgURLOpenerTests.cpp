/*
 * Starts real child processes through the opener and checks what reaches them, what is refused,
 * and that ended children are reaped. CORVANE_URL_OPENER selects the program, so a small script
 * can record its arguments in place of the desktop's opener. The child runs on its own after open
 * returns, so the tests poll with eventually for its output and its end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Platform/XdgURLOpener.h"
#include "Support/tests/ScratchFolder.h"

using namespace corvane;
using corvane::testing::ScopedEnv;
using corvane::testing::ScratchFolder;
using corvane::testing::readText;
using corvane::testing::writeText;

namespace {

// Our children that have ended but were not reaped.
int zombieChildren() {
    int zombies = 0;
    // Linux lists children under the thread that started them, so every thread of this process is
    // searched.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        int pid = 0;
        while (children >> pid) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            std::getline(stat, line);
            // The program name stands in brackets and may itself contain spaces or brackets, so
            // the last ')' is the reliable mark. The state letter is two places on: in "42 (sh) Z
            // 1" the bracket is at 6 and 'Z' at 8. A child that vanished in the meantime gives an
            // empty line and is not counted.
            const auto close = line.rfind(')');
            if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') ++zombies;
        }
    }
    return zombies;
}

template <class Predicate>
bool eventually(Predicate predicate) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        if (predicate()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last try, in case the condition became true during the final sleep.
    return predicate();
}

}  // namespace

TEST(XdgURLOpener, HandsTheURLOverAsOneArgumentWithoutAShell) {
    ScratchFolder scratch;
    const auto script = scratch / "opener";
    const auto out = scratch / "arguments";
    // Writes the argument count and the first argument to a temporary name and then renames it, so
    // once the file exists its content is complete.
    writeText(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() + ".tmp'\nmv '" + out.string() +
                          ".tmp' '" + out.string() + "'\n");
    ::chmod(script.c_str(), 0700);
    const ScopedEnv opener("CORVANE_URL_OPENER", script.string());
    EXPECT_EQ(XdgURLOpener::program(), script.string());

    // A shell would run the touch command and create "ran"; passed directly, the text arrives
    // unchanged as one argument.
    const std::string url = "corvane://message?id=1&x=$(touch " + (scratch / "ran").string() + ")';`id` *";
    XdgURLOpener urls;
    ASSERT_TRUE(urls.open(url));
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(out); }));
    EXPECT_EQ(readText(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(scratch / "ran"));
    EXPECT_TRUE(eventually([] { return zombieChildren() == 0; }));
}

TEST(XdgURLOpener, RefusesWhatCannotBeHandedOver) {
    ScratchFolder scratch;
    XdgURLOpener urls;
    {
        const ScopedEnv opener("CORVANE_URL_OPENER", (scratch / "missing").string());
        // A program that cannot be started is reported by open itself, not only later by the
        // child.
        EXPECT_FALSE(urls.open("corvane://x"));
    }
    const ScopedEnv opener("CORVANE_URL_OPENER", "/bin/true");
    EXPECT_FALSE(urls.open(""));
    EXPECT_FALSE(urls.open("--help"));  // would be read as an option
    EXPECT_TRUE(urls.open("mailto:a@b.c"));
    EXPECT_TRUE(eventually([] { return zombieChildren() == 0; }));
    const ScopedEnv unset("CORVANE_URL_OPENER", std::nullopt);
    EXPECT_EQ(XdgURLOpener::program(), "xdg-open");
}
