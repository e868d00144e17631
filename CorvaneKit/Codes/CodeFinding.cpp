#include "Codes/CodeFinding.h"

#include <algorithm>
#include <chrono>

#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

std::optional<std::string> CodeFinding::code() const {
    if (const auto* c = std::get_if<Code>(&kind)) return c->text;
    return std::nullopt;
}

std::optional<SignInLink> CodeFinding::link() const {
    if (const auto* l = std::get_if<Link>(&kind)) return l->link;
    return std::nullopt;
}

std::string CodeFinding::displayCode() const {
    const auto* c = std::get_if<Code>(&kind);
    if (!c) return {};
    const std::string& code = c->text;
    if (!std::all_of(code.begin(), code.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return code;
    switch (code.size()) {
    case 6:
    case 7: return code.substr(0, 3) + " " + code.substr(3);
    case 8: return code.substr(0, 4) + " " + code.substr(4);
    default: return code;
    }
}

double CodeFinding::confidence() const {
    return std::clamp(static_cast<double>(score) * 0.125, 0.0, 1.0);
}

bool CodeFinding::isExpired(Date now) const { return now >= expiresAt; }

double CodeFinding::remaining(Date now) const {
    return std::max(0.0, std::chrono::duration<double>(expiresAt - now).count());
}

bool CodeFinding::isUsable(Date now) const { return score >= 4 && !ambiguous && now < expiresAt; }

std::string CodeFinding::description() const {
    std::string out = "CodeFinding(";
    if (const auto* c = std::get_if<Code>(&kind)) {
        out += "code(" + std::to_string(text::characterCount(c->text)) + " chars)";
    } else {
        const auto& l = std::get<Link>(kind);
        const auto host = l.link.url.host();
        out += "link(" + (host ? *host : std::string("?")) + ", trusted: " + (l.trusted ? "true" : "false") + ")";
    }
    out += ", score: " + std::to_string(score);
    if (ambiguous) out += ", ambiguous";
    return out + ")";
}

}  // namespace corvane

std::size_t std::hash<corvane::CodeFinding>::operator()(const corvane::CodeFinding& value) const noexcept {
    using corvane::hashCombine;
    std::size_t seed = value.kind.index();
    if (const auto* c = std::get_if<corvane::CodeFinding::Code>(&value.kind)) {
        hashCombine(seed, std::hash<std::string>{}(c->text));
    } else {
        const auto& l = std::get<corvane::CodeFinding::Link>(value.kind);
        hashCombine(seed, std::hash<corvane::SignInLink>{}(l.link));
        hashCombine(seed, l.trusted ? 1 : 0);
    }
    hashCombine(seed, std::hash<std::int64_t>{}(value.score));
    hashCombine(seed, value.ambiguous ? 1 : 0);
    hashCombine(seed, value.verified ? 1 : 0);
    hashCombine(seed, value.senderDomain ? std::hash<std::string>{}(*value.senderDomain) + 1 : 0);
    hashCombine(seed, static_cast<std::size_t>(value.issuedAt.time_since_epoch().count()));
    hashCombine(seed, static_cast<std::size_t>(value.expiresAt.time_since_epoch().count()));
    hashCombine(seed, value.expiryFromText ? 1 : 0);
    return seed;
}
