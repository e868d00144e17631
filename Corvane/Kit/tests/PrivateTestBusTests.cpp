// A test program whose tests used Qt's bus and then a private one ends with nothing of it left
// running: GLib's watcher, forked from the program, goes as soon as the program has gone.
#include "Kit/tests/PrivateTestBus.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <QDBusConnection>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "Kit/tests/QtTestApp.h"
#include "Kit/tests/ThisProgram.h"

namespace corvane {
namespace {

constexpr const char* kQtBusFirstSwitch = "CORVANE_PRIVATE_TEST_BUS_CHILD";

// Run only inside the program the test below starts: Qt's bus machinery first (a connection that
// fails is enough to start it), then a private bus, whose watcher is forked from a process with it.
TEST(PrivateTestBusChild, QtsBusThenAPrivateOne) {
    if (std::getenv(kQtBusFirstSwitch) == nullptr)
        GTEST_SKIP() << "run by PrivateTestBus.NothingOfTheProgram";
    test::qtApp();
    EXPECT_FALSE(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none").isConnected());
    const test::PrivateTestBus bus;
    EXPECT_FALSE(bus.address().empty());
}

// This process's children, zombies included.
std::set<pid_t> childrenOfThisProcess() {
    std::set<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...: the name may hold spaces and parentheses, so read after the last ")".
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == ::getpid())
            children.insert(std::stoi(entry.path().filename()));
    }
    return children;
}

TEST(PrivateTestBus, NothingOfTheProgramOutlivesItAfterItsTestsUsedQtsBusAndAPrivateOne) {
    // What the program leaves behind comes to this process once the program has ended, beside what
    // earlier tests here started themselves.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::set<pid_t> earlier = childrenOfThisProcess();
    const auto left = [&] {
        std::set<pid_t> out;
        for (const pid_t child : childrenOfThisProcess())
            if (!earlier.contains(child) && ::waitpid(child, nullptr, WNOHANG) == 0) out.insert(child);
        return out;
    };
    const auto status = test::runThisProgram("PrivateTestBusChild.QtsBusThenAPrivateOne", kQtBusFirstSwitch,
                                             std::chrono::seconds(60));
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    // The watcher ends the private bus and then itself; a guard against waiting for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!left().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto running = left();
    EXPECT_TRUE(running.empty()) << "the program left " << running.size() << " process(es) running";
    // Ended here, to leave nothing running after this test either.
    for (const pid_t child : running) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

}  // namespace
}  // namespace corvane
