/*
 * Pins down the scope type from outside: its ordering, the lookup from tool name to scope, and the
 * names and texts it is stored and shown under. The tests are independent and keep no state
 * between them. The JSON case goes through decodeJson, so it also covers how a stored set of
 * scopes is read back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "MCP/MCPScope.h"

namespace corvane {
namespace {

TEST(MCPScope, OrderIsPermissionOrderNotNameOrder) {
    std::vector<MCPScope> scopes{MCPScope::send, MCPScope::draft, MCPScope::readMetadata, MCPScope::organize,
                                 MCPScope::readBodies};
    // Starts from a shuffled list, so the result depends on the comparison alone. By name, draft
    // would come first; here it must come after readBodies.
    std::sort(scopes.begin(), scopes.end());
    EXPECT_TRUE(
        std::equal(scopes.begin(), scopes.end(), MCPScope::allCases().begin(), MCPScope::allCases().end()));
    EXPECT_LT(MCPScope(MCPScope::readBodies), MCPScope(MCPScope::draft));
    EXPECT_GE(MCPScope(MCPScope::send), MCPScope(MCPScope::organize));
    EXPECT_EQ(MCPScope::defaultScopes(), std::set<MCPScope>{MCPScope::readMetadata});
}

// The lookup is an exact match: a capital letter, a trailing space or an empty name yields no
// scope at all, not a nearest guess.
TEST(MCPScope, ToolNamesMapExactly) {
    const struct {
        std::string_view tool;
        std::optional<MCPScope> scope;
    } cases[] = {
        {"list_mailboxes", MCPScope::readMetadata},
        {"list_messages", MCPScope::readMetadata},
        {"search_messages", MCPScope::readMetadata},
        {"get_thread", MCPScope::readBodies},
        {"create_draft", MCPScope::draft},
        {"archive", MCPScope::organize},
        {"move", MCPScope::organize},
        {"flag", MCPScope::organize},
        {"mark_read", MCPScope::organize},
        {"send_draft", MCPScope::send},
        {"Archive", std::nullopt},
        {"archive ", std::nullopt},
        {"", std::nullopt},
        {"delete_everything", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(MCPScope::forTool(c.tool), c.scope) << c.tool;
}

TEST(MCPScope, StoredNamesAndTexts) {
    for (const MCPScope scope : MCPScope::allCases())
        EXPECT_EQ(MCPScope::fromRawValue(scope.rawValue()), scope);
    EXPECT_EQ(MCPScope::fromRawValue("ReadMetadata"), std::nullopt);
    EXPECT_EQ(MCPScope(MCPScope::organize).title(), "Archive, move and flag");
    EXPECT_EQ(MCPScope(MCPScope::send).detail(),
              "Each send still waits for you to click Send in Corvane, showing every recipient.");

    // A repeated name collapses into one set entry, while a single unknown name makes the whole
    // decode fail, so no partial set comes back.
    const auto read = decodeJson<std::set<MCPScope>>(R"(["send","readMetadata","send"])");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, (std::set<MCPScope>{MCPScope::readMetadata, MCPScope::send}));
    EXPECT_FALSE(decodeJson<std::set<MCPScope>>(R"(["readMetadata","everything"])").has_value());
}

}  // namespace
}  // namespace corvane
