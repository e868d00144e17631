/*
 * Tests a bare address and turns the first failed test into a readable error. validate calls
 * problem and, when that yields a value, joins phrase and displayForm into one message; a passing
 * address builds no string. The tests run in a fixed order, so an address with several faults
 * reports just the earliest.
 */
#include "MIME/EnvelopeAddress.h"

#include "Support/ControlCharacters.h"
#include "Support/Text.h"

namespace corvane::EnvelopeAddress {

namespace {

bool containsWhitespace(std::string_view s) {
    // No increment here: nextScalar moves pos past the scalar it reads.
    for (std::size_t pos = 0; pos < s.size();) {
        if (text::isWhitespaceOrNewline(text::nextScalar(s, pos))) return true;
    }
    return false;
}

}  // namespace

std::string_view phrase(Problem problem) {
    switch (problem) {
        case Problem::empty: return "is empty";
        case Problem::controlCharacter: return "contains a line break or another control character";
        case Problem::angleBracket: return "contains \u201C<\u201D or \u201C>\u201D";
        case Problem::whitespace: return "contains spaces";
        case Problem::tooLong: return "is too long";
        case Problem::notAnAddress: return "isn't an email address";
    }
    return {};
}

std::optional<Problem> problem(std::string_view address) {
    if (address.empty()) return Problem::empty;
    if (containsControlCharacters(address)) return Problem::controlCharacter;
    if (address.find_first_of("<>") != std::string_view::npos) return Problem::angleBracket;
    if (containsWhitespace(address)) return Problem::whitespace;
    if (address.size() > maxLength) return Problem::tooLong;
    auto at = address.find('@');
    // The empty test above keeps size() - 1 from wrapping. For "a@", at is 1, equal to size() - 1,
    // so it fails; "a@b" passes.
    if (at == std::string_view::npos || at == 0 || at == address.size() - 1) return Problem::notAnAddress;
    return std::nullopt;
}

std::string displayForm(std::string_view address) {
    std::string out;
    std::size_t pos = 0;
    // Counting scalars, not bytes, keeps the cut from splitting a multi-byte character.
    for (int count = 0; count < 80 && pos < address.size(); ++count) {
        char32_t c = text::nextScalar(address, pos);
        text::appendScalar(out, isControlCharacter(c) ? U'\u2424' : c);
    }
    return out;
}

std::expected<void, MailError> validate(std::string_view address, std::string_view field) {
    auto found = problem(address);
    if (!found) return {};
    std::string message = "The ";
    message += field;
    message += " address \u201C";
    // A rejected address may hold line breaks, so it is never quoted raw.
    message += displayForm(address);
    message += "\u201D ";
    message += phrase(*found);
    message += ". Nothing was sent.";
    return std::unexpected(MailError::protocolError(std::move(message)));
}

}  // namespace corvane::EnvelopeAddress
