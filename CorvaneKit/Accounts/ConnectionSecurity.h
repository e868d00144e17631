#pragma once
// A server's transport security: TLS from the first byte, a plain connection upgraded with
// STARTTLS, or none. Unencrypted connections are meant only for servers on this computer, so
// the loopback test lives here for every caller that has to ask it.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Support/Json.h"

namespace corvane {

// A small class around the case so that it carries its texts; compares and switches as the case.
class ConnectionSecurity {
public:
    enum Value : std::uint8_t { tls, startTLS, none };

    constexpr ConnectionSecurity(Value value = tls) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }                // NOLINT: switch and compare as the case

    // "tls", "startTLS", "none": the stored form.
    std::string_view rawValue() const;
    // The case whose raw value is exactly `text` (letter case included); nullopt otherwise.
    static std::optional<ConnectionSecurity> fromRawValue(std::string_view text);
    // "SSL/TLS", "STARTTLS", "None (insecure)".
    std::string_view displayName() const;
    // tls, startTLS, none.
    static std::span<const ConnectionSecurity> allCases();

    // The choices an account form may offer for `host`: none only for a loopback host.
    static std::vector<ConnectionSecurity> choices(std::string_view host);
    // True when `host` names this computer: trimmed of spaces and tabs, lower-cased, one pair of
    // enclosing brackets and then one trailing dot removed, it is "localhost", "127.0.0.1",
    // "::1" or "0:0:0:0:0:0:0:1". Nothing else counts (not 127.0.0.2, not localhost.localdomain).
    static bool isLoopbackHost(std::string_view host);

private:
    Value value_;
};

// The raw value as one string; any other text fails.
template <>
struct JsonCodec<ConnectionSecurity> {
    static void write(const JsonWriter& out, ConnectionSecurity value);
    static JsonResult<ConnectionSecurity> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::ConnectionSecurity> {
    std::size_t operator()(corvane::ConnectionSecurity value) const noexcept {
        return std::hash<int>{}(static_cast<int>(value));
    }
};
