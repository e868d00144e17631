#pragma once
// One question put to the person in an approval panel (may an AI app connect, send this email,
// change these conversations), and the person's answer.
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <optional>

namespace corvane {

struct MCPPromptChoice {
    std::string id;  // comes back in the answer when ticked; unique within a request
    std::string title;
    std::string detail;
    bool initiallyOn = false;
    friend bool operator==(const MCPPromptChoice&, const MCPPromptChoice&) = default;
};

struct MCPPromptRequest {
    struct Detail {
        std::string label;
        std::string value;
        friend bool operator==(const Detail&, const Detail&) = default;
    };
    struct RecipientGroup {
        std::string label;
        std::vector<std::string> addresses;
        friend bool operator==(const RecipientGroup&, const RecipientGroup&) = default;
    };

    // A panel declines by itself after the timeout, never sooner than this.
    static constexpr double minimumTimeout = 10;

    std::string symbol;
    std::string title;
    std::string message;
    std::vector<Detail> details;
    std::optional<std::string> body;
    std::string confirmTitle;
    std::string cancelTitle;
    double timeout = 120;  // seconds
    std::vector<RecipientGroup> recipients;
    std::vector<MCPPromptChoice> choices;
    std::optional<std::string> warning;

    friend bool operator==(const MCPPromptRequest&, const MCPPromptRequest&) = default;
};

// Approved, with the ids ticked when the confirm button was pressed; a refusal is always
// {false, {}}, whatever ended the panel.
struct MCPPromptAnswer {
    bool approved = false;
    std::set<std::string> chosen;
    static MCPPromptAnswer refusal() { return {}; }
    friend bool operator==(const MCPPromptAnswer&, const MCPPromptAnswer&) = default;
};

}  // namespace corvane
