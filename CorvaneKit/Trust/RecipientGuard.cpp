/*
 * Turns recipient text into checked addresses with an ASCII domain, and prepares text for headers
 * and display. checkList screens each field, splits it and sends every piece through validate,
 * which parses it and leaves the address rules to checkAddress. The resulting Accepted values feed
 * display, which shows a readable domain, and headerValue, which writes the ASCII one. No state is
 * kept between calls.
 */
#include "Trust/RecipientGuard.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "Support/CleanedText.h"
#include "Support/Text.h"
#include "Trust/IDN.h"

namespace corvane::RecipientGuard {

namespace {

constexpr std::size_t kMaxEntryBytes = 457;
// Counted in characters, unlike the byte limits around it. validate refuses a longer name, while
// headerAddress passes the number to cleaned as its limit.
constexpr std::size_t kMaxNameCharacters = 200;
constexpr std::size_t kMaxAddressBytes = 254;
// Bytes of UTF-8, so a local part with letters beyond ASCII reaches the limit with fewer than 64
// characters.
constexpr std::size_t kMaxLocalPartBytes = 64;
// Applied to the ASCII form, where an international label counts with its "xn--" and digits.
constexpr std::size_t kMaxDomainBytes = 253;
constexpr std::size_t kMaxLabelBytes = 63;
constexpr std::size_t kMaxMessageIDBytes = 998;
constexpr std::size_t kVisibleInputLimit = 80;

bool containsControl(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size())
        if (isControl(text::nextScalar(text, pos))) return true;
    return false;
}

bool containsInvisible(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size())
        if (isInvisible(text::nextScalar(text, pos))) return true;
    return false;
}

