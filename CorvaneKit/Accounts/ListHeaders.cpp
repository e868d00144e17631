#include "Accounts/ListHeaders.h"

#include "MIME/MessageHeaders.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

std::optional<std::string> keptValue(const MessageHeaders& headers, std::string_view name) {
    const auto value = headers.first(name);
    if (!value) return std::nullopt;
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(*value);
    if (trimmed.empty()) return std::nullopt;
    // Cheap test first: a value of at most maxValueLength bytes cannot have more characters.
    if (trimmed.size() <= ListHeaders::maxValueLength) return std::string(trimmed);
    return text::characterPrefix(trimmed, ListHeaders::maxValueLength);
}

}  // namespace

std::optional<ListHeaders> ListHeaders::fromHeaders(const MessageHeaders& headers) {
    ListHeaders record{keptValue(headers, "List-Id"), keptValue(headers, "List-Unsubscribe"),
                       keptValue(headers, "List-Unsubscribe-Post"), keptValue(headers, "Precedence"),
                       keptValue(headers, "Auto-Submitted")};
    if (record == ListHeaders{}) return std::nullopt;
    return record;
}

bool ListHeaders::isAutoSubmitted() const {
    return autoSubmitted && !text::lowercased(*autoSubmitted).starts_with("no");
}

bool ListHeaders::isBulkPrecedence() const {
    if (!precedence) return false;
    const std::string lowered = text::lowercased(*precedence);
    return lowered.find("bulk") != std::string::npos || lowered.find("list") != std::string::npos ||
           lowered.find("junk") != std::string::npos;
}

void JsonCodec<ListHeaders>::write(const JsonWriter& out, const ListHeaders& value) {
    out.object()
        .set("listID", value.listID)
        .set("listUnsubscribe", value.listUnsubscribe)
        .set("listUnsubscribePost", value.listUnsubscribePost)
        .set("precedence", value.precedence)
        .set("autoSubmitted", value.autoSubmitted);
}

JsonResult<ListHeaders> JsonCodec<ListHeaders>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    ListHeaders value;
    o.optional("listID", value.listID)
        .optional("listUnsubscribe", value.listUnsubscribe)
        .optional("listUnsubscribePost", value.listUnsubscribePost)
        .optional("precedence", value.precedence)
        .optional("autoSubmitted", value.autoSubmitted);
    return o.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::ListHeaders>::operator()(const corvane::ListHeaders& value) const noexcept {
    std::size_t seed = 0;
    auto mix = [&seed](const std::optional<std::string>& field) {
        const std::size_t h = field ? std::hash<std::string>{}(*field) + 1 : 0;
        corvane::hashCombine(seed, h);
    };
    mix(value.listID);
    mix(value.listUnsubscribe);
    mix(value.listUnsubscribePost);
    mix(value.precedence);
    mix(value.autoSubmitted);
    return seed;
}
