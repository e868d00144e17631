// The shared token endpoint ends with its test binary, also when a helper the binary forked without
// exec still holds the endpoint's standard input: GLib's private test bus forks such a watcher,
// which stays until the binary is gone, so waiting for that input to close would never end.
#include <gtest/gtest.h>

#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "https/TokenEndpointServer.h"

extern char** environ;

namespace corvane {
namespace {

constexpr const char* kExitChildSwitch = "CORVANE_TOKEN_ENDPOINT_EXIT_CHILD";

// Run only inside the binary the test below starts: the endpoint first, then a private bus, whose
// watcher inherits the endpoint's pipe.
TEST(TokenEndpointServerExitChild, EndpointThenPrivateBus) {
    if (std::getenv(kExitChildSwitch) == nullptr) GTEST_SKIP() << "run by TokenEndpointServer.ItsBinaryExits";
    ASSERT_GT(testing::TokenEndpointServer::shared().port(), 0);
    GTestDBus* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus);
    g_test_dbus_down(bus);
    g_object_unref(bus);
}

TEST(TokenEndpointServer, ItsBinaryExitsWhileAForkedHelperHoldsItsInput) {
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    ASSERT_GT(length, 0);
    self.resize(static_cast<std::size_t>(length));
    std::string filter = "--gtest_filter=TokenEndpointServerExitChild.*";
    char* argv[] = {self.data(), filter.data(), nullptr};
    std::vector<std::string> variables{std::string(kExitChildSwitch) + "=1"};
    for (char** entry = environ; *entry != nullptr; ++entry) variables.emplace_back(*entry);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own group, so that what it leaves behind on a hang can be ended with it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, self.c_str(), nullptr, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    ASSERT_EQ(spawned, 0);

    // A guard against the hang, not a timing: the endpoint's start takes a second or two.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (done != child) {
        ::kill(-child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the binary did not exit: it waits for its token endpoint";
    }
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace corvane