// Judges one byte; those from 0x80 pass so that UTF-8 local parts are allowed. Quotes, spaces,
// commas and angle brackets fail, which rules out quoted local parts. Where a dot may stand is
// checked in checkAddress.
bool isLocalPartCharacter(unsigned char c) {
    if (c >= 0x80) return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-/=?^_`{|}~.").find(static_cast<char>(c)) != std::string_view::npos;
}

std::expected<Accepted, Rejection> checkAddress(const std::optional<std::string>& name,
                                                std::string_view email) {
    // validate has tested the raw text; this tests the address that parsing produced. Either kind
    // of character is reported as controlCharacters here.
    if (containsUnsafeCharacters(email)) return std::unexpected(Rejection::controlCharacters);
    if (email.size() > kMaxAddressBytes) return std::unexpected(Rejection::tooLong);
    // Exactly one "@" is needed, and not in first place, which also makes local.front() and
    // local.back() below valid. An empty domain passes this test and is refused as invalidDomain.
    const std::size_t at = email.find('@');
    if (at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos || at == 0)
        return std::unexpected(Rejection::malformed);
    const std::string_view local = email.substr(0, at);
    const std::string_view domain = email.substr(at + 1);
    if (local.size() > kMaxLocalPartBytes) return std::unexpected(Rejection::tooLong);
    if (!std::all_of(local.begin(), local.end(),
                     [](char c) { return isLocalPartCharacter(static_cast<unsigned char>(c)); }) ||
        local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos)
        return std::unexpected(Rejection::malformed);
    // The length and label rules are tested on the converted domain, since that is the form stored
    // in the address and sent.
    const auto ascii = IDN::toASCII(domain);
    if (!ascii || !isValidASCIIDomain(*ascii)) return std::unexpected(Rejection::invalidDomain);
    Accepted accepted;
    accepted.address = MailAddress(name ? std::optional<std::string_view>(*name) : std::nullopt,
                                   std::string(local) + "@" + *ascii);
    accepted.asciiDomain = *ascii;
    accepted.isInternational = IDN::isInternational(*ascii);
    return accepted;
}

}  // namespace

std::string_view message(Rejection rejection) {
    // Without a default case a compiler can point out a new Rejection that has no text; the return
    // after the switch serves values outside the enumeration.
    switch (rejection) {
        case Rejection::empty:
            return "The address is empty.";
        case Rejection::controlCharacters:
            return "The address contains line breaks or control characters.";
        case Rejection::invisibleCharacters:
            return "The address contains invisible or direction-changing characters.";
        case Rejection::multipleAddresses:
            return "Only one address is allowed here.";
        case Rejection::malformed:
            return "That isn't a valid email address.";
        case Rejection::tooLong:
            return "The address is too long.";
        case Rejection::invalidDomain:
            return "The address's domain isn't valid.";
    }
    return {};
}

ListResult check(std::string_view field) {
    // The span below views this local string, which lives until checkList has returned its own
    // result.
    const std::string one(field);
    return checkList(std::span<const std::string>(&one, 1));
}

ListResult checkList(std::span<const std::string> fields, std::size_t* repeatWork) {
    ListResult result;
    std::size_t work = 0;
    // Lower-cased addresses accepted so far: one look-up per address keeps long lists linear.
    std::unordered_set<std::string> acceptedKeys;
    for (const std::string& entry : fields) {
        if (text::trimWhitespace(entry).empty()) continue;
        // The untrimmed entry: a tab or line break at its end is as suspicious as one inside.
        if (containsControl(entry)) {
            // The whole field is refused before it is split, so no address beside the bad
            // character is accepted. visible() spells the character out for the user.
            result.rejected.push_back({visible(entry, kVisibleInputLimit), Rejection::controlCharacters});
            continue;
        }
        if (containsInvisible(entry)) {
            result.rejected.push_back({visible(entry, kVisibleInputLimit), Rejection::invisibleCharacters});
            continue;
        }
        for (const std::string& piece : MailAddress::splitList(entry)) {
            const std::string_view trimmed = text::trimWhitespace(piece);
            if (trimmed.empty()) continue;
            auto validated = validate(trimmed);
            if (!validated) {
                result.rejected.push_back({visible(trimmed, kVisibleInputLimit), validated.error()});
                continue;
            }
            ++work;
            if (acceptedKeys.insert(text::lowercased(validated->address.email)).second)
                result.accepted.push_back(std::move(*validated));
        }
    }
    // Counts the set look-ups, one per valid address including repeats. Callers that don't want
    // the number pass null.
    if (repeatWork) *repeatWork = work;
    return result;
}

// The cheap tests on characters and length come before parsing, so parseList sees bounded text.
// The order also decides which reason is reported when several apply.
std::expected<Accepted, Rejection> validate(std::string_view address) {
    const std::string_view trimmed = text::trimWhitespace(address);
    if (trimmed.empty()) return std::unexpected(Rejection::empty);
    if (containsControl(trimmed)) return std::unexpected(Rejection::controlCharacters);
    if (containsInvisible(trimmed)) return std::unexpected(Rejection::invisibleCharacters);
    if (trimmed.size() > kMaxEntryBytes) return std::unexpected(Rejection::tooLong);
    const auto parsed = MailAddress::parseList(trimmed);
    if (parsed.empty()) return std::unexpected(Rejection::malformed);
    // One piece must be one address; a list belongs in checkList, which splits it first.
    if (parsed.size() > 1) return std::unexpected(Rejection::multipleAddresses);
    const MailAddress& one = parsed.front();
    if (one.name && text::characterCount(*one.name) > kMaxNameCharacters)
        return std::unexpected(Rejection::tooLong);
    return checkAddress(one.name, one.email);
}

// For reading, not for sending: an international domain is shown through IDN::displayForm, while
// the stored address keeps its "xn--" form. Cutting at the first "@" is enough, as checkAddress
// allows just one.
std::string display(const Accepted& accepted) {
    const std::string& email = accepted.address.email;
    const std::string local = email.substr(0, email.find('@'));
    const std::string domain =
        accepted.isInternational ? IDN::displayForm(accepted.asciiDomain) : accepted.asciiDomain;
    const std::string address = local + "@" + domain;
    if (accepted.address.name && !accepted.address.name->empty())
        return *accepted.address.name + " <" + address + ">";
    return address;
}

// The email must have been checked already: without a name it is returned exactly as given. The
// name is cleaned here, because it may come from somewhere other than validate.
std::string headerAddress(std::optional<std::string_view> name, std::string_view email) {
    if (!name || name->empty()) return std::string(email);
    return MailAddress(cleaned(*name, kMaxNameCharacters), email).rfc5322();
}

std::string headerValue(std::span<const Accepted> accepted) {
    std::string out;
    for (const Accepted& one : accepted) {
        // An empty out marks the first address, so no separator leads the list; an empty span
        // gives an empty value.
        if (!out.empty()) out += ", ";
        const auto& name = one.address.name;
        out += headerAddress(name ? std::optional<std::string_view>(*name) : std::nullopt, one.address.email);
    }
    return out;
}

std::string cleaned(std::string_view text, std::size_t limit) { return cleanedText(text, limit); }

std::string removingControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Printable ASCII, tabs and line breaks are kept as they are, a run at a time: a handed-in
    // body may be megabytes of them.
    const auto keptAsIs = [](unsigned char c) { return (c >= 0x20 && c < 0x7F) || c == 0x09 || c == 0x0A || c == 0x0D; };
    // Each round copies a run, possibly empty, and then decodes the one character that stopped it,
    // so pos moves forward every time.
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t run = pos;
        while (run < text.size() && keptAsIs(static_cast<unsigned char>(text[run]))) ++run;
        out.append(text.substr(pos, run - pos));
        pos = run;
        if (pos == text.size()) break;
        const char32_t c = text::nextScalar(text, pos);
        if (isControl(c) && c != 0x09 && c != 0x0A && c != 0x0D) continue;
        // Direction embeddings, overrides and isolates could make text read in another order than
        // it is stored. A zero-width joiner lies outside these ranges and stays, as joined emoji
        // need it.
        if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) continue;
        text::appendScalar(out, c);
    }
    return out;
}

std::string visible(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = text::nextScalar(text, pos);
        if (isControl(c) || isInvisible(c))
            out += fmt::format("\\u{{{:X}}}", static_cast<std::uint32_t>(c));
        else
            text::appendScalar(out, c);
        if (text::characterCount(out) >= limit) {
            out += "\u2026";
            break;
        }
    }
    return out;
}

std::optional<std::string> safeMessageID(std::optional<std::string_view> id) {
    if (!id) return std::nullopt;
    std::string value(text::trimWhitespace(*id));
    if (value.empty() || value.size() > kMaxMessageIDBytes) return std::nullopt;
    if (!value.starts_with('<')) value.insert(value.begin(), '<');
    if (!value.ends_with('>')) value.push_back('>');
    const std::string_view inner = std::string_view(value).substr(1, value.size() - 2);
    if (inner.find('@') == std::string_view::npos) return std::nullopt;
    for (const char c : inner) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte > 0x7E || c == '<' || c == '>') return std::nullopt;
    }
    return value;
}

// Covers tab, line breaks, DEL and the range 0x80 to 0x9F; callers that want to keep tabs or line
// breaks must exempt them, as removingControlCharacters does.
bool isControl(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool isInvisible(char32_t c) { return isInvisibleCharacter(c); }

bool containsUnsafeCharacters(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = text::nextScalar(text, pos);
        if (isControl(c) || isInvisible(c)) return true;
    }
    return false;
}

// Expects the result of IDN::toASCII. A trailing dot gives an empty last label and is refused, and
// so is a name without a dot, such as "localhost".
bool isValidASCIIDomain(std::string_view domain) {
    if (domain.size() > kMaxDomainBytes) return false;
    std::vector<std::string_view> labels;
    std::string_view rest = domain;
    while (true) {
        const std::size_t dot = rest.find('.');
        labels.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    if (labels.size() < 2) return false;
    for (const auto label : labels) {
        if (label.empty() || label.size() > kMaxLabelBytes || label.front() == '-' || label.back() == '-')
            return false;
        for (const char c : label) {
            const bool ok =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
            if (!ok) return false;
        }
    }
    const auto last = labels.back();
    return !std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace corvane::RecipientGuard
