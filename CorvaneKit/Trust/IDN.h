#pragma once
// International domain names between their readable form and their ASCII ("xn--") form, label by
// label with Punycode. Only canonical composition and lower-casing are applied on the way to
// ASCII, not the full IDNA mapping and validity rules: these forms are for showing and checking
// addresses, not for deciding what a registry would allow.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::IDN {

// Each "xn--" label (prefix in any case) decoded; a label that fails to decode comes back
// lower-cased with its prefix; other labels are left as they are, case included.
std::string toUnicode(std::string_view domain);
// Each label composed (NFC) and lower-cased, and written as "xn--" plus Punycode when it holds a
// character beyond ASCII. Empty labels stay. Nothing when a label cannot be encoded, a label is
// over 63 bytes or the whole name 254 bytes or more.
std::optional<std::string> toASCII(std::string_view domain);
// The text shown for a domain: a plain ASCII domain as it is; otherwise the readable form
// followed by the ASCII form in parentheses when the two differ. A readable form that holds
// control or invisible characters is not shown: the ASCII form alone is.
std::string displayForm(std::string_view domain);
// True when the domain holds a character beyond ASCII or a label beginning with "xn--".
bool isInternational(std::string_view domain);

}  // namespace corvane::IDN
