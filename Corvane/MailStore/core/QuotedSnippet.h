#pragma once
// A subject as toasts quote it, and the key a conversation's summary is kept under.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct OpenMessage;

// Trimmed of spaces and tabs (line breaks stay); empty when nothing is left; longer than 48
// characters: the first 46 and "…"; between curly double quotes. Characters are what the user
// sees as one, so a cut never splits a flag or an accented letter.
std::string quotedSnippet(std::optional<std::string_view> text);

// The first message's id, "#" and the number of messages: a conversation that gains or loses a
// message gets a new key. "#0" for an empty one.
std::string threadSummaryKey(const std::vector<OpenMessage>& thread);

}  // namespace corvane
