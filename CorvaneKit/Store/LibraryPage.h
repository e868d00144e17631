#pragma once
// A cross-account list of messages of one kind, read from the local stores only: recent mail
// from mailing lists that offer an unsubscribe link, or the newest mail with named attachments.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

// A small class around the case so that it carries its text; compares and switches as the case.
class LibraryPage {
public:
    enum Value : std::uint8_t { subscriptions, attachments };

    constexpr LibraryPage(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case

    // "subscriptions" or "attachments".
    std::string_view rawValue() const;
    // Exactly one of the two raw values; nullopt otherwise.
    static std::optional<LibraryPage> fromRawValue(std::string_view text);
    // subscriptions, attachments.
    static std::span<const LibraryPage> allCases();

    // Rows read per account: 5000 for subscriptions, 2000 for attachments.
    std::int64_t limit() const;

private:
    Value value_;
};

}  // namespace corvane

template <>
struct std::hash<corvane::LibraryPage> {
    std::size_t operator()(corvane::LibraryPage value) const noexcept {
        return std::hash<int>{}(static_cast<int>(value));
    }
};
