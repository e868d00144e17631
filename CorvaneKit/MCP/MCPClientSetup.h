#pragma once
// The AI apps Corvane writes setup texts for: the text a person pastes into one AI app's own
// configuration so that it starts the corvane-mcp bridge as its MCP server "corvane". The case
// order is also the order of the buttons that copy these texts.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

class MCPClientSetup {
public:
    enum Value : std::uint8_t { claudeDesktop, claudeCode, cursor, vsCode, codex, geminiCLI };

    constexpr MCPClientSetup(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }       // NOLINT: switch and compare as the case

    // The case name: "claudeDesktop", "claudeCode", "cursor", "vsCode", "codex", "geminiCLI".
    std::string_view rawValue() const;
    // Exactly one of the six case names, letter case included; nullopt otherwise.
    static std::optional<MCPClientSetup> fromRawValue(std::string_view text);
    // The six AI apps in button order.
    static std::span<const MCPClientSetup> allCases();

    // The AI app's name as shown on its button.
    std::string_view displayName() const;
    // Where in the AI app the text goes, for the "Paste into …" hint.
    std::string_view configLocation() const;
    // True for Claude Code only: its text is a command to run, not a block for a file.
    bool isTerminalCommand() const;

    // The name the server is registered under in every setup text.
    static constexpr std::string_view serverName = "corvane";

    // The setup text for this AI app, naming the bridge at `bridgePath` (taken as given, an
    // empty path included). Never fails.
    std::string snippet(std::string_view bridgePath) const;

    // The text for a POSIX shell: unchanged when non-empty and made only of the 70 safe
    // characters [A-Za-z0-9/._+:@%-], otherwise single-quoted with each ' written as '\''.
    static std::string shellQuoted(std::string_view text);
    // A JSON (and TOML basic) string literal: tab, line feed, double quote and backslash
    // escaped by a backslash, other characters below U+0020 as \u00XX (upper-case hex), every
    // other character, DEL and non-ASCII included, copied.
    static std::string jsonQuoted(std::string_view text);

private:
    Value value_;
};

}  // namespace corvane
