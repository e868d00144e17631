#pragma once
// A subject as toasts quote it.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Trimmed; empty when nothing is left; longer than 48 characters: the first 46 and "…"; between
// curly double quotes.
std::string quotedSnippet(std::optional<std::string_view> text);

}  // namespace corvane
