#pragma once
// Where a pinned fingerprint is kept for an endpoint, and for which hosts pins are allowed.
#include <string>
#include <string_view>

namespace corvane::TLSPinning {

// "host:port" with the host trimmed, lower-cased, without one trailing dot, and bracketed when
// it is an IPv6 literal ("[fe80::1]:993").
std::string endpointKey(std::string_view host, int port);
// True for this computer, private and link-local addresses, ".local" and ".home.arpa" names and
// single-label names; false for public hosts and the empty text.
bool isPrivateHost(std::string_view host);

}  // namespace corvane::TLSPinning
