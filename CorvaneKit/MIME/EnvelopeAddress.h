#pragma once
// Checks on a bare address before it goes into an SMTP envelope or the headers of an outgoing
// message: no line breaks, control characters, angle brackets or spaces, and an "@" with text
// on both sides of the first one. The address grammar itself is not parsed.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "MIME/MailError.h"

namespace corvane::EnvelopeAddress {

// The largest accepted length of an address, in UTF-8 bytes.
inline constexpr std::size_t maxLength = 254;

enum class Problem { empty, controlCharacter, angleBracket, whitespace, tooLong, notAnAddress };

// The phrase used in messages, such as "is empty".
std::string_view phrase(Problem problem);

// The first problem of the address, checked in the order of Problem; nullopt when it passes.
std::optional<Problem> problem(std::string_view address);

// The first 80 scalars, each control character shown as U+2424; safe to quote on one line.
std::string displayForm(std::string_view address);

// Fails with MailError::ProtocolError "The <field> address “<display form>” <phrase>. Nothing
// was sent." for the first problem; succeeds silently for a good address.
std::expected<void, MailError> validate(std::string_view address, std::string_view field);

}  // namespace corvane::EnvelopeAddress
