#pragma once
// A committed token (RecipientToken).
// A recipient line as tokens: the line is one text of addresses joined by ", "; each address is
// a token "Name <address>" (the name in double quotes when it holds a character that would
// break the list) or the bare address. Typed or pasted text becomes tokens at its commas,
// semicolons and line breaks; a token that isn't a usable recipient is marked.
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct MailAddress;

struct RecipientTokens {
    static std::string tokenText(const MailAddress& address);
    // The tokens of a line: every address found, in order; pieces without one are dropped.
    static std::vector<std::string> fromLine(std::string_view line);
    // The tokens trimmed of white space, commas and semicolons, empty ones dropped, joined ", ".
    static std::string line(const std::vector<std::string>& tokens);
    // The token for one typed piece: the first address in it as a token text, else the piece
    // trimmed; empty for a blank piece.
    static std::string fromTyped(std::string_view piece);
    // Typed or pasted text split at its last comma, semicolon or line break: the tokens of the
    // pieces before it, and the rest still being typed.
    struct Split {
        std::vector<std::string> tokens;
        std::string rest;
    };
    static Split split(std::string_view typed);
    // Not a usable recipient (drawn marked).
    static bool isBad(std::string_view token);
    // The normalised address of a token, empty when it holds none.
    static std::string addressOf(std::string_view token);
};

}  // namespace corvane
