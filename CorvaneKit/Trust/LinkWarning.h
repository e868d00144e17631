#pragma once
// Why a link looks deceptive, with the sentence the reader shows for it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct LinkWarning {
    enum class Reason {
        internationalCharacters,  // letters outside ASCII (directly or as Punycode) that can imitate others
        imitatesDomain,           // the host's site is a near miss of a known domain
        brandInUnrelatedDomain,   // the host names a brand whose site it is not
        hiddenUserInfo,           // user information and an at sign before the host
        ipAddress,                // a bare IP address instead of a name
    };

    Reason reason = Reason::internationalCharacters;
    // The host the link opens, lower-cased, without a trailing dot.
    std::string host;
    // The imitated domain, the brand's domain, or the link's user part (decoded); absent for the
    // other reasons.
    std::optional<std::string> imitates;

    // The one-sentence user text.
    std::string message() const;
    // Every reason but a brand mention: severe warnings block a sign-in link and ask before a
    // click opens.
    bool isSevere() const { return reason != Reason::brandInUnrelatedDomain; }

    // The case name; nothing for any other text.
    static std::string_view rawValue(Reason reason);
    static std::optional<Reason> reasonFromRawValue(std::string_view text);

    friend bool operator==(const LinkWarning&, const LinkWarning&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::LinkWarning> {
    std::size_t operator()(const corvane::LinkWarning& warning) const noexcept;
};
