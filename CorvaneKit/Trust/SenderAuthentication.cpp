/*
 * Reduces one message's stored check results to verdicts, picks the domains those checks vouch
 * for, and decides whether the sender looks like an impersonation. isSuspicious sits on top: a
 * failed DMARC or composite check settles it, while a failed SPF check also needs
 * mentionsKnownBrand to recognise the display name. Result words are compared exactly as stored,
 * so an SPF "softfail" counts as none.
 */
#include "Trust/SenderAuthentication.h"

#include <algorithm>
#include <array>

#include "Support/HashCombine.h"
#include "Support/Text.h"
#include "Trust/Lookalike.h"

namespace corvane {

namespace {

constexpr std::array<std::string_view, 9> kRoleWords = {
    "support", "security", "billing", "account", "service", "team", "bank", "helpdesk", "it department"};

// The text after the last "@" of the non-empty pieces, or the whole text when there are none.
std::string afterLastAt(const std::string& value) {
    const auto pieces = text::nonEmptyPieces(value, '@');
    return pieces.empty() ? value : std::string(pieces.back());
}

}  // namespace

bool SenderAuthentication::isEmpty() const { return dkim.empty() && !spf && !dmarc && !compauth; }

SenderAuthentication::Verdict SenderAuthentication::dkimVerdict() const {
    const auto any = [&](auto predicate) { return std::any_of(dkim.begin(), dkim.end(), predicate); };
    // The whole list is searched for a pass before any failure counts, so "fail" followed by
    // "pass" gives pass.
    if (any([](const AuthResult& r) { return r.result == "pass"; })) return Verdict::pass;
    if (any([](const AuthResult& r) { return r.result == "fail" || r.result == "permerror"; }))
        return Verdict::fail;
    return Verdict::none;
}

SenderAuthentication::Verdict SenderAuthentication::spfVerdict() const {
    if (!spf) return Verdict::none;
    if (spf->result == "pass") return Verdict::pass;
    if (spf->result == "fail" || spf->result == "permerror") return Verdict::fail;
    return Verdict::none;
}

SenderAuthentication::Verdict SenderAuthentication::dmarcVerdict() const {
    if (!dmarc) return Verdict::none;
    if (dmarc->result == "pass") return Verdict::pass;
    // Unlike in the SPF and DKIM verdicts, "permerror" is no failure here and ends as none.
    if (dmarc->result == "fail") return Verdict::fail;
    return Verdict::none;
}

std::optional<std::string> SenderAuthentication::spfDomain() const {
    if (!spf || spf->properties.empty()) return std::nullopt;
    auto value = spf->property("smtp.mailfrom");
    if (!value) value = spf->property("smtp.helo");
    if (!value) return std::nullopt;
    std::string domain = text::lowercased(afterLastAt(*value));
    // An empty value has no pieces, comes through whole and ends here as absent, so a returned
    // domain is never empty.
    if (domain.empty()) return std::nullopt;
    return domain;
}

std::optional<std::string> SenderAuthentication::dkimPassDomain() const {
    for (const auto& result : dkim) {
        if (result.result != "pass") continue;
        if (const auto d = result.property("header.d"); d && !d->empty()) return text::lowercased(*d);
        // "@News.example.org" gives "news.example.org". A passing signature with neither value
        // usable doesn't end the search; the next passing one is tried.
        if (const auto i = result.property("header.i")) {
            const auto pieces = text::nonEmptyPieces(*i, '@');
            if (!pieces.empty()) return text::lowercased(pieces.back());
        }
    }
    return std::nullopt;
}

bool SenderAuthentication::isSuspicious(std::optional<std::string_view> displayName,
                                        std::optional<std::string_view> address) const {
    if (dmarcVerdict() == Verdict::fail) return true;
    if (compauth && compauth->result == "fail") return true;
    // SPF also fails for honestly forwarded mail, so alone it isn't enough.
    return spfVerdict() == Verdict::fail && address.has_value() && mentionsKnownBrand(displayName);
}

bool SenderAuthentication::mentionsKnownBrand(std::optional<std::string_view> displayName) {
    const std::string name = text::lowercased(displayName.value_or(""));
    if (name.empty()) return false;
    if (name.find('@') != std::string::npos) return true;
    const auto& brands = Lookalike::brandDomains();
    for (const auto& word : Lookalike::words(name))
        if (brands.contains(word)) return true;
    // Brands must match a whole word, but roles are searched for as substrings, which is what lets
    // "it department", with its space, be found.
    return std::any_of(kRoleWords.begin(), kRoleWords.end(),
                       [&](std::string_view role) { return name.find(role) != std::string::npos; });
}

}  // namespace corvane

std::size_t std::hash<corvane::SenderAuthentication>::operator()(
    const corvane::SenderAuthentication& value) const noexcept {
    const std::hash<corvane::AuthResult> hashResult;
    const std::hash<std::string> hashText;
    std::size_t seed = value.dkim.size();
    for (const auto& result : value.dkim) corvane::hashCombine(seed, hashResult(result));
    // The added 1 sets a present result that hashes to 0 apart from an absent one.
    for (const auto* result : {&value.spf, &value.dmarc, &value.compauth})
        corvane::hashCombine(seed, *result ? hashResult(**result) + 1 : 0);
    for (const auto* text : {&value.authservID, &value.verifiedBy, &value.notVerifiedReason})
        corvane::hashCombine(seed, *text ? hashText(**text) + 1 : 0);
    return seed;
}
