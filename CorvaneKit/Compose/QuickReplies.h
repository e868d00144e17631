#pragma once
// Up to three short canned answers to a received message, chosen by cues in its own text: a
// meeting proposal, a question, an attachment or a request to review.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::QuickReplies {

// One to three reply texts in the order to show them, each after "Hi <first name>,\n\n" when a
// first name is given.
std::vector<std::string> suggestions(std::string_view body, const std::optional<std::string>& firstName);

}  // namespace corvane::QuickReplies
