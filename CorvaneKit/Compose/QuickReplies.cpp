/*
 * Lowercases the body after quote stripping and looks for fixed phrases in it. A meeting phrase
 * counts only in a piece of text that also holds a question mark, while a review phrase counts
 * anywhere. Replies are collected in a fixed order and cut to three.
 */
#include "Compose/QuickReplies.h"

#include <algorithm>
#include <array>

#include "Store/QuoteStripper.h"
#include "Support/Text.h"

namespace corvane::QuickReplies {

namespace {

using namespace std::string_view_literals;

// Compared with lowercased text, so an entry with a capital letter would never match.
constexpr std::array meetingCues{
    "does that work"sv, "work for you"sv,    "works for you"sv, "are you free"sv, "are you available"sv,
    "can we meet"sv,    "could we meet"sv,   "grab lunch"sv,    "a quick call"sv, "hop on a call"sv,
    "set up a call"sv,  "schedule a call"sv, "meet up"sv,       "what time"sv};
constexpr std::array reviewCues{"attached"sv, "attachment"sv, "please review"sv, "take a look"sv};

template <std::size_t N>
bool containsAny(std::string_view text, const std::array<std::string_view, N>& cues) {
    return std::any_of(cues.begin(), cues.end(),
                       [&](std::string_view cue) { return text.find(cue) != std::string_view::npos; });
}

}  // namespace

std::vector<std::string> suggestions(std::string_view body, const std::optional<std::string>& firstName) {
    const std::string lower = text::lowercased(QuoteStripper::strip(body));
    const std::string greeting = firstName ? "Hi " + *firstName + ",\n\n" : std::string();

    std::vector<std::string_view> questions;
    std::size_t start = 0;
    // Runs one past the last character so that the final piece is closed too. A question mark ends
    // no piece: "are you free? thanks" stays whole.
    for (std::size_t i = 0; i <= lower.size(); ++i) {
        if (i < lower.size() && lower[i] != '.' && lower[i] != '!' && lower[i] != '\n') continue;
        const std::string_view piece = std::string_view(lower).substr(start, i - start);
        if (!piece.empty() && piece.find('?') != std::string_view::npos) questions.push_back(piece);
        start = i + 1;
    }

    std::vector<std::string_view> replies;
    if (std::any_of(questions.begin(), questions.end(),
                    [](std::string_view q) { return containsAny(q, meetingCues); })) {
        replies.push_back("That works for me \u2014 see you then.");
        replies.push_back("I can't make that, sorry. Could we find another time?");
    } else if (lower.find('?') != std::string::npos) {
        // Also the answer to "we meet up monday. ok?", where the phrase and the question mark fall
        // in different pieces.
        replies.push_back("Good question \u2014 let me check and get back to you.");
    }
    if (containsAny(lower, reviewCues)) replies.push_back("Thanks, I'll take a look and get back to you.");
    // Added unconditionally, so the result is never empty. A meeting question that also says
    // "attached" collects four replies, and the limit below drops this one.
    replies.push_back("Thanks, got it!");

    std::vector<std::string> out;
    for (std::size_t i = 0; i < replies.size() && i < 3; ++i)
        out.push_back(greeting + std::string(replies[i]));
    return out;
}

}  // namespace corvane::QuickReplies
