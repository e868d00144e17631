#pragma once
// One method result of an Authentication-Results field, such as "dkim=pass header.d=example.com".
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace corvane {

struct AuthResult {
    // Lower case, without a version suffix: "dkim", "spf", "dmarc", "compauth" or any other word.
    std::string method;
    // The result word in lower case, as written: "pass", "fail", "softfail", ...
    std::string result;
    // The `reason` property without surrounding double quotes, letter case kept.
    std::optional<std::string> reason;
    // Every other property: key in lower case, value as written without surrounding double quotes.
    std::map<std::string, std::string> properties;

    // The property's value, or nothing.
    std::optional<std::string> property(const std::string& key) const;

    friend bool operator==(const AuthResult&, const AuthResult&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::AuthResult> {
    std::size_t operator()(const corvane::AuthResult& value) const noexcept;
};
