#pragma once
// The mailing-list headers of a message, kept in its summary: List-Id, List-Unsubscribe,
// List-Unsubscribe-Post, Precedence and Auto-Submitted. A present value is never empty, carries
// no white space or line end at either end and holds at most 2000 characters; a message with none
// of the five has no record at all.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

struct MessageHeaders;

struct ListHeaders {
    std::optional<std::string> listID{};
    std::optional<std::string> listUnsubscribe{};
    std::optional<std::string> listUnsubscribePost{};
    std::optional<std::string> precedence{};
    std::optional<std::string> autoSubmitted{};

    // The longest value kept, in characters.
    static constexpr std::size_t maxValueLength = 2000;
    // The five header names as the sync asks the server for them, in field order.
    static constexpr std::array<std::string_view, 5> fetchFieldNames{
        "LIST-ID", "LIST-UNSUBSCRIBE", "LIST-UNSUBSCRIBE-POST", "PRECEDENCE", "AUTO-SUBMITTED"};

    // The first field of each name (matched ignoring case), trimmed, blank ones counting as
    // absent, cut to maxValueLength characters; nullopt when all five are absent.
    static std::optional<ListHeaders> fromHeaders(const MessageHeaders& headers);

    // The Precedence, lower-cased, contains "bulk", "list" or "junk"; false without one.
    bool isBulkPrecedence() const;
    // An Auto-Submitted value is present and, lower-cased, does not begin with "no".
    bool isAutoSubmitted() const;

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
