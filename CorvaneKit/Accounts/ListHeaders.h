#pragma once
// The mailing-list headers of a message, kept in its summary: List-Id, List-Unsubscribe,
// List-Unsubscribe-Post, Precedence and Auto-Submitted, each the header's value when present.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "Support/Json.h"

namespace corvane {

struct ListHeaders {
    std::optional<std::string> listID{};
    std::optional<std::string> listUnsubscribe{};
    std::optional<std::string> listUnsubscribePost{};
    std::optional<std::string> precedence{};
    std::optional<std::string> autoSubmitted{};

    // The Precedence, lower-cased, contains "bulk", "list" or "junk"; false without one.
    bool isBulkPrecedence() const;

    friend bool operator==(const ListHeaders&, const ListHeaders&) = default;
};

// An object with the five field names, each written only when present.
template <>
struct JsonCodec<ListHeaders> {
    static void write(const JsonWriter& out, const ListHeaders& value);
    static JsonResult<ListHeaders> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::ListHeaders> {
    std::size_t operator()(const corvane::ListHeaders& value) const noexcept;
};
