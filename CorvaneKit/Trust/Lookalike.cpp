/*
 * Decides whether a sender's domain imitates a known or trusted one. check reduces the domain to
 * its registrable part, lets listed domains through, then runs its rules in a fixed order: equal
 * skeletons, first labels one edit apart, Punycode, the display name, and brand words in the
 * domain; the first hit is returned. Skeletons fold lookalike characters to one form, so that
 * names which look the same compare equal. The built-in domains are folded once and kept, while
 * the trusted ones are folded again on each call.
 */
#include "Trust/Lookalike.h"

#include <algorithm>
#include <array>

#include "Support/CharacterClass.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"
#include "Trust/Punycode.h"
#include "Trust/RegistrableDomain.h"

namespace corvane::Lookalike {

namespace {

std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    forEachCharacter(text, [&](std::string_view c) { out.emplace_back(c); });
    return out;
}

// Replaces matches from left to right without rescanning what it wrote: vvv with vv to w gives wv.
// The search text must not be empty, since pos would then never move on.
std::string replacingAll(const std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
    }
    out.append(text, pos);
    return out;
}

}  // namespace

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    forEachCharacter(text, [&](std::string_view c) {
        if (CharacterClass::isLetterOrDigit(c)) {
            current += c;
        } else if (!current.empty()) {
            out.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is emptied before the next word
            // starts.
            current.clear();
        }
    });
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

namespace {

// The pieces are views into text, which must outlive them. Empty pieces are dropped, so
// neighbouring separators act as one.
std::vector<std::string_view> split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(separators, start);
        const std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!piece.empty()) out.push_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// The rest keeps its leading dot: paypal.com gives paypal and .com. Without a dot the whole text
// is the label and the rest is empty.
std::pair<std::string_view, std::string_view> firstLabelAndRest(std::string_view domain) {
    const std::size_t dot = domain.find('.');
    if (dot == std::string_view::npos) return {domain, {}};
    return {domain.substr(0, dot), domain.substr(dot)};
}

// Expects lower-case input, because the xn-- test is case-sensitive. A label that fails to decode
// stays as written, and empty labels vanish, so a..b becomes a.b.
std::string decodedDomain(std::string_view domain) {
    std::string out;
    for (const auto label : text::nonEmptyPieces(domain, '.')) {
        if (!out.empty()) out.push_back('.');
        if (label.starts_with("xn--")) {
            const auto decoded = Punycode::decode(label.substr(4));
            out += decoded ? *decoded : std::string(label);
        } else {
            out += label;
        }
    }
    return out;
}

LookalikeWarning warning(LookalikeWarning::Reason reason, const std::string& domain,
                         std::optional<std::string> imitates) {
    return LookalikeWarning{reason, domain, std::move(imitates)};
}

}  // namespace

// Entries are compared for equality with a lower-cased registrable domain, so they must be written
// in that form. List order decides which domain is reported when several match.
const std::vector<std::string>& protectedDomains() {
    static const std::vector<std::string> domains = {
        "paypal.com",     "stripe.com",        "wise.com",       "venmo.com",       "americanexpress.com",
        "mastercard.com", "visa.com",          "apple.com",      "icloud.com",      "google.com",
        "gmail.com",      "microsoft.com",     "outlook.com",    "live.com",        "office.com",
        "yahoo.com",      "proton.me",         "amazon.com",     "ebay.com",        "aliexpress.com",
        "walmart.com",    "netflix.com",       "spotify.com",    "disneyplus.com",  "facebook.com",
        "instagram.com",  "whatsapp.com",      "linkedin.com",   "twitter.com",     "tiktok.com",
        "chase.com",      "bankofamerica.com", "wellsfargo.com", "citibank.com",    "hsbc.com",
        "barclays.co.uk", "santander.com",     "revolut.com",    "dhl.com",         "fedex.com",
        "ups.com",        "usps.com",          "royalmail.com",  "deutschepost.de", "github.com",
        "gitlab.com",     "coinbase.com",      "binance.com",    "kraken.com",      "irs.gov",
        "hmrc.gov.uk",    "adobe.com",         "dropbox.com",    "docusign.com",    "zoom.us",
        "slack.com",      "booking.com",       "airbnb.com",     "expedia.com",     "steampowered.com",
    };
    return domains;
}

