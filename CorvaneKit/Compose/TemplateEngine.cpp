/*
 * Fills "{{name}}" placeholders in templates and supplies the values for the built-in ones.
 * tokenize() splits the text into literal and variable tokens, and both render() and variables()
 * work from those tokens, so they agree on what counts as a placeholder. automaticValues() derives
 * names through nameParts() and dates through ICU, and its map is in the form that render() takes.
 * Names are lower-cased while splitting, so the keys of any map given to render() must be in lower
 * case.
 */
#include "Compose/TemplateEngine.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <memory>
#include <unordered_set>

#include "Support/CharacterClass.h"
#include "Support/CharacterWalk.h"
#include "Support/IcuInstant.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Allows 1 to 40 characters, counted as forEachCharacter delivers them and not as bytes. A space
// inside fails the test, so "{{first name}}" stays literal text.
bool isVariableName(std::string_view inner) {
    if (inner.empty()) return false;
    std::size_t count = 0;
    bool ok = true;
    forEachCharacter(inner, [&](std::string_view c) {
        ++count;
        if (!(c == "_" || c == "-" || CharacterClass::isLetterOrNumber(c))) ok = false;
    });
    return ok && count <= 40;
}

// The first character in upper case, the rest unchanged.
std::string capitalized(std::string_view word) {
    std::string first;
    std::size_t rest = 0;
    forEachCharacter(word, [&](std::string_view c) {
        if (rest == 0 && first.empty()) {
            first = text::uppercased(c);
            // The length comes from the original character, since its upper-case form can take a
            // different number of bytes.
            rest = c.size();
        }
    });
    return first + std::string(word.substr(rest));
}

// Splits at any byte found in `separators` and drops empty pieces, so "a..b" at "." gives "a" and
// "b". The pieces are views into `text`, which must outlive them.
std::vector<std::string_view> piecesAt(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // Runs one step past the last byte so that the final piece is added too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && separators.find(text[i]) == std::string_view::npos) continue;
        if (i > start) out.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return out;
}

// The date's text for each skeleton, localized, through one formatter set to the calendar, the
// locale and the calendar's time zone; empty texts when the locale data cannot be had.
std::vector<std::string> formatted(std::initializer_list<const char16_t*> skeletons, Date date,
                                   const icu::Calendar& calendar, const icu::Locale& locale) {
    // Sized up front, so callers can index a text for each skeleton even after a failure.
    std::vector<std::string> out(skeletons.size());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // The "d" pattern is a placeholder that applyPattern replaces for each skeleton.
    icu::SimpleDateFormat format(icu::UnicodeString(u"d"), locale, status);
    if (U_FAILURE(status) || !generator) return out;
    format.setCalendar(calendar);
    format.setTimeZone(calendar.getTimeZone());
    std::size_t index = 0;
    for (const char16_t* skeleton : skeletons) {
        // A fresh status for each skeleton, because ICU calls do nothing once given a failed one.
        // A skeleton that fails leaves its own text empty and the others intact.
        UErrorCode patternStatus = U_ZERO_ERROR;
        const icu::UnicodeString pattern =
            generator->getBestPattern(icu::UnicodeString(skeleton), patternStatus);
        if (U_SUCCESS(patternStatus)) {
            format.applyPattern(pattern);
            icu::UnicodeString text;
            format.format(IcuInstant::from(date).millis, text);
            text.toUTF8String(out[index]);
        }
        ++index;
    }
    return out;
}

}  // namespace

// These are the same ten names that automaticValues() can set; the two lists have to be kept in
// step.
const std::set<std::string>& TemplateEngine::automaticVariableNames() {
    static const std::set<std::string> names{"first_name",    "last_name", "name",    "email",
                                             "date",          "time",      "weekday", "my_name",
                                             "my_first_name", "my_email"};
    return names;
}

std::vector<TemplateEngine::Token> TemplateEngine::tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::string_view rest = text;
    while (true) {
        const std::size_t open = rest.find("{{");
        if (open == std::string_view::npos) break;
        // May add an empty literal: "{{a}}" gives an empty text and then the variable.
        tokens.push_back(Text{std::string(rest.substr(0, open))});
        const std::size_t close = rest.find("}}", open + 2);
        // Without a closing "}}" the remainder stays literal, braces included.
        if (close == std::string_view::npos) {
            tokens.push_back(Text{std::string(rest.substr(open))});
            return tokens;
        }
        const std::string_view inner = text::trimWhitespace(rest.substr(open + 2, close - open - 2));
        // A name that does not qualify is kept exactly as written, and the search resumes after
        // its "}}". In "{{a {{b}}" the inner text is "a {{b", so the whole stretch is literal.
        if (isVariableName(inner))
            tokens.push_back(Variable{text::lowercased(inner)});
        else
            tokens.push_back(Text{std::string(rest.substr(open, close + 2 - open))});
        rest.remove_prefix(close + 2);
    }
    if (!rest.empty()) tokens.push_back(Text{std::string(rest)});
    return tokens;
}

