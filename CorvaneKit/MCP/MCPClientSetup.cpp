#include "MCP/MCPClientSetup.h"

#include <array>

#include "MCP/MCPJSON.h"
#include "Support/Hex.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr std::array<MCPClientSetup, 6> kAllCases{MCPClientSetup::claudeDesktop, MCPClientSetup::claudeCode,
                                                  MCPClientSetup::cursor,        MCPClientSetup::vsCode,
                                                  MCPClientSetup::codex,         MCPClientSetup::geminiCLI};

constexpr std::string_view kSafeShellCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+:@%";

// The block naming the server, in the MCP JSON value's pretty form: keys sorted, one member per
// line, "/" never escaped. A Linux path need not be UTF-8, and JSON cannot carry such a path
// (the value's writer would put U+FFFD in its place and so name a file that does not exist):
// the text is then "null", the form a failed JSON writing takes.
std::string serverBlock(std::string_view outerKey, std::string_view bridgePath, bool withTransportType) {
    if (!text::isValidUtf8(bridgePath)) return "null";
    MCPJSON::Object server{{"args", MCPJSON::array({})}, {"command", MCPJSON(bridgePath)}};
    if (withTransportType) server.emplace("type", "stdio");
    return MCPJSON::object(
               {{outerKey, MCPJSON::object({{MCPClientSetup::serverName, MCPJSON(std::move(server))}})}})
        .prettyJSON();
}

}  // namespace

std::string_view MCPClientSetup::rawValue() const {
    switch (value_) {
        case claudeDesktop:
            return "claudeDesktop";
        case claudeCode:
            return "claudeCode";
        case cursor:
            return "cursor";
        case vsCode:
            return "vsCode";
        case codex:
            return "codex";
        case geminiCLI:
            return "geminiCLI";
    }
    return "claudeDesktop";
}

std::optional<MCPClientSetup> MCPClientSetup::fromRawValue(std::string_view text) {
    for (MCPClientSetup setup : kAllCases)
        if (setup.rawValue() == text) return setup;
    return std::nullopt;
}

std::span<const MCPClientSetup> MCPClientSetup::allCases() { return kAllCases; }

std::string_view MCPClientSetup::displayName() const {
    switch (value_) {
        case claudeDesktop:
            return "Claude Desktop";
        case claudeCode:
            return "Claude Code";
        case cursor:
            return "Cursor";
        case vsCode:
            return "VS Code";
        case codex:
            return "Codex CLI";
        case geminiCLI:
            return "Gemini CLI";
    }
    return "Claude Desktop";
}

std::string_view MCPClientSetup::configLocation() const {
    switch (value_) {
        case claudeDesktop:
            return "Claude \u25B8 Settings \u25B8 Developer \u25B8 Edit Config (claude_desktop_config.json)";
        case claudeCode:
            return "Terminal";
        case cursor:
            return "~/.cursor/mcp.json";
        case vsCode:
            return "mcp.json (MCP: Open User Configuration)";
        case codex:
            return "~/.codex/config.toml";
        case geminiCLI:
            return "~/.gemini/settings.json";
    }
    return "Terminal";
}

bool MCPClientSetup::isTerminalCommand() const { return value_ == claudeCode; }

std::string MCPClientSetup::snippet(std::string_view bridgePath) const {
    switch (value_) {
        case claudeDesktop:
        case cursor:
        case geminiCLI:
            return serverBlock("mcpServers", bridgePath, false);
        case vsCode:
            return serverBlock("servers", bridgePath, true);
        case claudeCode:
            return "claude mcp add corvane -- " + shellQuoted(bridgePath);
        case codex:
            return "[mcp_servers.corvane]\ncommand = " + jsonQuoted(bridgePath) + "\nargs = []";
    }
    return {};
}

std::string MCPClientSetup::shellQuoted(std::string_view text) {
    // Bytes stand for scalars here: a non-ASCII scalar is made only of bytes above 0x7F, none
    // of which is safe, so the per-byte test gives the per-scalar answer.
    const bool allSafe =
        !text.empty() && text.find_first_not_of(kSafeShellCharacters) == std::string_view::npos;
    if (allSafe) return std::string(text);
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return out;
}

std::string MCPClientSetup::jsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    appendHexByte(out, byte, HexCase::upper);
                } else {
                    out += c;  // DEL and every byte of a non-ASCII scalar are copied
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace corvane
