/*
 * Parses the two edge names and carries an edge through JSON as one string; fromRawValue has to
 * accept exactly the texts that rawValue in the header returns.
 */
#include "MessageList/SwipeEdge.h"

#include <string>

namespace corvane {

std::optional<SwipeEdge> SwipeEdge::fromRawValue(std::string_view text) {
    if (text == "leading") return SwipeEdge::leading;
    if (text == "trailing") return SwipeEdge::trailing;
    return std::nullopt;
}

void JsonCodec<SwipeEdge>::write(const JsonWriter& out, SwipeEdge value) { out.string(value.rawValue()); }

JsonResult<SwipeEdge> JsonCodec<SwipeEdge>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto edge = SwipeEdge::fromRawValue(*text)) return *edge;
    // Reached for a string that names neither edge, such as "Leading".
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
