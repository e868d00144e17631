#pragma once
// Whether a certificate covers the host name or IP address the user typed.
#include <string>
#include <string_view>

#include "Protocols/X509Summary.h"

namespace corvane::TLSHostMatch {

// DNS names (one-label wildcards in the left-most position), IP entries for IP literals, and the
// subject common name only when the certificate has no alternative names at all. Case and one
// trailing dot of the host are ignored; no IDN conversion takes place.
bool matches(std::string_view host, const X509Summary& summary);
// Contains ":", or is four dot-separated decimal numbers 0-255.
bool isIPLiteral(std::string_view text);
// IPv6 text as eight unshortened lower-case hex groups (the form X509Summary stores); text
// without ":" comes back unchanged.
std::string expandedIPv6(std::string_view text);

}  // namespace corvane::TLSHostMatch
