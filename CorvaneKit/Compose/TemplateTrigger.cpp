/*
 * Finds a ";name" shortcut that ends at the caret and picks the templates that fit it. query()
 * walks back from the end of the text and reports the typed name with its place in UTF-16 units.
 * suggestions() folds a typed name, has score() fold and rate each template's name against it, and
 * copies out the best. No state is kept between calls, and score() relies on its first argument
 * being folded already.
 */
#include "Compose/TemplateTrigger.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "Support/CharacterClass.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Marks count as well as letters, so a name typed as a base letter plus a combining accent is not
// broken off at the accent.
bool isAlphanumericUnit(char16_t unit) {
    const int8_t type = u_charType(unit);
    switch (type) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_COMBINING_SPACING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_LETTER_NUMBER:
        case U_OTHER_NUMBER:
            return true;
        default:
            return false;
    }
}

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Punctuation and spaces end a word and are dropped: "follow-up" gives "follow" and "up".
std::vector<std::string> wordsOf(std::string_view folded) {
    std::vector<std::string> words;
    std::string current;
    forEachCharacter(folded, [&](std::string_view c) {
        if (CharacterClass::isLetterOrNumber(c)) {
            current += c;
        } else if (!current.empty()) {
            words.push_back(std::move(current));
            // A moved-from string has no guaranteed content, so it is emptied before the next word
            // starts.
            current.clear();
        }
    });
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

std::string firstCharacter(std::string_view word) {
    std::string first;
    forEachCharacter(word, [&](std::string_view c) {
        if (first.empty()) first = c;
    });
    return first;
}

}  // namespace

std::optional<TemplateTrigger::Query> TemplateTrigger::query(std::string_view text) {
    const icu::UnicodeString units =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    int32_t index = units.length();
    int32_t count = 0;
    while (true) {
        if (index == 0) return std::nullopt;
        const char16_t unit = units.charAt(index - 1);
        if (unit == u';') break;
        if (isSurrogate(unit)) return std::nullopt;
        if (!(isAlphanumericUnit(unit) || unit == u'_' || unit == u'-')) return std::nullopt;
        // The walk gives up at the 33rd unit, so a long run of letters without ";" is not followed
        // to its start.
        if (++count == 33) return std::nullopt;
        --index;
    }
    if (count == 0) return std::nullopt;
    const int32_t semicolon = index - 1;
    // A ";" right after a word is ordinary punctuation: "done;thanks" is no shortcut, while "done
    // ;thanks" gives location 5 and length 7.
    if (semicolon > 0) {
        const char16_t before = units.charAt(semicolon - 1);
        const bool opens = before == u'(' || before == u'[' || before == u'{' || before == 0xFFFC ||
                           (!isSurrogate(before) && text::isWhitespaceOrNewline(before));
        if (!opens) return std::nullopt;
    }
    std::string name;
    units.tempSubString(semicolon + 1, count).toUTF8String(name);
    return Query{std::move(name), semicolon, static_cast<std::int64_t>(count) + 1};
}

std::optional<int> TemplateTrigger::score(std::string_view folded, std::string_view name) {
    const std::string n = text::foldedForSearch(name);
    // The tests run from best to worst and the first hit wins. For "Meeting follow-up", "me"
    // scores 0, "fol" 1, "meetingf" 2, "mf" 3 and "low" 4.
    if (n.starts_with(folded)) return 0;
    const std::vector<std::string> words = wordsOf(n);
    std::string joined, initials;
    for (const std::string& word : words) {
        if (word.starts_with(folded)) return 1;
        joined += word;
        initials += firstCharacter(word);
    }
    if (joined.starts_with(folded)) return 2;
    if (initials.starts_with(folded)) return 3;
    if (n.find(folded) != std::string::npos) return 4;
    return std::nullopt;
}

std::vector<MailTemplate> TemplateTrigger::suggestions(std::string_view typed,
                                                       const std::vector<MailTemplate>& templates,
                                                       std::size_t limit) {
    const std::string folded = text::foldedForSearch(typed);
    std::vector<MailTemplate> out;
    if (folded.empty()) {
        for (std::size_t i = 0; i < templates.size() && out.size() < limit; ++i) out.push_back(templates[i]);
        return out;
    }
    // Scores are paired with list positions, so sorting moves no templates and only those within
    // the limit are copied.
    std::vector<std::pair<int, std::size_t>> ranked;
    for (std::size_t i = 0; i < templates.size(); ++i)
        if (const auto s = score(folded, templates[i].name)) ranked.emplace_back(*s, i);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < ranked.size() && out.size() < limit; ++i)
        out.push_back(templates[ranked[i].second]);
    return out;
}

}  // namespace corvane
