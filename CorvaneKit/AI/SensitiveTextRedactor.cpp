#include "AI/SensitiveTextRedactor.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "Support/CharacterWalk.h"
#include "Support/Text.h"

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

bool looksLikeCodeAt(const icu::UnicodeString& candidate, const icu::UnicodeString& line, std::int32_t at) {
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
    const icu::UnicodeString prefix = lowered(icu::UnicodeString(line, 0, at));
    if (endsWithAny(prefix, kYearWords)) return false;
    for (const std::string_view word : kYearWords)
        if (prefix.indexOf(u16(std::string(word) + " ")) >= 0) return false;
    return true;
}

void hideCodesMatching(const icu::RegexPattern& pattern, icu::UnicodeString& line) {
    const std::vector<Range> found = matches(pattern, line, 1);
    const icu::UnicodeString placeholder = u16(codePlaceholder);
    // Last to first, so that a replacement never moves a match still to be treated.
    for (auto range = found.rbegin(); range != found.rend(); ++range) {
        const icu::UnicodeString candidate(line, range->start, range->end - range->start);
        if (looksLikeCodeAt(candidate, line, range->start))
            line.replace(range->start, range->end - range->start, placeholder);
    }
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
    return looksLikeCodeAt(u16(candidate), whole, at);
}

std::string hideSignInLinks(std::string_view text) {
    icu::UnicodeString result = u16(text);
    const std::vector<Range> found = matches(linkPattern(), result, 0);
    const icu::UnicodeString placeholder = u16(linkPlaceholder);
    for (auto range = found.rbegin(); range != found.rend(); ++range) {
        const icu::UnicodeString link =
            lowered(icu::UnicodeString(result, range->start, range->end - range->start));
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
        if (containsAny(pathAndQuery, kLinkKeywords) || hasTokenSegment(u8(pathAndQuery)))
            result.replace(range->start, range->end - range->start, placeholder);
    }
    return u8(result);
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