// Keys are matched against whole lower-case words or domain parts. Some protected names, such as
// visa, wise and office, have no entry here, so those words in a display name raise no brand
// warning.
const std::map<std::string, std::string>& brandDomains() {
    static const std::map<std::string, std::string> brands = {
        {"paypal", "paypal.com"},
        {"stripe", "stripe.com"},
        {"venmo", "venmo.com"},
        {"americanexpress", "americanexpress.com"},
        {"mastercard", "mastercard.com"},
        {"apple", "apple.com"},
        {"icloud", "icloud.com"},
        {"google", "google.com"},
        {"gmail", "gmail.com"},
        {"microsoft", "microsoft.com"},
        {"outlook", "outlook.com"},
        {"yahoo", "yahoo.com"},
        {"amazon", "amazon.com"},
        {"ebay", "ebay.com"},
        {"walmart", "walmart.com"},
        {"netflix", "netflix.com"},
        {"spotify", "spotify.com"},
        {"facebook", "facebook.com"},
        {"instagram", "instagram.com"},
        {"whatsapp", "whatsapp.com"},
        {"linkedin", "linkedin.com"},
        {"chase", "chase.com"},
        {"bankofamerica", "bankofamerica.com"},
        {"wellsfargo", "wellsfargo.com"},
        {"citibank", "citibank.com"},
        {"hsbc", "hsbc.com"},
        {"barclays", "barclays.co.uk"},
        {"santander", "santander.com"},
        {"dhl", "dhl.com"},
        {"fedex", "fedex.com"},
        {"usps", "usps.com"},
        {"irs", "irs.gov"},
        {"hmrc", "hmrc.gov.uk"},
        {"coinbase", "coinbase.com"},
        {"binance", "binance.com"},
        {"adobe", "adobe.com"},
        {"dropbox", "dropbox.com"},
        {"docusign", "docusign.com"},
    };
    return brands;
}

// Keys are lower-case forms, because skeleton lower-cases first. Plain ASCII folds too: i, 1 and
// the bar all become l.
const std::unordered_map<char32_t, char>& confusables() {
    static const std::unordered_map<char32_t, char> table = {
        {U'0', 'o'},   {0x043E, 'o'}, {0x03BF, 'o'}, {0x04E7, 'o'},                                //
        {U'1', 'l'},   {U'i', 'l'},   {U'|', 'l'},   {0x0456, 'l'}, {0x04CF, 'l'}, {0x03B9, 'l'},  //
        {0x0131, 'l'}, {0x0142, 'l'},                                                              //
        {U'3', 'e'},   {0x0435, 'e'}, {0x03B5, 'e'}, {0x0451, 'e'},                                //
        {U'5', 's'},   {U'$', 's'},   {0x0455, 's'},                                               //
        {U'@', 'a'},   {0x0430, 'a'}, {0x03B1, 'a'},                                               //
        {U'7', 't'},   {0x03C4, 't'},                                                              //
        {0x0440, 'p'}, {0x03C1, 'p'}, {0x0441, 'c'}, {0x0443, 'y'}, {0x0445, 'x'}, {0x0458, 'j'},  //
        {0x0501, 'd'}, {0x0261, 'g'}, {0x04BB, 'h'}, {0x051B, 'q'}, {0x051D, 'w'}, {0x03BD, 'v'},  //
        {0x03BA, 'k'}, {0x03C5, 'u'}, {0x00DF, 'b'},
    };
    return table;
}

