/*
 * Splits the recipient fields into tokens and judges each one, giving either a counted recipient
 * or a problem worded for the user. check and problems both run tokens, then reason, and keep the
 * token's display form with the reason found. message and summary build their text from those
 * stored parts later, so nothing is parsed again.
 */
#include "Compose/ComposePreflight.h"

#include "MIME/EnvelopeAddress.h"
#include "MIME/MailAddress.h"
#include "Support/ControlCharacters.h"
#include "Support/Text.h"

namespace corvane {

std::string_view ComposePreflight::rawValue(Field field) {
    switch (field) {
        case Field::to:
            return "To";
        case Field::cc:
            return "Cc";
        case Field::bcc:
            return "Bcc";
    }
    return "To";
}

std::optional<ComposePreflight::Field> ComposePreflight::fieldFromRawValue(std::string_view raw) {
    for (Field field : {Field::to, Field::cc, Field::bcc})
        if (rawValue(field) == raw) return field;
    return std::nullopt;
}

// Each text starts with a space because message() appends it directly to the closing quotation
// mark.
std::string_view ComposePreflight::sentence(Reason reason) {
    switch (reason) {
        case Reason::notAnAddress:
            return " isn't an email address.";
        case Reason::incomplete:
            return " isn't a complete address.";
        case Reason::whitespace:
            return " contains a space.";
        case Reason::controlCharacter:
            return " contains a line break.";
        case Reason::angleBracket:
            return " contains \u201C<\u201D or \u201C>\u201D.";
        case Reason::tooLong:
            return " is too long to be an address.";
    }
    return " isn't an email address.";
}

std::string ComposePreflight::AddressProblem::id() const { return std::string(rawValue(field)) + ":" + text; }

std::string ComposePreflight::AddressProblem::message() const {
    return "\u201C" + text + "\u201D" + std::string(sentence(reason));
}

// Only the first problem is spelled out. With three problems its message is followed by " (and 2
// more)".
std::optional<std::string> ComposePreflight::Report::summary() const {
    if (problems.empty()) return std::nullopt;
    std::string line = problems.front().message();
    if (problems.size() > 1) line += " (and " + std::to_string(problems.size() - 1) + " more)";
    return line;
}

std::vector<std::string> ComposePreflight::tokens(std::string_view field) {
    std::vector<std::string> out;
    for (const std::string& piece : MailAddress::splitList(field)) {
        const std::string_view trimmed = text::trimWhitespaceAndNewlines(piece);
        if (!trimmed.empty() && trimmed != ";") out.emplace_back(trimmed);
    }
    return out;
}

// The order of the tests decides which reason the user sees. Control characters are looked for in
// the raw token, before any trimming or parsing could drop them. Then come parsing, the envelope
// rules and last the check for a complete address.
std::optional<ComposePreflight::Reason> ComposePreflight::reason(std::string_view token) {
    if (containsControlCharacters(token)) return Reason::controlCharacter;
    // The ";" that ends an address group stays in its piece; the address is read without it.
    if (token.ends_with(';')) token = text::trimWhitespace(token.substr(0, token.size() - 1));
    const auto parsed = MailAddress::parse(token);
    if (!parsed) return Reason::notAnAddress;
    if (const auto problem = EnvelopeAddress::problem(parsed->email)) {
        switch (*problem) {
            case EnvelopeAddress::Problem::empty:
            case EnvelopeAddress::Problem::notAnAddress:
                return Reason::notAnAddress;
            case EnvelopeAddress::Problem::controlCharacter:
                return Reason::controlCharacter;
            case EnvelopeAddress::Problem::angleBracket:
                return Reason::angleBracket;
            case EnvelopeAddress::Problem::whitespace:
                return Reason::whitespace;
            case EnvelopeAddress::Problem::tooLong:
                return Reason::tooLong;
        }
    }
    // Reached only by an address that the envelope check accepts, so "incomplete" never hides a
    // more exact reason.
    if (!MailAddress::looksValid(parsed->email)) return Reason::incomplete;
    return std::nullopt;
}

// Trims first because reason() doesn't, and a line break left at the end would reach its control
// character test.
bool ComposePreflight::isAcceptableRecipient(std::string_view text) {
    return !reason(text::trimWhitespaceAndNewlines(text)).has_value();
}

std::vector<ComposePreflight::AddressProblem> ComposePreflight::problems(std::string_view text, Field field) {
    std::vector<AddressProblem> out;
    for (const std::string& token : tokens(text))
        if (const auto why = reason(token)) out.push_back({field, EnvelopeAddress::displayForm(token), *why});
    return out;
}

// The order of the array fixes the order of the problems. Repeated addresses aren't merged, so the
// same one in To and Cc counts as two recipients.
ComposePreflight::Report ComposePreflight::check(std::string_view to, std::string_view cc,
                                                 std::string_view bcc) {
    Report report;
    const std::pair<Field, std::string_view> fields[] = {{Field::to, to}, {Field::cc, cc}, {Field::bcc, bcc}};
    for (const auto& [field, text] : fields) {
        for (const std::string& token : tokens(text)) {
            if (const auto why = reason(token))
                report.problems.push_back({field, EnvelopeAddress::displayForm(token), *why});
            else
                ++report.recipientCount;
        }
    }
    return report;
}

}  // namespace corvane
