// The finder behind CodeFinding::find: one message in, at most one finding out.
#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Accounts/ListHeaders.h"
#include "Codes/CodeFinding.h"
#include "Codes/CodeLifetime.h"
#include "Codes/NormalizedLink.h"
#include "Codes/OneTimeCode.h"
#include "Support/Text.h"
#include "Trust/RegistrableDomain.h"
#include "Trust/SenderAuthentication.h"

namespace corvane {

namespace {

constexpr double freshAge = 600;
constexpr double linkLifetime = 900;

// What the ranking passes say about one distinct code.
struct Features {
    std::string code;
    std::int64_t rank = 0;
    std::int64_t keyword = 0;
    bool alone = false;
    bool inSubject = false;
    bool inURL = true;
    std::int64_t score = 0;
};

Date::duration seconds(double value) {
    return std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(value));
}

std::optional<std::string> senderDomainOf(const std::optional<MailAddress>& sender) {
    if (!sender) return std::nullopt;
    const std::size_t at = sender->email.find('@');
    if (at == std::string::npos) return std::nullopt;
    std::string domain = PrivacyShield::registrableDomain(text::lowercased(sender->email.substr(at + 1)));
    if (domain.empty()) return std::nullopt;
    return domain;
}

bool isVerified(const SenderAuthentication* authentication, const std::optional<std::string>& senderDomain) {
    if (!authentication) return false;
    if (authentication->dmarcVerdict() == SenderAuthentication::Verdict::pass) return true;
    if (!senderDomain) return false;
    const std::optional<std::string> signer = authentication->dkimPassDomain();
    return signer && PrivacyShield::registrableDomain(*signer) == *senderDomain;
}

std::string withoutSpacesAndHyphens(std::string_view subject) {
    std::string out;
    for (std::size_t pos = 0; pos < subject.size();) {
        const std::size_t start = pos;
        const char32_t c = text::nextScalar(subject, pos);
        if (c == '-' || text::isWhitespaceOrNewline(c)) continue;
        out.append(subject, start, pos - start);
    }
    return out;
}

}  // namespace

std::optional<CodeFinding> CodeFinding::find(const Input& input) {
    // Only the leading part of an outside text is read: a hostile subject or body costs no more
    // than a long real one.
    const std::string subject = OneTimeCode::preparedSubject(input.subject);
    Input m = input;
    m.subject = subject;
    const std::string body = OneTimeCode::preparedBody(m.body);
    const std::optional<std::string> senderDomain = senderDomainOf(m.sender);
    const bool verified = isVerified(m.authentication, senderDomain);
    const Date issued = CodeLifetime::issuedAt(m.date, m.received, m.now);

    std::string lifetimeText(m.subject);
    lifetimeText += '\n';
    lifetimeText += body;
    const std::optional<double> stated = CodeLifetime::lifetime(lifetimeText);
    const bool expiryFromText = stated.has_value();
    const Date expires = issued + seconds(stated.value_or(CodeLifetime::defaultLifetime));
    if (!(m.now < expires)) return std::nullopt;

    const MailCharacters foldedSubject = OneTimeCode::foldCharacters(MailCharacters(m.subject));
    const bool subjectHasKeyword = !OneTimeCode::keywordHits(foldedSubject).empty();
    std::int64_t messageScore = 0;
    if (expiryFromText) messageScore += 1;
    if (m.now - issued < seconds(freshAge)) messageScore += 1;
    if (verified) messageScore += 2;
    if (m.listHeaders && m.listHeaders->listUnsubscribe() && !m.listHeaders->listUnsubscribe()->empty() &&
        !subjectHasKeyword)
        messageScore -= 2;

    std::vector<Features> codes;
    std::unordered_map<std::string, std::size_t> codeIndex;  // where each distinct code stands in codes
    const auto update = [&](const std::vector<OneTimeCode::Ranked>& ranked) {
        for (const OneTimeCode::Ranked& r : ranked) {
            const auto [place, added] = codeIndex.try_emplace(r.code, codes.size());
            if (added) codes.push_back(Features{r.code});
            Features* const it = &codes[place->second];
            it->rank = std::max(it->rank, r.rank);
            it->keyword = std::max<std::int64_t>(it->keyword, r.keywordDistance && *r.keywordDistance <= 40 ? 3 : 2);
            it->alone = it->alone || r.standsAlone;
            it->inURL = it->inURL && r.inURL;
        }
    };
    update(OneTimeCode::rank(m.subject, ""));
    update(OneTimeCode::rank(body, m.subject));

    if (!codes.empty()) {
        // Every piece of the bare subject as long as some code, looked up instead of searching the
        // subject once per code.
        const std::string bareSubject = withoutSpacesAndHyphens(m.subject);
        std::unordered_set<std::size_t> lengths;
        for (const Features& f : codes) lengths.insert(f.code.size());
        std::unordered_set<std::string_view> pieces;
        for (const std::size_t length : lengths)
            for (std::size_t at = 0; at + length <= bareSubject.size(); ++at)
                pieces.insert(std::string_view(bareSubject).substr(at, length));
        for (Features& f : codes) {
            f.inSubject = pieces.contains(f.code);
            f.score = messageScore + f.keyword + (f.inSubject ? 1 : 0) + (f.alone ? 1 : 0) - (f.inURL ? 3 : 0);
        }
        std::stable_sort(codes.begin(), codes.end(), [](const Features& a, const Features& b) {
            if (a.score != b.score) return a.score > b.score;
            return a.rank > b.rank;
        });
        const Features& winner = codes.front();
        const bool ambiguous = std::any_of(codes.begin() + 1, codes.end(),
                                           [&](const Features& f) { return f.score == winner.score; });
        return CodeFinding{Code{winner.code}, winner.score - (ambiguous ? 2 : 0), ambiguous, verified,
                           senderDomain, issued, expires, expiryFromText};
    }

    std::optional<SignInLink> link = SignInLink::find(m.subject, body, m.html);
    if (!link) return std::nullopt;
    const std::optional<std::string> host = link->url.host();
    const std::string linkDomain = host ? PrivacyShield::registrableDomain(*host) : std::string();
    if (m.html && SignInLink::hostsByDomain(*m.html).contains(normalizedLinkComponents(link->url.string())))
        return std::nullopt;
    const bool domainMatches =
        senderDomain && (linkDomain == *senderDomain || PrivacyShield::sameSite(linkDomain, *senderDomain));
    const bool strong = subjectHasKeyword || SignInLink::containsSignInPhrase(foldedSubject.text());
    const std::int64_t score = messageScore + (strong ? 3 : 2) + (domainMatches ? 1 : 0);
    return CodeFinding{Link{std::move(*link), domainMatches && verified}, score, false, verified, senderDomain,
                       issued, issued + seconds(stated.value_or(linkLifetime)), expiryFromText};
}

}  // namespace corvane
