#pragma once
// The original message that a reply or forward carries below the user's text: its attribution
// line or forward header block, and its body as quotable HTML and as plain text.
#include <cstdint>
#include <functional>
#include <string>

#include "Support/Json.h"

namespace corvane {

struct ParsedMessage;

struct QuotedOriginal {
    enum class Kind : std::uint8_t { reply, forward };

    Kind kind = Kind::reply;
    std::string header;  // plain text; may hold line feeds
    std::string html;    // the body, cleaned and ready to be quoted
    std::string text;    // the body as plain text

    // The quote of a reply: "On DATE, NAME wrote:" over the message's body.
    static QuotedOriginal replyingTo(const ParsedMessage& message);
    // The quote of a forward: the "Forwarded message" header block over the message's body.
    static QuotedOriginal forwarding(const ParsedMessage& message);

    // A reply: the header, "\n", the text quoted line by line. A forward: the header, "\n\n",
    // the text unchanged.
    std::string plainText() const;

    friend bool operator==(const QuotedOriginal&, const QuotedOriginal&) = default;
};

inline constexpr JsonEnumName<QuotedOriginal::Kind> kQuotedOriginalKindNames[] = {
    {QuotedOriginal::Kind::reply, "reply"}, {QuotedOriginal::Kind::forward, "forward"}};
template <>
struct JsonCodec<QuotedOriginal::Kind> : JsonEnumCodec<QuotedOriginal::Kind, kQuotedOriginalKindNames> {};

template <>
struct JsonCodec<QuotedOriginal> {
    static void write(const JsonWriter& out, const QuotedOriginal& value);
    static JsonResult<QuotedOriginal> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::QuotedOriginal> {
    std::size_t operator()(const corvane::QuotedOriginal& value) const noexcept;
};
