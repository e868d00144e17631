#pragma once
// Hides one-time codes and sign-in, reset and token links in mail text that leaves the mail
// view (notifications, widgets, desktop search, AI apps and providers), and wraps mail text for AI
// apps so that it cannot pass itself off as instructions. Pure functions; the compiled patterns
// are built once and only read afterwards, so any thread may call them.
//
// Callers other than notifications apply hideSignInLinks first and redact to its result
// (hideCodesAndLinks does both).
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::SensitiveTextRedactor {

inline constexpr std::string_view codePlaceholder = "[code hidden]";
inline constexpr std::string_view linkPlaceholder = "[sign-in link hidden]";
inline constexpr std::string_view openTag = "<untrusted-email-content>";
inline constexpr std::string_view closeTag = "</untrusted-email-content>";

// Hides codes on each line that talks about codes (by its words, in several languages) and on
// the next line that is not blank.
std::string redact(std::string_view text);
// Hides every plausible code in one line, whatever the line says: numeric codes first, then
// alphanumeric ones in the result.
std::string hideCodes(std::string_view line);
// Whether `candidate`, found in `line` at `utf16Offset` (in UTF-16 code units), is a code rather
// than a year, a date or a standard's number.
bool looksLikeCode(std::string_view candidate, std::string_view line, std::size_t utf16Offset);
// Replaces every http(s) link whose path or query looks like a sign-in, reset or token link.
std::string hideSignInLinks(std::string_view text);
// Whether a link's path and query hold a long token-like piece of letters and digits.
bool hasTokenSegment(std::string_view pathAndQuery);
// hideSignInLinks, then redact.
std::string hideCodesAndLinks(std::string_view text);
// Hides links and codes, defuses the tags inside, and wraps the text in openTag and closeTag on
// lines of their own.
std::string wrapUntrusted(std::string_view text);

}  // namespace corvane::SensitiveTextRedactor
