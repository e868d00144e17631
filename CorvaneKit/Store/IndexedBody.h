#pragma once
// The text of one message that goes into the store's full-text index: its body without quoted
// history, and the names of its listed attachments.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

struct ParsedMessage;

struct IndexedBody {
    // Longest body text indexed, in characters (grapheme clusters).
    static constexpr std::size_t maxTextLength = 64000;

    std::string text;                          // at most maxTextLength characters
    std::vector<std::string> attachmentNames;  // in message order, none empty

    IndexedBody() = default;
    IndexedBody(std::string text, std::vector<std::string> attachmentNames)
        : text(std::move(text)), attachmentNames(std::move(attachmentNames)) {}
    // The message's plain text (its HTML as text when it has no readable text part), quoted
    // history removed, cut to maxTextLength characters; the file names of the listed attachments
    // without the empty ones, neither cut nor cleaned.
    explicit IndexedBody(const ParsedMessage& message);

    friend bool operator==(const IndexedBody&, const IndexedBody&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::IndexedBody> {
    std::size_t operator()(const corvane::IndexedBody& body) const noexcept;
};
