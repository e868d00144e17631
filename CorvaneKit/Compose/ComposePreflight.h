#pragma once
// The recipient check made before a message is sent: every token of the To, Cc and Bcc fields
// that cannot go into the envelope or headers becomes a problem with a sentence for the user.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct ComposePreflight {
    enum class Field { to, cc, bcc };
    // "To", "Cc", "Bcc".
    static std::string_view rawValue(Field field);
    static std::optional<Field> fieldFromRawValue(std::string_view raw);

    enum class Reason { notAnAddress, incomplete, whitespace, controlCharacter, angleBracket, tooLong };
    // The sentence that follows the quoted token, such as " isn't an email address.".
    static std::string_view sentence(Reason reason);

    struct AddressProblem {
        Field field = Field::to;
        std::string text;  // the token's display form: 80 scalars at most, control characters shown
        Reason reason = Reason::notAnAddress;

        // The field's raw value, ":" and the text.
        std::string id() const;
        // “text” and the reason's sentence.
        std::string message() const;

        friend bool operator==(const AddressProblem&, const AddressProblem&) = default;
    };

    struct Report {
        std::vector<AddressProblem> problems;  // To, then Cc, then Bcc, each in token order
        std::int64_t recipientCount = 0;       // good tokens over all three fields

        // Nothing usable and nothing wrong was typed.
        bool isEmpty() const { return recipientCount == 0 && problems.empty(); }
        // The first problem's message, with " (and N more)" when there are others; none without problems.
        std::optional<std::string> summary() const;

        friend bool operator==(const Report&, const Report&) = default;
    };

    // The field's pieces between top-level commas and semicolons, trimmed; empty pieces and lone
    // ";" dropped.
    static std::vector<std::string> tokens(std::string_view field);
    // What is wrong with one token (not trimmed first), or nullopt for a good recipient.
    static std::optional<Reason> reason(std::string_view token);
    // The text trimmed of white space and line breaks is a good recipient.
    static bool isAcceptableRecipient(std::string_view text);
    static std::vector<AddressProblem> problems(std::string_view text, Field field);
    static Report check(std::string_view to, std::string_view cc, std::string_view bcc);
};

}  // namespace corvane
