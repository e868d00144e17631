#include "Accounts/ConnectionSecurity.h"

#include <array>

#include "Support/Text.h"

namespace corvane {

namespace {
constexpr std::array<ConnectionSecurity, 3> kConnectionSecurityCases{ConnectionSecurity::tls, ConnectionSecurity::startTLS,
                                                   ConnectionSecurity::none};
}  // namespace

std::string_view ConnectionSecurity::rawValue() const {
    switch (value_) {
        case tls: return "tls";
        case startTLS: return "startTLS";
        case none: return "none";
    }
    return "tls";
}

std::optional<ConnectionSecurity> ConnectionSecurity::fromRawValue(std::string_view text) {
    for (const ConnectionSecurity security : kConnectionSecurityCases)
        if (security.rawValue() == text) return security;
    return std::nullopt;
}

std::string_view ConnectionSecurity::displayName() const {
    switch (value_) {
        case tls: return "SSL/TLS";
        case startTLS: return "STARTTLS";
        case none: return "None (insecure)";
    }
    return "SSL/TLS";
}

std::span<const ConnectionSecurity> ConnectionSecurity::allCases() { return kConnectionSecurityCases; }

std::vector<ConnectionSecurity> ConnectionSecurity::choices(std::string_view host) {
    if (isLoopbackHost(host)) return {tls, startTLS, none};
    return {tls, startTLS};
}

bool ConnectionSecurity::isLoopbackHost(std::string_view host) {
    // Line breaks are deliberately not trimmed: a host with one is not a plain host name.
    std::string h = text::lowercased(text::trimSpacesAndTabs(host));
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    if (!h.empty() && h.back() == '.') h.pop_back();
    return h == "localhost" || h == "127.0.0.1" || h == "::1" || h == "0:0:0:0:0:0:0:1";
}

void JsonCodec<ConnectionSecurity>::write(const JsonWriter& out, ConnectionSecurity value) {
    out.string(value.rawValue());
}

JsonResult<ConnectionSecurity> JsonCodec<ConnectionSecurity>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto security = ConnectionSecurity::fromRawValue(*text)) return *security;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
