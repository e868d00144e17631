// The shared token endpoint ends with its test binary, also when a helper the binary forked without
// exec still holds the endpoint's standard input: GLib's private test bus forks such a watcher,
// which stays until the binary is gone, so waiting for that input to close would never end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>

#include "Kit/tests/PrivateTestBus.h"
#include "Kit/tests/ThisProgram.h"
#include "https/TokenEndpointServer.h"

namespace corvane {
namespace {

constexpr const char* kExitChildSwitch = "CORVANE_TOKEN_ENDPOINT_EXIT_CHILD";

// Run only inside the binary the test below starts: the endpoint first, then a private bus, whose
// watcher inherits the endpoint's pipe.
TEST(TokenEndpointServerExitChild, EndpointThenPrivateBus) {
    if (std::getenv(kExitChildSwitch) == nullptr) GTEST_SKIP() << "run by TokenEndpointServer.ItsBinaryExits";
    ASSERT_GT(testing::TokenEndpointServer::shared().port(), 0);
    const test::PrivateTestBus bus;
}

TEST(TokenEndpointServer, ItsBinaryExitsWhileAForkedHelperHoldsItsInput) {
    // A guard against the hang, not a timing: the endpoint's start takes a second or two.
    const auto status =
        test::runThisProgram("TokenEndpointServerExitChild.*", kExitChildSwitch, std::chrono::seconds(60));
    ASSERT_TRUE(status) << "the binary did not exit: it waits for its token endpoint";
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
}  // namespace corvane
