#pragma once
// The user's choices for verification codes and sign-in links: where a found code shows, which
// messages may raise one, what a notification reveals, the clipboard delay and whether sign-in
// links are offered. Stored by callers as the bytes of one JSON object under the defaults key
// "verificationCodes"; loading never fails, each damaged field falls back to its own default.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

class DefaultsDomain;

struct CodeSettings {
    static constexpr std::string_view defaultsKey = "verificationCodes";

    class Surface {
    public:
        enum Value : std::uint8_t { pellory, card, notification, off };
        constexpr Surface(Value value) : value_(value) {}    // NOLINT: implicit like an enum case
        constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case
        std::string_view rawValue() const;
        static std::optional<Surface> fromRawValue(std::string_view text);
        static std::span<const Surface> allCases();
        std::string_view title() const;

    private:
        Value value_;
    };

    class Links {
    public:
        enum Value : std::uint8_t { verified, never };
        constexpr Links(Value value) : value_(value) {}      // NOLINT: implicit like an enum case
        constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case
        std::string_view rawValue() const;
        static std::optional<Links> fromRawValue(std::string_view text);
        static std::span<const Links> allCases();
        std::string_view title() const;

    private:
        Value value_;
    };

    // The card: no notch app answers on this system.
    Surface surface = Surface::card;
    bool fromScreenedSenders = true;
    bool duringQuietHours = true;  // shown silently during an account's quiet hours
    bool forAccountsWithNotificationsOff = true;
    bool digitsInNotifications = false;
    std::int64_t clearClipboardAfter = 90;  // seconds; 0 never clears
    Links links = Links::verified;
    bool markReadOnCopy = true;
    bool checkJunk = false;

    // The clipboard delays offered, in order: 30, 90, 300 and 0 seconds.
    static std::span<const std::int64_t> clearChoices();
    // "Never" for 0, "90 Seconds" below a minute or off whole minutes, else "5 Minutes".
    static std::string clearAfterLabel(std::int64_t seconds);

    // The stored bytes, or nullopt when the key is absent. Never fails: bytes that are not a JSON
    // object give the defaults; otherwise each field is read on its own and a missing, null,
    // mistyped or unknown value gives that field's default. A delay below 0 reads as 0.
    static CodeSettings load(std::optional<std::string_view> bytes);
    // All nine keys, compact; nullopt when encoding fails.
    std::optional<std::string> encoded() const;
    // The record under defaultsKey (stored as data or as text); the defaults when absent.
    static CodeSettings stored(const DefaultsDomain& defaults);
    // Writes the whole record under defaultsKey; false when it couldn't be written.
    bool store(DefaultsDomain& defaults) const;

    friend bool operator==(const CodeSettings&, const CodeSettings&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::CodeSettings> {
    std::size_t operator()(const corvane::CodeSettings& value) const noexcept;
};
