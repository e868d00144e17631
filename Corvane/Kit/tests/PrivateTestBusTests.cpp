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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Kit/tests/QtTestApp.h"
#include "Kit/tests/ThisProgram.h"

namespace corvane {
namespace {

constexpr const char* kQtBusFirstSwitch = "CORVANE_PRIVATE_TEST_BUS_CHILD";

// Run only inside the program the test below starts: Qt's bus machinery first (a connection that
// fails is enough to start it), then a private bus, whose watcher is forked from a process with it.
TEST(PrivateTestBusChild, QtsBusThenAPrivateOne) {
    if (std::getenv(kQtBusFirstSwitch) == nullptr) GTEST_SKIP() << "run by PrivateTestBus.NothingOfTheProgram";
    test::qtApp();
    EXPECT_FALSE(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none").isConnected());
    const test::PrivateTestBus bus;
    EXPECT_FALSE(bus.address().empty());
}

std::vector<pid_t> childrenOfThisProcess() {
    std::vector<pid_t> children;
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
        if (rest >> state >> parent && parent == ::getpid()) children.push_back(std::stoi(entry.path().filename()));
    }
    return children;
}

TEST(PrivateTestBus, NothingOfTheProgramOutlivesItAfterItsTestsUsedQtsBusAndAPrivateOne) {
    // What the program leaves behind comes to this process once the program has ended.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto status =
        test::runThisProgram("PrivateTestBusChild.QtsBusThenAPrivateOne", kQtBusFirstSwitch, std::chrono::seconds(60));
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    // The watcher ends the private bus and then itself; a guard against waiting for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pid_t left = 0;
    while ((left = ::waitpid(-1, nullptr, WNOHANG)) >= 0 && std::chrono::steady_clock::now() < deadline)
        if (left == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (left == -1) return;
    const auto children = childrenOfThisProcess();
    ADD_FAILURE() << "the program left " << children.size() << " process(es) running";
    // Ended here, to leave nothing running after this test either.
    for (const pid_t child : children) ::kill(child, SIGKILL);
    while (::waitpid(-1, nullptr, 0) > 0) {
    }
}

}  // namespace
}  // namespace corvane
