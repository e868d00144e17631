/*
 * Resolves a link target to a host, a short destination and at most one warning, and rewrites the
 * anchors of an HTML body to carry that result. inspect and markRiskyLinks both go through
 * inspectWith, which parses the target, settles the host and asks warningFor; that looks at the
 * user part first and leaves the rest to hostWarning. inspect passes no memo, while markRiskyLinks
 * keeps two maps for the length of one call, one by decoded target and one by host, both valid
 * only for that call's set of known domains. Scanned bytes are reported to ScanWork.
 */
#include "Trust/LinkInspector.h"

#include <unicode/uchar.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "MIME/HTMLText.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"
#include "Support/URLComponents.h"
#include "Trust/HTMLTag.h"
#include "Trust/Lookalike.h"
#include "Trust/Punycode.h"
#include "Trust/ScanWork.h"

namespace corvane::LinkInspector {
namespace {

constexpr std::size_t kMaxPathCharacters = 40;
constexpr std::size_t kMaxCachedTargets = 500;
constexpr std::size_t npos = std::string_view::npos;

// Judges by the first scalar alone and accepts any Unicode numeric type, so digits of other
// scripts count as well as 0 to 9. The character must not be empty.
bool isNumberCharacter(std::string_view character) {
    std::size_t pos = 0;
    const auto scalar = static_cast<UChar32>(text::nextScalar(character, pos));
    return u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// The pieces between dots, empty ones kept.
std::vector<std::string_view> labels(std::string_view host) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        pieces.push_back(host.substr(start, dot == npos ? npos : dot - start));
        if (dot == npos) break;
        start = dot + 1;
    }
    return pieces;
}

// The position of needle in text at or after from, letters compared without regard to ASCII case
// (needle is lower-case).
std::size_t findIgnoringCase(std::string_view text, std::string_view needle, std::size_t from) {
    // An empty needle would otherwise match at every position.
    if (needle.empty() || text.size() < needle.size()) return npos;
    for (std::size_t k = from; k + needle.size() <= text.size(); ++k) {
        std::size_t m = 0;
        while (m < needle.size() && text::asciiLower(text[k + m]) == needle[m]) ++m;
        if (m == needle.size()) return k;
    }
    return npos;
}

// The scalar that ends just before end (not reaching below begin) and its length in bytes.
std::pair<char32_t, std::size_t> scalarBefore(std::string_view s, std::size_t begin, std::size_t end) {
    // Needs end > begin; callers check that first. Steps back over at most three continuation
    // bytes (10xxxxxx) to the lead byte.
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    std::size_t pos = start;
    const char32_t scalar = text::nextScalar(s.substr(0, end), pos);
    // Bytes that do not decode to one scalar ending exactly at end count as a single replacement
    // character, which is not white space, so an attribute name after them is not taken as
    // separate.
    if (pos != end) return {U'\uFFFD', 1};
    return {scalar, end - start};
}

}  // namespace

std::optional<std::string> hostInText(std::string_view text) {
    const std::size_t scheme = text.find("://");
    if (scheme == npos) return std::nullopt;
    std::string_view rest = text.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#\\"));
    if (const std::size_t at = rest.rfind('@'); at != npos) rest.remove_prefix(at + 1);
    if (rest.starts_with('[')) {
        // The colons inside a bracketed literal are part of the address, so the port is dropped by
        // ending at the bracket, not at the last colon.
        const std::size_t close = rest.find(']');
        if (close == npos) return std::nullopt;
        rest = rest.substr(0, close + 1);
    } else if (const std::size_t colon = rest.rfind(':'); colon != npos) {
        rest = rest.substr(0, colon);
    }
    if (rest.empty()) return std::nullopt;
    return text::lowercased(rest);
}

bool isIPAddressHost(std::string_view host) {
    if (host.starts_with('[')) return true;
    const std::vector<std::string_view> pieces = labels(host);
    // Empty pieces are kept, so "1.2.3.4." has five and is refused; inspectWith takes off a
    // trailing dot before asking.
    if (pieces.size() != 4) return false;
    for (const std::string_view piece : pieces) {
        std::size_t characters = 0;
        bool numbers = true;
        forEachCharacter(piece, [&](std::string_view character) {
            ++characters;
            if (!isNumberCharacter(character)) numbers = false;
        });
        if (characters < 1 || characters > 3 || !numbers) return false;
    }
    return true;
}

