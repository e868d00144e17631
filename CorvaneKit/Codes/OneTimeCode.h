#pragma once
// Finding one-time codes (verification codes, sign-in codes, one-time passwords) in plain mail
// text and ranking them: code-shaped tokens are found, matched with code keywords near them (in
// many languages), tokens that are really prices, dates, phone or order numbers are dropped, and
// the rest are scored by keyword distance and by how they stand on their line.
//
// Positions count user-perceived characters. Text tests match against a folded copy of the text
// with one character for each character, so positions agree between the two. Pure functions;
// the tables are built once, thread-safely, on first use.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Codes/MailCharacters.h"

namespace corvane::OneTimeCode {

// A code-shaped token.
struct Candidate {
    // The token; for a split code its two groups without the separator; for a "G-" code its digits.
    std::string code;
    std::int64_t start = 0;
    std::int64_t end = 0;
    // A mixed code of upper-case letters and digits.
    bool alphanumeric = false;
    friend bool operator==(const Candidate&, const Candidate&) = default;
};

// One code keyword in folded text.
struct Hit {
    std::int64_t start = 0;
    std::int64_t end = 0;
    friend bool operator==(const Hit&, const Hit&) = default;
};

// A candidate that passed ranking.
struct Ranked {
    std::string code;
    std::int64_t rank = 0;
    // Absent when ranked on the strength of a subject keyword alone.
    std::optional<std::int64_t> keywordDistance;
    bool standsAlone = false;
    bool inURL = false;
    friend bool operator==(const Ranked&, const Ranked&) = default;
};

// Each character case-folded and stripped of diacritics on its own, keeping the first character
// of what comes out (the character itself when nothing does).
std::string fold(std::string_view text);
MailCharacters foldCharacters(const MailCharacters& characters);

// Code keywords in folded text, in keyword-table order and, for one keyword, in text order.
std::vector<Hit> keywordHits(const MailCharacters& folded);
// Code-shaped tokens of the unfolded text, in text order.
std::vector<Candidate> candidates(const MailCharacters& text);
// Nothing but spaces and tabs between the range and a line break (or the text's edge) on both
// sides (a full stop and a line break or the end may follow), or a colon right before it.
bool standsAlone(std::int64_t start, std::int64_t end, const MailCharacters& text);
// A list of recovery or backup codes: a code-list phrase anywhere, or 4 candidates standing alone.
bool looksLikeCodeList(std::span<const Candidate> candidates, const MailCharacters& text,
                       const MailCharacters& folded);
// The characters back to the last white space (at most 201) hold "://" or begin with "www.".
bool isInsideLink(std::int64_t position, const MailCharacters& text);
// What the exclusions ask of a whole text rather than of one candidate, found once for all of
// its candidates: whether it names a meeting or a journey, and which of its lines carry commerce
// words.
struct TextSigns {
    bool meeting = false;
    bool travel = false;
    // The character position where each line begins, in order, and whether that line is a
    // shopping line.
    std::vector<std::size_t> lineStarts;
    std::vector<bool> shoppingLines;
};
TextSigns textSigns(const MailCharacters& folded);

// Whether the candidate is a price, quantity, year, phone, date, order or booking number and so on.
bool isExcluded(const Candidate& candidate, const MailCharacters& text, const MailCharacters& folded);
// The same, with the text's signs found beforehand by textSigns(folded).
bool isExcluded(const Candidate& candidate, const MailCharacters& text, const MailCharacters& folded,
                const TextSigns& signs);
// The ranked candidates of a text, in text order; the subject's keywords let stand-alone digit
// codes rank without one in the text.
std::vector<Ranked> rank(std::string_view text, std::string_view subject);
// The best code of a message: the subject's when it yields one, else the body's.
std::optional<std::string> best(std::string_view body, std::string_view subject);

// The first 4000 characters of the first 16000 characters of a body, stripped of quoted history.
std::string preparedBody(std::string_view body);
// The first 4000 characters of a subject: all of it that the code finders read.
std::string preparedSubject(std::string_view subject);

// The currency symbols that mark a number as a price.
std::span<const std::string_view> currencySymbols();

}  // namespace corvane::OneTimeCode

namespace corvane {

// Every character is a number (true for the empty text).
bool isAllDigits(std::string_view text);

}  // namespace corvane
