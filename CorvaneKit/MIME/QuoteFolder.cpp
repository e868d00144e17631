/*
 * Finds where the quoted history of a plain-text mail starts and cuts the text there; separately,
 * opens the folded blocks in rendered HTML. A body is brought to LF line ends and cut into lines,
 * then one forward pass takes the first line that any of several rules accepts as a quote start.
 * The two parts are trimmed and counted before the cut is accepted, so a start that was found can
 * still end in no split. Nothing is kept between calls.
 */
#include "MIME/QuoteFolder.h"

#include "Support/HashCombine.h"
#include "Support/Text.h"

#include <unicode/uchar.h>

#include <array>

namespace corvane {
namespace {


// Removes trailing spaces, tabs, line breaks and other Unicode white space.
std::string_view trimTrailingWhitespace(std::string_view s) {
    std::size_t pos = 0;
    // Scans forward because white space can take several bytes in UTF-8; keep ends just past the
    // last scalar that is not white, so "ab \n" gives 2 and a blank text 0.
    std::size_t keep = 0;
    while (pos < s.size()) {
        const char32_t c = text::nextScalar(s, pos);
        if (!text::isWhitespaceOrNewline(c)) keep = pos;
    }
    return s.substr(0, keep);
}

std::string joinLines(const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace

std::size_t QuoteFolder::alphanumericCount(std::string_view text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = text::nextScalar(text, pos);
        if (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) ++count;
    }
    return count;
}

bool QuoteFolder::isAttributionLine(std::string_view line, std::string_view next) {
    const bool startsOn = line.starts_with("On ");
    if (startsOn && line.ends_with("wrote:")) return true;
    // The length test keeps a short line such as "On it", 5 characters, from pairing with an
    // attribution below it.
    if (startsOn && next.ends_with("wrote:") && text::characterCount(line) > 10) return true;
    if (!line.ends_with(":")) return false;
    const std::string lower = text::lowercased(line);
    // "Am 3. Mai schrieb sie:" passes by "am " and "schrieb". The verb may stand anywhere, so "On
    // Monday she wrote this:" passes too.
    static constexpr std::array<std::string_view, 6> prefixes{"am ", "le ", "el ", "il ", "op ", "on "};
    static constexpr std::array<std::string_view, 6> verbs{"schrieb", "a écrit", "escribió",
                                                           "scritto", "schreef", "wrote"};
    bool prefixed = false;
    for (auto p : prefixes) prefixed = prefixed || lower.starts_with(p);
    if (!prefixed) return false;
    for (auto v : verbs)
        if (lower.find(v) != std::string::npos) return true;
    return false;
}

std::optional<std::size_t> QuoteFolder::plainQuoteStart(const std::vector<std::string_view>& lines) {
    const std::size_t n = lines.size();
    std::vector<std::string_view> trimmed(n);
    for (std::size_t i = 0; i < n; ++i) trimmed[i] = text::trimSpacesAndTabs(lines[i]);

    // Suffix facts, so that the look-aheads of the rules cost nothing per line: whether every line
    // from k on is blank or quoted, and whether some line after i begins with "From:".
    std::vector<char> quotedTail(n + 1, 1);
    // Runs backwards since each entry builds on the one after it: for the lines "Hi", "> a" and ""
    // the result is 0, 1, 1, 1, the last entry being the empty tail.
    for (std::size_t k = n; k-- > 0;)
        quotedTail[k] = quotedTail[k + 1] && (trimmed[k].empty() || trimmed[k].starts_with(">"));
    std::vector<char> fromAfter(n + 1, 0);
    for (std::size_t k = n; k-- > 0;)
        fromAfter[k] = fromAfter[k + 1] || (k + 1 < n && trimmed[k + 1].starts_with("From:"));

    const auto bodyRunsToEnd = [&](std::size_t first) { return first >= n || quotedTail[first]; };

    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view line = trimmed[i];
        const std::string_view next = i + 1 < n ? trimmed[i + 1] : std::string_view{};

        if ((line.starts_with("-----Original Message-----") ||
             line.starts_with("________________________________")) &&
            fromAfter[i])
            return i;

        if (line.starts_with("From:") && i + 1 < n) {
            for (std::size_t k = i + 1; k < n && k <= i + 3; ++k)
                if (trimmed[k].starts_with("Sent:") || trimmed[k].starts_with("Date:")) return i;
        }

        if (isAttributionLine(line, next)) {
            // A two-line attribution has its body at i + 2. With an answer between quotes, as in
            // "On … wrote:", "> a", "No.", "> b", the attribution is refused and the scan goes on
            // to "> b".
            if (bodyRunsToEnd(line.ends_with(":") ? i + 1 : i + 2)) return i;
            continue;  // the quote-mark rule is not tried for an attribution line
        }

        if (line.starts_with(">") && bodyRunsToEnd(i + 1)) return i;
    }
    return std::nullopt;
}

QuoteFolder::PlainSplit QuoteFolder::foldPlain(std::string_view text) {
    std::string normalized;
    normalized.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        normalized += text[i];
    }

    std::vector<std::string_view> lines;
    // The line views point into normalized, so it must stay alive and unchanged until both parts
    // are joined.
    const std::string_view all = normalized;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = all.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(all.substr(start));
            break;
        }
        lines.push_back(all.substr(start, lf - start));
        start = lf + 1;
    }

    const auto quoteStart = plainQuoteStart(lines);
    // Returns the input, not the normalised copy, so an unsplit body keeps its CR LF.
    if (!quoteStart) return {std::string(text), std::nullopt};

    const std::string visibleJoined = joinLines(lines, 0, *quoteStart);
    const std::string quotedJoined = joinLines(lines, *quoteStart, lines.size());
    std::string visible(trimTrailingWhitespace(visibleJoined));
    std::string quoted(trimTrailingWhitespace(quotedJoined));
    // A text quoted from its first line has nothing visible and stays whole, as does one whose
    // quote is just "> ok", which counts 2.
    if (alphanumericCount(visible) >= 1 && alphanumericCount(quoted) >= 12)
        return {std::move(visible), std::move(quoted)};
    return {std::string(text), std::nullopt};
}

std::string QuoteFolder::expanded(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    std::size_t from = 0;
    // The opened form has " open" before its ">", so it does not contain the searched text; that
    // is why a second run changes nothing.
    for (std::size_t at = html.find(opening); at != std::string_view::npos; at = html.find(opening, from)) {
        out.append(html.substr(from, at - from));
        out.append(openedOpening);
        from = at + opening.size();
    }
    out.append(html.substr(from));
    return out;
}

bool QuoteFolder::hasFoldedQuote(std::string_view html) { return html.find(opening) != std::string_view::npos; }

}  // namespace corvane

std::size_t std::hash<corvane::QuoteFolder::PlainSplit>::operator()(
    const corvane::QuoteFolder::PlainSplit& split) const noexcept {
    std::size_t seed = std::hash<std::string>{}(split.visible);
    corvane::hashCombine(seed, std::hash<std::optional<std::string>>{}(split.quoted));
    return seed;
}