std::string displayHost(std::string_view host) {
    std::string out;
    bool first = true;
    for (const std::string_view label : labels(host)) {
        if (!first) out += '.';
        first = false;
        // The prefix is matched in lower case only, the form hostInText returns. A label that does
        // not decode is shown as it stands.
        if (label.starts_with("xn--")) {
            if (const auto decoded = Punycode::decode(label.substr(4))) {
                out += *decoded;
                continue;
            }
        }
        out += label;
    }
    return out;
}

namespace {

// The warnings that depend on the host alone, for the links of one body: the lookalike check
// compares each host with every protected domain, so a host met again is not checked again.
using HostWarnings = std::unordered_map<std::string, std::optional<LinkWarning>>;

std::optional<LinkWarning> hostWarning(std::string_view host, const std::set<std::string>& knownDomains);

std::optional<LinkWarning> warningFor(std::string_view host, const URLComponents& components,
                                      const std::set<std::string>& knownDomains, HostWarnings* memo) {
    // The user part belongs to the single link, not to its host, so it is judged before the memo
    // and never stored there; otherwise one link's warning would reach every link to the same
    // host. A user part that does not percent-decode is reported as written.
    if (const auto& user = components.percentEncodedUser(); user && !user->empty())
        return LinkWarning{LinkWarning::Reason::hiddenUserInfo, std::string(host),
                           text::percentDecoded(*user).value_or(std::string(*user))};
    if (memo == nullptr) return hostWarning(host, knownDomains);
    const std::string key(host);
    if (const auto found = memo->find(key); found != memo->end()) return found->second;
    auto decided = hostWarning(host, knownDomains);
    // Having no warning is stored too. The key is the host alone, so one memo must only ever serve
    // one set of known domains.
    memo->emplace(key, decided);
    return decided;
}

// The order decides which reason is given when several apply: a bare IP address, then what the
// lookalike check finds, then any character beyond ASCII.
std::optional<LinkWarning> hostWarning(std::string_view host, const std::set<std::string>& knownDomains) {
    if (isIPAddressHost(host)) return LinkWarning{LinkWarning::Reason::ipAddress, std::string(host), std::nullopt};

    // The lookalike check works on mail addresses, so the host is given a made-up local part; no
    // display name is passed.
    const std::string address = "link@" + std::string(host);
    if (const auto lookalike =
            Lookalike::check(std::nullopt, text::trimWhitespaceAndNewlines(address), knownDomains)) {
        switch (lookalike->reason) {
            case LookalikeWarning::Reason::imitatesDomain:
                return LinkWarning{LinkWarning::Reason::imitatesDomain, std::string(host), lookalike->imitates};
            case LookalikeWarning::Reason::brandInUnrelatedDomain:
                return LinkWarning{LinkWarning::Reason::brandInUnrelatedDomain, std::string(host), lookalike->imitates};
            case LookalikeWarning::Reason::internationalCharacters:
                return LinkWarning{LinkWarning::Reason::internationalCharacters, std::string(host), std::nullopt};
            // This reason speaks of a sender's name, which a link does not have, so it gives no
            // link warning.
            case LookalikeWarning::Reason::displayNameMismatch:
                return std::nullopt;
        }
    }
    // Still warns of a host beyond ASCII when the lookalike check had nothing to report.
    if (text::containsNonASCII(host))
        return LinkWarning{LinkWarning::Reason::internationalCharacters, std::string(host), std::nullopt};
    return std::nullopt;
}

std::optional<LinkInspection> inspectWith(std::string_view target, const std::set<std::string>& knownDomains,
                                          HostWarnings* memo);

}  // namespace

std::optional<LinkWarning> warning(std::string_view host, const URLComponents& components,
                                   const std::set<std::string>& knownDomains) {
    return warningFor(host, components, knownDomains, nullptr);
}

std::optional<LinkInspection> inspect(std::string_view target, const std::set<std::string>& knownDomains) {
    return inspectWith(target, knownDomains, nullptr);
}