std::string TemplateEngine::render(std::string_view text, const std::map<std::string, std::string>& values) {
    std::string out;
    for (const Token& token : tokenize(text)) {
        if (const auto* literal = std::get_if<Text>(&token)) {
            out += literal->text;
            continue;
        }
        const std::string& name = std::get<Variable>(token).name;
        const auto found = values.find(name);
        // An unknown variable is written back in its normalized form, "{{ Foo }}" as "{{foo}}".
        // Inserted values are not scanned again, so braces inside a value stay as they are.
        out += found != values.end() ? found->second : "{{" + name + "}}";
    }
    return out;
}

// Lists each name once, in order of first appearance; "{{A}} {{a}}" gives just "a".
std::vector<std::string> TemplateEngine::variables(std::string_view text) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const Token& token : tokenize(text))
        if (const auto* variable = std::get_if<Variable>(&token))
            if (seen.insert(variable->name).second) names.push_back(variable->name);
    return names;
}

// Returns first and last name, either of which may be empty. The address is used only when the
// display name is absent or blank.
std::pair<std::string, std::string> TemplateEngine::nameParts(const std::optional<std::string>& displayName,
                                                              std::string_view address) {
    if (displayName && !text::trimWhitespace(*displayName).empty()) {
        const std::string_view name = *displayName;
        if (name.find(',') != std::string_view::npos) {
            // "Last, First": at most two pieces around the first comma, empty ones dropped.
            std::vector<std::string> pieces;
            std::size_t start = 0;
            while (start <= name.size()) {
                const std::size_t comma = name.find(',', start);
                // Once one piece is held, the rest is taken whole, later commas included: "A, B,
                // C" gives "A" and "B, C".
                if (comma == std::string_view::npos || pieces.size() == 1) {
                    if (start < name.size()) pieces.emplace_back(text::trimWhitespace(name.substr(start)));
                    break;
                }
                if (comma > start)
                    pieces.emplace_back(text::trimWhitespace(name.substr(start, comma - start)));
                start = comma + 1;
            }
            if (pieces.size() == 2) return {pieces[1], pieces[0]};
            // A single piece, as in "Name,", serves as both first and last name.
            if (pieces.size() == 1) return {pieces[0], pieces[0]};
            return {};
        }
        // Words between the first and the last are left out: "A B C" gives "A" and "C".
        const auto words = piecesAt(name, " ");
        if (words.empty()) return {};
        return {std::string(words.front()), words.size() >= 2 ? std::string(words.back()) : std::string()};
    }
    const auto local = piecesAt(address, "@");
    // Guesses the name from the part before the "@": "first.last" gives "First" and "Last", while
    // a part without separators gives a first name alone.
    const auto parts = local.empty() ? std::vector<std::string_view>() : piecesAt(local.front(), "._-");
    if (parts.empty()) return {};
    return {capitalized(parts.front()), parts.size() >= 2 ? capitalized(parts.back()) : std::string()};
}

std::map<std::string, std::string> TemplateEngine::automaticValues(
    const std::optional<std::string>& recipientName, const std::optional<std::string>& recipientAddress,
    const std::optional<std::string>& senderName, const std::optional<std::string>& senderAddress, Date date,
    const icu::Calendar& calendar, const icu::Locale& locale) {
    std::map<std::string, std::string> values;
    // The address decides: without it no recipient values are set, even if a name was given. The
    // sender is handled the same way.
    if (recipientAddress) {
        auto [first, last] = nameParts(recipientName, *recipientAddress);
        // Has to come before the next line, which moves `first` away.
        values["name"] = recipientName ? *recipientName : first;
        values["first_name"] = std::move(first);
        values["last_name"] = std::move(last);
        values["email"] = *recipientAddress;
    }
    if (senderAddress) {
        auto [first, last] = nameParts(senderName, *senderAddress);
        values["my_name"] = senderName ? *senderName : first;
        values["my_first_name"] = std::move(first);
        values["my_email"] = *senderAddress;
    }
    // The indexes below follow the order of these skeletons. The "j" asks ICU for the hour style
    // that the locale prefers.
    const std::vector<std::string> texts = formatted({u"dMMMMy", u"jmm", u"EEEE"}, date, calendar, locale);
    values["date"] = texts[0];
    values["time"] = texts[1];
    values["weekday"] = texts[2];
    // Dropping empty values makes render() leave the placeholder visible instead of putting
    // nothing in its place.
    std::erase_if(values, [](const auto& entry) { return entry.second.empty(); });
    return values;
}

// Makes a readable caption from a variable name: "first_name" becomes "First name".
std::string TemplateEngine::label(std::string_view name) {
    std::string spaced(name);
    for (char& c : spaced)
        if (c == '_' || c == '-') c = ' ';
    return capitalized(spaced);
}

}  // namespace corvane
