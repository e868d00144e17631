#pragma once
// The value of one Authentication-Results header field (RFC 8601) read into the authserv-id of
// the server that wrote it and one result per reported method. A tolerant reader: it never fails
// on malformed input, skips what it cannot read and accepts fields without an authserv-id (as
// Microsoft writes them). Whether a field can be believed is not decided here (see
// AuthenticationResults::evaluate).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Trust/AuthResult.h"

namespace corvane {

struct AuthenticationResultsHeader {
    // Lower case, without the optional version; empty when the field names none.
    std::string authservID;
    // In field order; one method may occur several times (one DKIM result per signature).
    std::vector<AuthResult> results;

    // Nothing when the value holds no non-blank segment (empty, blank, only comments and
    // semicolons). The value may still hold its line breaks.
    static std::optional<AuthenticationResultsHeader> parse(std::string_view value);

    // The steps of parse, on user-perceived characters.
    // Comments removed (nesting; not inside quoted strings; a backslash escapes one character),
    // then every CR and LF replaced by a space.
    static std::string removingComments(std::string_view value);
    // Split at ";" outside double quotes, each piece trimmed of blanks, empty pieces dropped.
    static std::vector<std::string> segments(std::string_view value);
    // Split at white space outside double quotes, with "key = value" written with spaces joined
    // back into one "key=value" token.
    static std::vector<std::string> tokens(std::string_view segment);

    friend bool operator==(const AuthenticationResultsHeader&, const AuthenticationResultsHeader&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::AuthenticationResultsHeader> {
    std::size_t operator()(const corvane::AuthenticationResultsHeader& value) const noexcept;
};
