#pragma once
// Which model server addresses are accepted: https to any host, plain http only to this computer
// (prompts and mail text would otherwise cross the network in clear text), never with a user,
// query or fragment.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class URLComponents;

namespace LLMEndpointPolicy {

// The address trimmed and without trailing slashes, when it is acceptable; nothing otherwise.
std::optional<URLComponents> validate(std::string_view address);

// "localhost", "::1" (also written out in full) or an IPv4 literal in 127.0.0.0/8, brackets
// and letter case aside. A name that merely begins with "127." is not: it can resolve anywhere.
bool isLoopback(std::string_view host);

// The URL's host as the platform reports it: escapes decoded, IPv6 brackets removed.
std::optional<std::string> hostOf(const URLComponents& url);

}  // namespace LLMEndpointPolicy
}  // namespace corvane