namespace {

std::optional<LinkInspection> inspectWith(std::string_view target, const std::set<std::string>& knownDomains,
                                          HostWarnings* memo) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(target);
    const auto components = URLComponents::parse(trimmed);
    // Relative links have no scheme and end here; the next test drops others such as mailto.
    if (!components || !components->scheme()) return std::nullopt;
    const std::string scheme = text::asciiLowercased(*components->scheme());
    if (scheme != "http" && scheme != "https") return std::nullopt;

    // The host spelled in the text takes precedence; the parsed one is used when the text yields
    // none, as with no "://" or an unclosed bracket.
    std::optional<std::string> host = hostInText(trimmed);
    if (!host) {
        const auto parsed = components->host();
        if (!parsed) return std::nullopt;
        host = text::lowercased(*parsed);
    }
    if (host->empty()) return std::nullopt;
    // Without its final dot "b.example." shares the memo entry and the lookalike result of
    // "b.example".
    if (host->ends_with('.')) host->pop_back();

    std::string path(components->percentEncodedPath());
    if (path == "/") path.clear();
    // A text never has more characters than bytes, so the cheap byte test spares counting short
    // paths. A path of 41 characters becomes its first 40 and the ellipsis.
    if (path.size() > kMaxPathCharacters && text::characterCount(path) > kMaxPathCharacters)
        path = text::characterPrefix(path, kMaxPathCharacters) + "\u2026";

    LinkInspection inspection;
    inspection.destination = *host + path;
    inspection.warning = warningFor(*host, *components, knownDomains, memo);
    // The host is moved out last, since the destination and the warning above still read it.
    inspection.host = std::move(*host);
    return inspection;
}

}  // namespace

// Removes each match together with the one white space character before it: ` title="x" href="u"`
// becomes ` href="u"`, while `data-title="x"` stays because "-" precedes the name.
std::string removingAttribute(std::string_view name, std::string_view attributeText) {
    const std::string pattern = text::lowercased(name) + "=\"";
    std::string out;
    std::size_t cursor = 0;  // attributeText before cursor is in out, less what was removed
    std::size_t search = 0;
    while (true) {
        const std::size_t match = findIgnoringCase(attributeText, pattern, search);
        if (match == npos) break;
        // The character before the match in the text as it stands after earlier removals.
        bool counts = false;
        std::size_t before = 0;
        if (match > cursor) {
            const auto [scalar, length] = scalarBefore(attributeText, cursor, match);
            counts = text::isWhitespaceOrNewline(scalar);
            before = length;
        } else if (!out.empty()) {
            // The match directly follows a removed attribute, so the character before it is now
            // the last one in out. With two spaces in `a  title="1"title="2"`, the first removal
            // leaves "a " and the second takes that space too, leaving "a".
            const auto [scalar, length] = scalarBefore(out, 0, out.size());
            counts = text::isWhitespaceOrNewline(scalar);
            before = length;
        }
        const std::size_t close = counts ? attributeText.find('"', match + pattern.size()) : npos;
        // Moves on by one byte and leaves the text in place. The search for a closing quote can
        // fail only once, since any later match would itself hold a quote.
        if (close == npos) {
            search = match + 1;
            continue;
        }
        if (match > cursor)
            out.append(attributeText.substr(cursor, match - before - cursor));
        else
            out.resize(out.size() - before);
        cursor = close + 1;
        search = cursor;
    }
    ScanWork::add(attributeText.size());
    out.append(attributeText.substr(cursor));
    return out;
}

