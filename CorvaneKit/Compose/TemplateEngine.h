#pragma once
// Template text cut into literal text and blanks, filled from a dictionary, and the values the app
// fills by itself: the recipient's and sender's names and addresses and the date, time and
// weekday in the user's calendar and locale.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <unicode/uversion.h>

#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
class Locale;
U_NAMESPACE_END

namespace corvane {

struct TemplateEngine {
    struct Text {
        std::string text;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Variable {
        std::string name;  // trimmed, lower case
        friend bool operator==(const Variable&, const Variable&) = default;
    };
    using Token = std::variant<Text, Variable>;

    // "first_name", "last_name", "name", "email", "date", "time", "weekday", "my_name",
    // "my_first_name", "my_email".
    static const std::set<std::string>& automaticVariableNames();

    // A blank is "{{", a name of 1 to 40 letters, numbers, "_" or "-" (spaces and tabs around it
    // allowed), "}}"; any other "{{...}}" stays literal text.
    static std::vector<Token> tokenize(std::string_view text);
    // Each blank replaced by its value; a blank without one stays visible in its normalised form.
    static std::string render(std::string_view text, const std::map<std::string, std::string>& values);
    static std::vector<std::string> variables(std::string_view text);
    // Only the non-empty values; recipient values only with a recipient address, sender values
    // only with a sender address.
    static std::map<std::string, std::string> automaticValues(
        const std::optional<std::string>& recipientName, const std::optional<std::string>& recipientAddress,
        const std::optional<std::string>& senderName, const std::optional<std::string>& senderAddress,
        Date date, const icu::Calendar& calendar, const icu::Locale& locale);
    // First and last name from "First Last", "Last, First", or else from the address's local part.
    static std::pair<std::string, std::string> nameParts(const std::optional<std::string>& displayName,
                                                         std::string_view address);
    // "next_step" -> "Next step".
    static std::string label(std::string_view name);
};

}  // namespace corvane