// The result is only meaningful next to another skeleton. Folding comes before the pair
// replacements, so pairs can arise from it: icloud turns into lcloud and then ldoud. Both
// rnicrosoft and microsoft end as mlcrosoft.
std::string skeleton(std::string_view input) {
    const auto& table = confusables();
    std::string folded;
    forEachCharacter(text::lowercased(input), [&](std::string_view c) {
        std::size_t pos = 0;
        const char32_t scalar = text::nextScalar(c, pos);
        // Only a character made of a single scalar is looked up; one of several scalars is kept
        // whole.
        const auto found = pos == c.size() ? table.find(scalar) : table.end();
        if (found != table.end())
            folded.push_back(found->second);
        else
            folded += c;
    });
    return replacingAll(replacingAll(replacingAll(folded, "rn", "m"), "vv", "w"), "cl", "d");
}

// Fills a table where d[i][j] is the cost of turning the first i characters of a into the first j
// of b. The distance between payapl and paypal is one, since the swapped neighbours count as a
// single step.
std::size_t editDistance(std::string_view a, std::string_view b) {
    const std::vector<std::string> x = characters(a);
    const std::vector<std::string> y = characters(b);
    if (x.empty()) return y.size();
    if (y.empty()) return x.size();
    std::vector<std::vector<std::size_t>> d(x.size() + 1, std::vector<std::size_t>(y.size() + 1));
    for (std::size_t i = 0; i <= x.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= y.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap looks two rows and two columns back, so both indexes must exceed one, and
            // keeping just the previous row would not be enough.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[x.size()][y.size()];
}

namespace {

// A protected domain with what the checks compare, worked out once.
struct ProtectedDomain {
    std::string domain;
    std::string skeleton;
    std::string first;  // first label
    std::string rest;
    std::string firstSkeleton;
    std::size_t firstLength = 0;  // in characters
    std::size_t firstSkeletonLength = 0;

    static ProtectedDomain of(std::string domain) {
        ProtectedDomain entry;
        entry.skeleton = Lookalike::skeleton(domain);
        const auto [first, rest] = firstLabelAndRest(domain);
        entry.first = std::string(first);
        entry.rest = std::string(rest);
        entry.firstSkeleton = Lookalike::skeleton(first);
        entry.firstLength = text::characterCount(first);
        entry.firstSkeletonLength = text::characterCount(entry.firstSkeleton);
        // Moved last, because first and rest are views into this string.
        entry.domain = std::move(domain);
        return entry;
    }
};

const std::vector<ProtectedDomain>& protectedEntries() {
    static const std::vector<ProtectedDomain> entries = [] {
        std::vector<ProtectedDomain> built;
        for (const std::string& domain : protectedDomains()) built.push_back(ProtectedDomain::of(domain));
        return built;
    }();
    return entries;
}

}  // namespace

std::optional<LookalikeWarning> check(std::optional<std::string_view> displayName, std::string_view address,
                                      const std::set<std::string>& trusted) {
    // The last at sign counts, so one inside a quoted local part isn't taken for the separator.
    // Without any, or with nothing after it, there is no domain to judge.
    const std::size_t at = address.rfind('@');
    if (at == std::string_view::npos) return std::nullopt;
    const std::string domain = text::lowercased(address.substr(at + 1));
    if (domain.empty()) return std::nullopt;
    const std::string reg = PrivacyShield::registrableDomain(domain);

    const std::vector<ProtectedDomain>& builtIn = protectedEntries();
    std::vector<ProtectedDomain> trustedEntries;
    // Trusted names are reduced as the sender's is, so trusting mail.example.com covers all of
    // example.com.
    for (const auto& domainTrusted : trusted)
        trustedEntries.push_back(ProtectedDomain::of(PrivacyShield::registrableDomain(domainTrusted)));
    const std::array<const std::vector<ProtectedDomain>*, 2> lists{&builtIn, &trustedEntries};
    // This test has to precede the skeleton rule: a genuine paypal.com has the same skeleton as
    // its own entry and would be reported as imitating itself.
    const auto listed = [&](const ProtectedDomain& p) { return p.domain == reg; };
    if (std::any_of(builtIn.begin(), builtIn.end(), listed) ||
        std::any_of(trustedEntries.begin(), trustedEntries.end(), listed))
        return std::nullopt;

    // Decoded so that letters carried in Punycode reach the folding: a label that decodes to apple
    // with a Cyrillic a gets the same skeleton as apple.
    const std::string ureg = PrivacyShield::registrableDomain(decodedDomain(domain));
    const std::string key = skeleton(ureg);
    for (const auto* list : lists)
        for (const auto& p : *list)
            if (p.skeleton == key) return warning(LookalikeWarning::Reason::imitatesDomain, domain, p.domain);

    const auto [first, rest] = firstLabelAndRest(ureg);
    // In a four-letter label one edit already reaches other words, as from wise to wine, so such
    // short labels are left to the skeleton rule.
    if (text::characterCount(first) >= 5) {
        const std::string firstSkeleton = skeleton(first);
        const std::size_t length = text::characterCount(firstSkeleton);
        for (const auto* list : lists) {
            for (const auto& p : *list) {
                // A distance of at most one needs lengths at most one apart: the table is skipped
                // for every other protected name.
                const std::size_t gap = length > p.firstSkeletonLength ? length - p.firstSkeletonLength
                                                                       : p.firstSkeletonLength - length;
                // The endings must be equal, so gooogle.com is held against google.com but
                // gooogle.net is not. For gooogle the lengths are seven and six, the gap is one
                // and so is the distance.
                if (p.firstLength >= 5 && p.first != first && p.rest == rest && gap <= 1 &&
                    editDistance(firstSkeleton, p.firstSkeleton) <= 1)
                    return warning(LookalikeWarning::Reason::imitatesDomain, domain, p.domain);
            }
        }
    }

    // Comes after the imitation rules, so a Punycode domain that resembles a listed one gets the
    // warning that names it. The full domain is searched, so an encoded subdomain counts as well.
    if (domain.find("xn--") != std::string::npos)
        return warning(LookalikeWarning::Reason::internationalCharacters, domain, std::nullopt);

    const std::string name = displayName ? text::lowercased(*displayName) : std::string();
    if (!name.empty()) {
        for (const auto token : split(name, " <>()\"'")) {
            if (token.find('@') == std::string_view::npos || token.find('.') == std::string_view::npos)
                continue;
            const auto pieces = text::nonEmptyPieces(token, '@');
            const std::string named =
                PrivacyShield::registrableDomain(pieces.empty() ? std::string_view() : pieces.back());
            if (named != reg) return warning(LookalikeWarning::Reason::displayNameMismatch, domain, named);
            // Only the first address in the name is compared; when it agrees, the brand words are
            // still tested.
            break;
        }
        const auto& brands = brandDomains();
        // Whole words are looked up, so pineapple doesn't count as apple.
        for (const auto& word : words(name)) {
            const auto brand = brands.find(word);
            if (brand != brands.end() && !PrivacyShield::sameSite(reg, brand->second))
                return warning(LookalikeWarning::Reason::displayNameMismatch, domain, brand->second);
        }
    }

    // Hyphens split too: paypal-login.example.com gives paypal, login, example and com, and paypal
    // is found as a brand whose site this isn't.
    const auto parts = split(domain, ".-");
    const auto& brands = brandDomains();
    for (const auto part : parts) {
        if (part == parts.back()) continue;
        const auto brand = brands.find(std::string(part));
        if (brand != brands.end() && !PrivacyShield::sameSite(reg, brand->second))
            return warning(LookalikeWarning::Reason::brandInUnrelatedDomain, domain, brand->second);
    }
    return std::nullopt;
}

}  // namespace corvane::Lookalike
