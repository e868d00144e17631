#pragma once
// Checks addresses and short header texts that come from outside the compose window (mail links,
// desktop intents, AI apps) before they reach an outgoing message: hidden characters, smuggled
// line breaks, several recipients where one is expected, over-long parts and unusable domains are
// refused with a reason the caller can show. Pure functions.
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "MIME/MailAddress.h"

namespace corvane::RecipientGuard {

enum class Rejection {
    empty,
    controlCharacters,
    invisibleCharacters,
    multipleAddresses,
    malformed,
    tooLong,
    invalidDomain
};

// The user-facing text of a refusal.
std::string_view message(Rejection rejection);

struct Accepted {
    // Local part, "@" and the domain in ASCII form; the display name trimmed, absent when empty.
    MailAddress address;
    std::string asciiDomain;
    // True when the ASCII domain has an "xn--" label.
    bool isInternational = false;

    friend bool operator==(const Accepted&, const Accepted&) = default;
};

struct RejectedInput {
    // The refused text with hidden characters made visible, at most 80 characters and "…".
    std::string input;
    Rejection reason;

    friend bool operator==(const RejectedInput&, const RejectedInput&) = default;
};

struct ListResult {
    // In input order, without repeats of the same address (letter case ignored).
    std::vector<Accepted> accepted;
    std::vector<RejectedInput> rejected;

    friend bool operator==(const ListResult&, const ListResult&) = default;
};

// One recipient field's text (it may hold several comma-separated addresses).
ListResult check(std::string_view field);
// Several such texts; blank entries are skipped without a trace. repeatWork, when given, receives
// the address keys made and compared while removing repeats (tests check it stays linear).
ListResult checkList(std::span<const std::string> fields, std::size_t* repeatWork = nullptr);
// Exactly one address.
std::expected<Accepted, Rejection> validate(std::string_view address);

// The address for showing: an international domain in its readable form followed by its ASCII
// form in parentheses; with a display name, "Name <address>".
std::string display(const Accepted& accepted);
// The header form of one address, the name cleaned (200 characters); without a name the e-mail
// text as it is.
std::string headerAddress(std::optional<std::string_view> name, std::string_view email);
// The header forms of the addresses joined with ", ".
std::string headerValue(std::span<const Accepted> accepted);

// A free text (display name, subject, label) on one line: see cleanedText.
std::string cleaned(std::string_view text, std::size_t limit);
// A body: controls other than tab, line feed and carriage return, and the bidirectional
// embeddings, overrides and isolates are dropped.
std::string removingControlCharacters(std::string_view text);
// Control and invisible scalars written as "\u{HEX}"; once the result holds `limit` characters,
// "…" is appended and the rest dropped.
std::string visible(std::string_view text, std::size_t limit);
// A message identifier in angle brackets (added when missing), or nothing when it is blank, over
// 998 bytes, has no "@", or holds anything but printable ASCII without spaces and brackets.
std::optional<std::string> safeMessageID(std::optional<std::string_view> id);

// U+0000-U+001F and U+007F-U+009F.
bool isControl(char32_t c);
// See isInvisibleCharacter.
bool isInvisible(char32_t c);
bool containsUnsafeCharacters(std::string_view text);
// Two or more labels of ASCII letters, digits and inner hyphens, each 1-63 bytes, 253 bytes in
// all, the last label not all digits.
bool isValidASCIIDomain(std::string_view domain);

}  // namespace corvane::RecipientGuard
