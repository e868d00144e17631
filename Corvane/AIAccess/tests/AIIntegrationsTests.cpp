// Started with --mcp, the app becomes the bridge; the program's own path never counts.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "AIAccess/core/AIIntegrations.h"

namespace corvane {
namespace {

// The first argument is taken as the program's path whatever it says, so {"--mcp"} alone is false.
// The flag must match whole, which rules out "--mcp=1" and "mcp", and an empty list must be
// accepted too.
TEST(AIIntegrations, OnlyAnArgumentAfterTheProgramsPathAsksForTheBridge) {
    struct Case {
        std::vector<std::string_view> arguments;
        bool bridge;
    };
    const Case cases[] = {
        {{"/usr/bin/corvane", "--mcp"}, true},
        {{"/usr/bin/corvane", "--verbose", "--mcp"}, true},
        {{"--mcp"}, false},
        {{"--mcp", "--verbose"}, false},
        {{"/usr/bin/corvane"}, false},
        {{"/usr/bin/corvane", "--mcp=1", "mcp"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto argument : c.arguments) shown += std::string(argument) + " ";
        EXPECT_EQ(AIIntegrations::wantsBridge(c.arguments), c.bridge) << shown;
    }
}

// EXPECT_EXIT runs the statement in a child process, so the exit doesn't end the test run. The
// anchors ^ and $ make the message everything the child may write to stderr.
TEST(AIIntegrationsDeathTest, AMissingBridgeEndsTheProcessWithItsMessage) {
    const std::vector<std::string_view> arguments{"/nonexistent/Corvane/corvane", "--mcp"};
    EXPECT_EXIT(AIIntegrations::start(arguments, "/nonexistent/Corvane/corvane"),
                ::testing::ExitedWithCode(1), "^Corvane: couldn't start corvane-mcp\\.\n$");
}

}  // namespace
}  // namespace corvane
