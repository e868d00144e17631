#pragma once
// The quick filters shown as chips above the message list, in chip order. The app keeps the
// chosen one under the defaults key "quickFilter" as its raw value.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageList/MessageThread.h"
#include "MessageList/VIPList.h"
#include "Support/Json.h"

namespace corvane {

// A small class around the case so that it carries its texts; compares and switches as the case.
class QuickFilter {
public:
    enum Value : std::uint8_t { all, unread, flagged, attachments, vips };

    static constexpr std::string_view defaultsKey = "quickFilter";

    constexpr QuickFilter(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case

    // "all", "unread", "flagged", "attachments", "vips".
    std::string_view rawValue() const;
    // Exactly one raw value, letter case included; nullopt otherwise.
    static std::optional<QuickFilter> fromRawValue(std::string_view text);
    // The stored defaults value: a missing or unrecognised one reads as `all`.
    static QuickFilter fromStoredValue(std::optional<std::string_view> text);
    // The five filters in chip order.
    static std::span<const QuickFilter> allCases();

    // "All", "Unread", "Flagged", "Attachments", "VIPs".
    std::string_view title() const;
    // The chip's symbol name.
    std::string_view symbolName() const;

    // unread: no \Seen flag; flagged: a \Flagged flag (flags in any letter case); attachments:
    // hasAttachments; vips: a VIP in From; all: always.
    bool matches(const MessageSummary& message, const VIPList& vips) const;
    // Some message of the conversation matches.
    bool matches(const MessageThread& thread, const VIPList& vips) const;
    // The conversations that stay visible, in input order: all of them under `all`; otherwise
    // those that match or that hold the message whose key is `keeping`.
    std::vector<MessageThread> apply(const std::vector<MessageThread>& threads, const VIPList& vips,
                                     std::optional<std::string_view> keeping = std::nullopt) const;
    // The number on each chip, all five present: every conversation for `all`, else the
    // conversations with a matching message.
    static std::map<QuickFilter, std::size_t> counts(const std::vector<MessageThread>& threads, const VIPList& vips);

private:
    Value value_;
};

// The raw value as one string; any other text fails.
template <>
struct JsonCodec<QuickFilter> {
    static void write(const JsonWriter& out, QuickFilter value);
    static JsonResult<QuickFilter> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::QuickFilter> {
    std::size_t operator()(corvane::QuickFilter value) const noexcept {
        return std::hash<int>{}(static_cast<int>(value));
    }
};