std::string markRiskyLinks(std::string_view html, const std::set<std::string>& knownDomains) {
    if (findIgnoringCase(html, "<a ", 0) == npos) {
        ScanWork::add(html.size());
        // Unchanged; bytes that are not UTF-8 come back repaired, as from every other path.
        if (!text::isASCII(html) && !text::isValidUtf8(html)) return text::repairUtf8(html);
        return std::string(html);
    }

    std::string out;
    out.reserve(html.size() + html.size() / 16);
    std::unordered_map<std::string, std::optional<LinkInspection>> cache;
    HostWarnings hostWarnings;
    std::size_t copied = 0;
    // The first ">" at or after some position searched before: a search from any later
    // position up to it finds it again, and none means none for every later position.
    std::size_t knownClose = 0;
    bool noMoreClose = false;

    const std::size_t n = html.size();
    std::size_t j = 0;
    while (j < n) {
        const void* lt = std::memchr(html.data() + j, '<', n - j);
        if (lt == nullptr) break;
        j = static_cast<std::size_t>(static_cast<const char*>(lt) - html.data());
        // The bounds test comes first so that both following bytes can be read; requiring white
        // space after the letter keeps out names such as "abbr" and "article".
        if (j + 2 >= n || (html[j + 1] != 'a' && html[j + 1] != 'A') ||
            (html[j + 2] != ' ' && html[j + 2] != '\t' && html[j + 2] != '\n')) {
            ++j;
            continue;
        }
        if (noMoreClose) break;
        if (knownClose < j + 3) {
            const void* gt = std::memchr(html.data() + j + 3, '>', n - j - 3);
            ScanWork::add((gt == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(gt) - html.data())) -
                          (j + 3));
            if (gt == nullptr) {
                noMoreClose = true;
                break;
            }
            knownClose = static_cast<std::size_t>(static_cast<const char*>(gt) - html.data());
        }
        const std::size_t close = knownClose;

        // Starts at the white space after the "a", which removingAttribute needs in front of the
        // first attribute to recognise it.
        const std::string_view rawAttributes = html.substr(j + 2, close - (j + 2));
        const std::string attributes =
            text::isASCII(rawAttributes) ? std::string(rawAttributes) : text::repairUtf8(rawAttributes);
        ScanWork::add(attributes.size());
        std::optional<std::string> href = HTMLTag::attributeValue("href", attributes);
        // Tried second because a value read from the lower-cased copy has lost the case of its
        // path, which the title shows.
        if (!href) href = HTMLTag::attributeValue("href", text::lowercased(attributes));
        if (!href) {
            j = close + 1;
            continue;
        }

        const std::string targetText = HTMLText::decodeEntities(*href);
        std::optional<LinkInspection> inspection;
        if (const auto cached = cache.find(targetText); cached != cache.end()) {
            inspection = cached->second;
        } else {
            inspection = inspectWith(targetText, knownDomains, &hostWarnings);
            // Targets that do not inspect are remembered as well. Once the cache is full, new
            // targets are still inspected, just not stored.
            if (cache.size() < kMaxCachedTargets) cache.emplace(targetText, inspection);
        }
        if (!inspection) {
            // copied stays where it is, so the untouched tag goes out with the next piece of HTML.
            j = close + 1;
            continue;
        }

        // A browser keeps the first of two attributes with one name, so the sender's title has to
        // go before the new one is appended.
        std::string rebuilt = removingAttribute("title", removingAttribute("data-zq-link", attributes));
        bool selfClosing = false;
        // A final slash is set aside so the new attributes do not land behind it: ` href="u" /` is
        // cut to ` href="u"`, gains its title and gets " /" back.
        if (rebuilt.ends_with('/')) {
            rebuilt.pop_back();
            selfClosing = true;
        }
        while (rebuilt.ends_with(' ')) rebuilt.pop_back();
        rebuilt += " title=\"";
        // The tooltip holds text taken from the link itself, so it is escaped before it stands
        // between quotes.
        rebuilt += HTMLText::escape(inspection->tooltip());
        rebuilt += '"';
        if (inspection->warning) rebuilt += " data-zq-link=\"warn\"";
        if (selfClosing) rebuilt += " /";

        // Copies everything since the last rewritten tag up to and including "<a"; rebuilt brings
        // its own leading white space.
        out.append(html.substr(copied, j + 2 - copied));
        out += rebuilt;
        out += '>';
        copied = close + 1;
        j = close + 1;
    }
    ScanWork::add(n);
    out.append(html.substr(copied));
    // Only the attributes of anchors were repaired so far; the HTML copied around them may still
    // hold bytes that are not UTF-8.
    if (!text::isASCII(out) && !text::isValidUtf8(out)) return text::repairUtf8(out);
    return out;
}

}  // namespace corvane::LinkInspector
