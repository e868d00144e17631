// The desktop layers each start on a thread of their own and meet GLib's D-Bus types there for the
// first time, all at once. GLib registers a type with an interface under a lock that another
// thread's class set-up may hold while it waits for that type: the first use must not hang. Each
// round is a fresh process (GLib registers a type once per process): this test binary again, on
// the child test below.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <barrier>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Platform/PrivateBusConnection.h"
#include "Platform/SecretService.h"
#include "desktop/DesktopEnv.h"

using namespace corvane;

namespace {

constexpr const char* kChildVariable = "CORVANE_GIO_FIRST_USE_CHILD";

// Ends the child when it ran: 0 once every layer has been through its first use.
TEST(GioFirstUseChild, BusConnectionsAndTheKeyringStartTogether) {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs as the child of the test below";
    fixtures::DesktopEnv::load().useBus();
    std::barrier start(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&] {
            start.arrive_and_wait();
            if (auto connection = openPrivateBusConnection(G_BUS_TYPE_SESSION)) g_object_unref(*connection);
        });
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&] {
            start.arrive_and_wait();
            SecretService keyring;
            (void)keyring.search({{"corvane-first-use", "none"}}, nullptr, false);
        });
    for (auto& thread : threads) thread.join();
    std::_Exit(0);
}

TEST(GioFirstUse, LayersStartingTogetherNeverHang) {
    for (int round = 0; round < 100; ++round) {
        std::vector<std::string> arguments{
            "/proc/self/exe", "--gtest_filter=GioFirstUseChild.BusConnectionsAndTheKeyringStartTogether"};
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::setenv(kChildVariable, "1", 1);
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ), 0);
        ::unsetenv(kChildVariable);
        int status = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= until) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                FAIL() << "round " << round << ": the first use of the bus and the keyring hung";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "round " << round << ": status " << status;
    }
}

}  // namespace
