#pragma once
// One mailbox: an optional display name and an address. Parses address headers and typed
// recipient text, tests plausibility, and writes the display and header forms. Pure functions on
// values: no I/O, no shared state.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Json.h"

namespace corvane {

struct MailAddress {
    // Display name; absent when there is none. Values built by the constructor never hold an
    // empty name (a decoded record may).
    std::optional<std::string> name;
    // Local part, at sign, domain: stored exactly as given after trimming.
    std::string email;

    MailAddress() = default;
    // Trims both (white space and newlines); a name that trims to nothing becomes absent.
    MailAddress(std::optional<std::string_view> name, std::string_view email);

    // Plausibility test of a bare address: exactly two non-empty pieces around at signs, a full
    // stop in the second, no U+0020, no control character, no "<" or ">".
    static bool looksValid(std::string_view address);

    // The text after the last at sign, lower-cased; empty without an at sign.
    std::string domain() const;
    // "Name <address>" or the bare address, for display only (no quoting or encoding).
    std::string displayString() const;
    // What one name for this mailbox says: the display name, or the address when the name is
    // absent or holds only white space (a decoded record may carry such a name).
    std::string shownName() const;
    // The form a recipient field takes and reads back as this one address: the bare address, or
    // "Name <address>", with the name in double quotes (its own double quotes as apostrophes)
    // when it holds any of , ; " < > @ ( ).
    std::string recipientText() const;
    // The form written into an address header: bare address, or the name (as is, quoted or as
    // encoded words) followed by " <address>".
    std::string rfc5322() const;

    // One address, or nullopt. Does not require an at sign.
    static std::optional<MailAddress> parse(std::string_view text);
    // The raw pieces of an address list, split at top-level commas (and semicolons outside
    // groups); untrimmed, the last piece always included.
    static std::vector<std::string> splitList(std::string_view value);
    // Every address the list holds, in order; groups flattened, unparsable pieces skipped.
    static std::vector<MailAddress> parseList(std::string_view value);

    // Drops parenthesised comments outside quoted text; with preferComment, returns the comments
    // run together when nothing else remains.
    static std::string removingComments(std::string_view text, bool preferComment);
    // Byte offset of the first ":" outside quotes and comments, searching up to the first "<".
    static std::optional<std::size_t> groupColonIndex(std::string_view text);

    friend bool operator==(const MailAddress&, const MailAddress&) = default;
};

// {"email": ..., "name": ...}: name left out when absent; read without trimming, so a stored
// empty name comes back as a present, empty name.
template <>
struct JsonCodec<MailAddress> {
    static void write(const JsonWriter& out, const MailAddress& address);
    static JsonResult<MailAddress> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailAddress> {
    std::size_t operator()(const corvane::MailAddress& address) const noexcept;
};
