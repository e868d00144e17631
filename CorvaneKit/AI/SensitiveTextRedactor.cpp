#include "AI/SensitiveTextRedactor.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Support/CharacterWalk.h"
#include "Support/Text.h"
#include "Trust/ScanWork.h"

namespace corvane::SensitiveTextRedactor {

namespace {

constexpr std::array<std::string_view, 34> kCodeKeywords{"code",          "otp",
                                                         "one-time",      "one time",
                                                         "passcode",      "pass code",
                                                         "pin",           "verification",
                                                         "verify",        "2fa",
                                                         "two-factor",    "two factor",
                                                         "security code", "login",
                                                         "log in",        "sign in",
                                                         "sign-in",       "token",
                                                         "authenticat",   "confirm",
                                                         "bestätigung",   "sicherheitscode",
                                                         "einmal",        "código",
                                                         "codigo",        "verificación",
                                                         "vérification",  "mot de passe",
                                                         "codice",        "verifica",
                                                         "kod",           "コード",
                                                         "验证码",        "認証"};

constexpr std::array<std::string_view, 25> kLinkKeywords{
    "magic",        "login",   "log-in",   "signin",     "sign-in",  "sign_in",      "verify",
    "verification", "confirm", "activate", "reset",      "password", "passwordless", "otp",
    "one-time",     "onetime", "auth",     "token=",     "code=",    "key=",         "sig=",
    "signature=",   "session", "invite",   "unsubscribe"};

constexpr std::array<std::string_view, 14> kYearWords{"jan", "feb", "mar", "apr", "may", "jun", "jul",
                                                      "aug", "sep", "oct", "nov", "dec", "©",   "copyright"};

constexpr std::array<std::string_view, 4> kStandardPrefixes{"iso ", "iso-", "din ", "en "};

icu::UnicodeString u16(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string u8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Lower case in the root locale, never a language's own rules.
icu::UnicodeString lowered(icu::UnicodeString text) { return text.toLower(icu::Locale::getRoot()); }

template <std::size_t N>
bool containsAny(const icu::UnicodeString& text, const std::array<std::string_view, N>& words) {
    for (const std::string_view word : words)
        if (text.indexOf(u16(word)) >= 0) return true;
    return false;
}

// The patterns, compiled on first use. They are constants of this file: failing to compile one
// is a build fault, and carrying on would let codes and sign-in links through unhidden.
const icu::RegexPattern& compiled(const char* source, std::uint32_t flags) {
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexPattern* pattern = icu::RegexPattern::compile(u16(source), flags, where, status);
    if (U_FAILURE(status) || pattern == nullptr) {
        std::fprintf(stderr, "SensitiveTextRedactor: pattern does not compile: %s\n", u_errorName(status));
        std::abort();
    }
    return *pattern;  // kept for the life of the process
}

const icu::RegexPattern& numericCodePattern() {
    static const icu::RegexPattern& pattern = compiled(
        R"((?<![\p{L}\p{N}.,/:$€£¥+#-])(\d{3,4}[ -]\d{3,4}|\d{4,8})(?![\p{L}\p{N}%]|[.,]\d|[/:]\d))", 0);
    return pattern;
}

const icu::RegexPattern& alphanumericCodePattern() {
    static const icu::RegexPattern& pattern = compiled(
        R"((?<![\p{L}\p{N}-])((?=[A-Z0-9-]*\d)(?=[A-Z0-9-]*[A-Z])[A-Z0-9]{1,4}-?[A-Z0-9]{3,8})(?![\p{L}\p{N}]))",
        0);
    return pattern;
}

const icu::RegexPattern& linkPattern() {
    static const icu::RegexPattern& pattern = compiled(R"(https?://[^\s<>"'\)\]]+)", UREGEX_CASE_INSENSITIVE);
    return pattern;
}

// Blank: nothing but space separators and tabs. A lone carriage return is not blank.
bool isBlank(const icu::UnicodeString& line) {
    for (std::int32_t i = 0; i < line.length();) {
        const UChar32 c = line.char32At(i);
        if (c != u'\t' && u_charType(c) != U_SPACE_SEPARATOR) return false;
        i += U16_LENGTH(c);
    }
    return true;
}

UChar32 firstScalar(std::string_view character) {
    std::size_t position = 0;
    return static_cast<UChar32>(text::nextScalar(character, position));
}

bool isNumber(std::string_view character) {
    return u_getIntPropertyValue(firstScalar(character), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isLetter(std::string_view character) {
    return u_hasBinaryProperty(firstScalar(character), UCHAR_ALPHABETIC);
}

bool endsWithAny(const icu::UnicodeString& text, auto words) {
    for (const std::string_view word : words)
        if (text.endsWith(u16(word))) return true;
    return false;
}

struct Range {
    std::int32_t start;
    std::int32_t end;
};

// Every match of `pattern` in `text` (of capture group `group`), first to last.
std::vector<Range> matches(const icu::RegexPattern& pattern, const icu::UnicodeString& text, int group) {
    std::vector<Range> found;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
    if (U_FAILURE(status)) return found;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const std::int32_t start = matcher->start(group, status);
        const std::int32_t end = matcher->end(group, status);
        if (U_FAILURE(status)) break;
        found.push_back({start, end});
    }
    return found;
}

// Lower case of one UTF-16 unit, as far as the year words can tell: of all characters only the
// ASCII capitals and the Kelvin sign lower-case to ASCII letters on their own (U+0130 gives an
// "i" followed by a combining dot, which no year word contains), so matching these words
// against this unit-for-unit copy finds them where the full lower case of the text does, at the
// same offsets.
char16_t foldedUnit(char16_t unit) {
    if (unit >= u'A' && unit <= u'Z') return static_cast<char16_t>(unit - u'A' + u'a');
    if (unit == u'\u212A') return u'k';
    return unit;
}

// Whether the year words appear before each position of one line, found in one pass over it:
// a year stays a year after a month or the copyright sign ("Jan 2025", "© 2025"), and any such
// word followed by a space anywhere before it counts as well ("may 3, not before 2025").
class YearWords {
public:
    explicit YearWords(const icu::UnicodeString& line) : line_(line) {}

    // Whether the lower case of line[0, at) ends with a year word or holds one followed by a space.
    bool before(std::int32_t at) {
        if (!folded_) fold();
        for (const std::u16string& word : words()) {
            const auto length = static_cast<std::int32_t>(word.size());
            if (length <= at &&
                folded_->compare(static_cast<std::size_t>(at - length), word.size(), word) == 0)
                return true;
        }
        return firstSpacedEnd_ <= at;
    }

private:
    static const std::vector<std::u16string>& words() {
        static const std::vector<std::u16string> inUtf16 = [] {
            std::vector<std::u16string> out;
            for (const std::string_view word : kYearWords) {
                const icu::UnicodeString unicode = u16(word);
                out.emplace_back(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
            }
            return out;
        }();
        return inUtf16;
    }

    void fold() {
        folded_.emplace();
        folded_->reserve(static_cast<std::size_t>(line_.length()));
        for (std::int32_t i = 0; i < line_.length(); ++i) folded_->push_back(foldedUnit(line_.charAt(i)));
        ScanWork::add(static_cast<std::size_t>(line_.length()));
        for (const std::u16string& word : words()) {
            const std::size_t found = folded_->find(word + u' ');
            if (found != std::u16string::npos)
                firstSpacedEnd_ =
                    std::min(firstSpacedEnd_, static_cast<std::int32_t>(found + word.size() + 1));
        }
    }

    const icu::UnicodeString& line_;
    std::optional<std::u16string> folded_;
    std::int32_t firstSpacedEnd_ = INT32_MAX;  // where the first year word and its space end
};

bool looksLikeCodeAt(const icu::UnicodeString& candidate, const icu::UnicodeString& line, std::int32_t at,
                     YearWords& years) {
    std::string kept;
    for (const char c : u8(candidate))
        if (c != ' ' && c != '-') kept += c;
    std::size_t count = 0;
    bool allNumbers = true;
    forEachCharacter(kept, [&](std::string_view character) {
        ++count;
        allNumbers = allNumbers && isNumber(character);
    });
    if (count < 4 || count > 10) return false;
    if (!allNumbers) return true;

    // Only the end of the text before the candidate matters here, so only that much is lowered:
    // a long line with many numbers stays linear. No word boundary: any word ending in "en" and a
    // space keeps the number, as it stands.
    const std::int32_t tailStart = std::max(0, at - 8);
    const icu::UnicodeString tail = lowered(icu::UnicodeString(line, tailStart, at - tailStart));
    if (endsWithAny(tail, kStandardPrefixes)) return false;

    const bool asciiDigits = kept.size() == 4 && std::all_of(kept.begin(), kept.end(),
                                                             [](char c) { return c >= '0' && c <= '9'; });
    if (!asciiDigits) return true;
    const int number = std::stoi(kept);
    if (number < 1900 || number > 2100) return true;
    // A date ("Jan 2025") or a year after the copyright sign.
    return !years.before(at);
}

// `text` with each of `ranges` (in order, apart) replaced by `placeholder`, built front to back so
// that no replacement moves the rest of the text.
icu::UnicodeString replaced(const icu::UnicodeString& text, const std::vector<Range>& ranges,
                            const icu::UnicodeString& placeholder) {
    icu::UnicodeString out;
    std::int32_t copied = 0;
    for (const Range& range : ranges) {
        out.append(text, copied, range.start - copied);
        out.append(placeholder);
        copied = range.end;
    }
    out.append(text, copied, text.length() - copied);
    ScanWork::add(static_cast<std::size_t>(out.length()));
    return out;
}

void hideCodesMatching(const icu::RegexPattern& pattern, icu::UnicodeString& line) {
    std::vector<Range> codes = matches(pattern, line, 1);
    // Each judgement reads only the candidate and the text before it.
    YearWords years(line);
    std::erase_if(codes, [&](const Range& range) {
        const icu::UnicodeString candidate(line, range.start, range.end - range.start);
        ScanWork::add(static_cast<std::size_t>(candidate.length()));
        return !looksLikeCodeAt(candidate, line, range.start, years);
    });
    if (!codes.empty()) line = replaced(line, codes, u16(codePlaceholder));
}

icu::UnicodeString hideCodesIn(icu::UnicodeString line) {
    hideCodesMatching(numericCodePattern(), line);
    hideCodesMatching(alphanumericCodePattern(), line);
    return line;
}

// Replaces every occurrence of `what`, in any letter case, by `with`.
icu::UnicodeString replacedIgnoringCase(const icu::UnicodeString& text, std::string_view what,
                                        std::string_view with) {
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(u16(what), text, UREGEX_LITERAL | UREGEX_CASE_INSENSITIVE, status);
    if (U_FAILURE(status)) return text;
    icu::UnicodeString result = matcher.replaceAll(u16(with), status);
    return U_SUCCESS(status) ? result : text;
}

}  // namespace

std::string redact(std::string_view text) {
    const icu::UnicodeString whole = u16(text);
    icu::UnicodeString result;
    int toTreat = 0;
    std::int32_t lineStart = 0;
    while (true) {
        std::int32_t lineEnd = whole.indexOf(u'\n', lineStart);
        const bool last = lineEnd < 0;
        if (last) lineEnd = whole.length();
        icu::UnicodeString line(whole, lineStart, lineEnd - lineStart);
        ScanWork::add(static_cast<std::size_t>(line.length()));

        const bool hasKeyword = containsAny(lowered(line), kCodeKeywords);
        if (hasKeyword) {
            toTreat = 2;
            line = hideCodesIn(std::move(line));
        } else if (toTreat > 0) {
            line = hideCodesIn(std::move(line));
        }
        // Blank lines between a keyword line and the next one do not use up the count.
        if ((hasKeyword || !isBlank(line)) && toTreat > 0) --toTreat;

        result.append(line);
        if (last) break;
        result.append(u'\n');
        lineStart = lineEnd + 1;
    }
    return u8(result);
}

std::string hideCodes(std::string_view line) { return u8(hideCodesIn(u16(line))); }

bool looksLikeCode(std::string_view candidate, std::string_view line, std::size_t utf16Offset) {
    const icu::UnicodeString whole = u16(line);
    const auto at = static_cast<std::int32_t>(
        std::min<std::size_t>(utf16Offset, static_cast<std::size_t>(whole.length())));
    YearWords years(whole);
    return looksLikeCodeAt(u16(candidate), whole, at, years);
}

std::string hideSignInLinks(std::string_view text) {
    const icu::UnicodeString whole = u16(text);
    std::vector<Range> links = matches(linkPattern(), whole, 0);
    std::erase_if(links, [&](const Range& range) {
        const icu::UnicodeString link =
            lowered(icu::UnicodeString(whole, range.start, range.end - range.start));
        ScanWork::add(static_cast<std::size_t>(link.length()));
        // Past the scheme's two slashes; the host runs up to the first "/" or "?" and is never
        // looked at.
        const std::int32_t slash = link.indexOf(u'/');
        const icu::UnicodeString rest(link, slash + 2);
        std::int32_t pathStart = rest.length();
        for (std::int32_t i = 0; i < rest.length(); ++i)
            if (rest.charAt(i) == u'/' || rest.charAt(i) == u'?') {
                pathStart = i;
                break;
            }
        const icu::UnicodeString pathAndQuery(rest, pathStart);
        return !containsAny(pathAndQuery, kLinkKeywords) && !hasTokenSegment(u8(pathAndQuery));
    });
    return u8(links.empty() ? whole : replaced(whole, links, u16(linkPlaceholder)));
}

bool hasTokenSegment(std::string_view pathAndQuery) {
    std::size_t start = 0;
    while (start <= pathAndQuery.size()) {
        std::size_t end = pathAndQuery.find_first_of("/?&=#", start);
        if (end == std::string_view::npos) end = pathAndQuery.size();
        const std::string_view piece = pathAndQuery.substr(start, end - start);
        if (!piece.empty()) {
            std::size_t count = 0;
            bool allowed = true;
            bool hasLetter = false;
            bool hasNumber = false;
            forEachCharacter(piece, [&](std::string_view character) {
                ++count;
                const bool letter = isLetter(character);
                const bool number = isNumber(character);
                hasLetter = hasLetter || letter;
                hasNumber = hasNumber || number;
                if (!letter && !number && character != "_" && character != "-" && character != ".")
                    allowed = false;
            });
            if (count >= 24 && allowed && hasLetter && hasNumber) return true;
        }
        start = end + 1;
    }
    return false;
}

std::string hideCodesAndLinks(std::string_view text) { return redact(hideSignInLinks(text)); }

std::string wrapUntrusted(std::string_view text) {
    icu::UnicodeString body = u16(hideCodesAndLinks(text));
    body = replacedIgnoringCase(body, "<untrusted-email-content", "<untrusted-email-content-");
    body = replacedIgnoringCase(body, "</untrusted-email-content", "</untrusted-email-content-");
    std::string wrapped(openTag);
    wrapped += '\n';
    wrapped += u8(body);
    wrapped += '\n';
    wrapped += closeTag;
    return wrapped;
}

}  // namespace corvane::SensitiveTextRedactor
