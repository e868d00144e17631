/*
 * Holds the setup instructions offered for each supported AI client to their exact wording, and
 * checks that a relay path survives being placed in them. Two quoting helpers are tested alone
 * first, one for shells and one for JSON and TOML strings. The snippet tests then cover the three
 * output forms, JSON, a terminal command and TOML, with paths that contain spaces, quotes,
 * backslashes and accents.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "MCP/MCPClientSetup.h"

namespace corvane {
namespace {

TEST(MCPClientSetup, CasesKeepTheirOrderNamesAndTexts) {
    struct Row {
        const char* raw;
        const char* displayName;
        const char* configLocation;
        bool terminal;
    };
    // Compared by index, so reordering the cases fails the test even if their texts are unchanged.
    const std::vector<Row> rows = {
        {"claudeDesktop", "Claude Desktop",
         "Claude \u25B8 Settings \u25B8 Developer \u25B8 Edit Config (claude_desktop_config.json)", false},
        {"claudeCode", "Claude Code", "Terminal", true},
        {"cursor", "Cursor", "~/.cursor/mcp.json", false},
        {"vsCode", "VS Code", "mcp.json (MCP: Open User Configuration)", false},
        {"codex", "Codex CLI", "~/.codex/config.toml", false},
        {"geminiCLI", "Gemini CLI", "~/.gemini/settings.json", false},
    };
    auto all = MCPClientSetup::allCases();
    ASSERT_EQ(all.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].raw);
        EXPECT_EQ(all[i].rawValue(), rows[i].raw);
        EXPECT_EQ(all[i].displayName(), rows[i].displayName);
        EXPECT_EQ(all[i].configLocation(), rows[i].configLocation);
        EXPECT_EQ(all[i].isTerminalCommand(), rows[i].terminal);
        EXPECT_EQ(MCPClientSetup::fromRawValue(rows[i].raw), all[i]);
    }
    // Raw values match exactly: other case, an empty word or just the beginning of a name finds
    // nothing.
    for (const char* word : {"ClaudeDesktop", "vscode", "", "claude"})
        EXPECT_FALSE(MCPClientSetup::fromRawValue(word));
}

TEST(MCPClientSetup, ShellQuotingLeavesSafePathsAndQuotesTheRest) {
    struct Row {
        std::string in, out;
    };
    // A path of plain characters stays bare; any other character, "é" included, puts single quotes
    // around the whole. A quote inside closes the string, adds an escaped quote and opens it
    // again, so o'brien becomes 'o'\''brien'. An empty path becomes '' because a shell would
    // otherwise drop the argument.
    const std::vector<Row> rows = {
        {"/usr/lib/corvane/corvane-mcp", "/usr/lib/corvane/corvane-mcp"},
        {"a-Z_0.9+:@%/", "a-Z_0.9+:@%/"},
        {"/opt/My Apps/corvane-mcp", "'/opt/My Apps/corvane-mcp'"},
        {"/home/o'brien/corvane-mcp", "'/home/o'\\''brien/corvane-mcp'"},
        {"/home/ren\u00E9e/corvane-mcp", "'/home/ren\u00E9e/corvane-mcp'"},
        {"$(rm -rf ~)", "'$(rm -rf ~)'"},
        {"", "''"},
    };
    for (const Row& row : rows) EXPECT_EQ(MCPClientSetup::shellQuoted(row.in), row.out) << row.in;
}

TEST(MCPClientSetup, JsonQuotingEscapesOnlyWhatTomlAndJsonNeed) {
    struct Row {
        std::string in, out;
    };
    const std::vector<Row> rows = {
        {"", "\"\""},
        {"/a/b", "\"/a/b\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"t\tn\nr\r", "\"t\\tn\\nr\\u000D\""},
        {std::string("\x01\x1F\x7F", 3), "\"\\u0001\\u001F\x7F\""},
        {"ren\u00E9e \u2603", "\"ren\u00E9e \u2603\""},
    };
    for (const Row& row : rows) EXPECT_EQ(MCPClientSetup::jsonQuoted(row.in), row.out) << row.in;
}

TEST(MCPClientSetup, JsonSnippetsNameTheServerAndKeepKeysSortedAndSlashesPlain) {
    const std::string path = "/home/ren\u00E9e/My Apps/corvane-mcp";
    for (MCPClientSetup setup : {MCPClientSetup::claudeDesktop, MCPClientSetup::cursor,
                                 MCPClientSetup::geminiCLI, MCPClientSetup::vsCode}) {
        SCOPED_TRACE(setup.rawValue());
        const std::string text = setup.snippet(path);
        const bool vsCode = setup == MCPClientSetup::vsCode;
        const auto parsed = nlohmann::json::parse(text);
        // The expected server entry is built as a JSON value, which checks the content regardless
        // of layout. VS Code differs twice: an additional "type" and "servers" as the outer key.
        nlohmann::json server = {{"args", nlohmann::json::array()}, {"command", path}};
        if (vsCode) server["type"] = "stdio";
        EXPECT_EQ(parsed, (nlohmann::json{{vsCode ? "servers" : "mcpServers", {{"corvane", server}}}}));
        EXPECT_EQ(text.find("\\/"), std::string::npos);
        EXPECT_NE(text.find(path), std::string::npos) << "the path is copied unescaped";
        // Comparing parsed values ignores member order, so the order in the text is checked by
        // position.
        EXPECT_LT(text.find("\"args\""), text.find("\"command\""));
        if (vsCode) {
            EXPECT_LT(text.find("\"command\""), text.find("\"type\""));
        }
        EXPECT_NE(text.find('\n'), std::string::npos) << "one member per line";
        EXPECT_EQ(text.back(), '}');
    }
}

TEST(MCPClientSetup, CommandLineAndTomlSnippets) {
    // Everything after "--" belongs to the relay command, and the path there goes through shell
    // quoting.
    EXPECT_EQ(MCPClientSetup(MCPClientSetup::claudeCode).snippet("/usr/lib/corvane/corvane-mcp"),
              "claude mcp add corvane -- /usr/lib/corvane/corvane-mcp");
    EXPECT_EQ(MCPClientSetup(MCPClientSetup::claudeCode).snippet("/opt/a b/corvane-mcp"),
              "claude mcp add corvane -- '/opt/a b/corvane-mcp'");
    // An empty path still leaves a visible '' in the command, so its shape does not change.
    EXPECT_EQ(MCPClientSetup(MCPClientSetup::claudeCode).snippet(""), "claude mcp add corvane -- ''");
    // The TOML string uses the JSON quoting: the quote and the backslash in the path each gain a
    // backslash.
    EXPECT_EQ(MCPClientSetup(MCPClientSetup::codex).snippet("/opt/a\"b\\c/corvane-mcp"),
              "[mcp_servers.corvane]\ncommand = \"/opt/a\\\"b\\\\c/corvane-mcp\"\nargs = []");
    EXPECT_EQ(MCPClientSetup(MCPClientSetup::codex).snippet(""),
              "[mcp_servers.corvane]\ncommand = \"\"\nargs = []");
    EXPECT_EQ(nlohmann::json::parse(
                  MCPClientSetup(MCPClientSetup::cursor).snippet(""))["mcpServers"]["corvane"]["command"],
              "");
}

// A Linux path may hold bytes that are no UTF-8: JSON cannot carry them, so the text says null
// rather than naming a different file.
TEST(MCPClientSetup, APathJsonCannotCarryGivesNull) {
    // The byte 0xFF cannot occur in UTF-8. The entire snippet turns into null, not just the
    // command in it.
    EXPECT_EQ(MCPClientSetup(MCPClientSetup::cursor).snippet("/opt/\xFF/corvane-mcp"), "null");
}

}  // namespace
}  // namespace corvane
