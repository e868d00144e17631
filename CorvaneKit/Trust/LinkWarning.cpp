/*
 * Gives a link warning its user sentence, its text name and its hash. The name table ties each
 * reason to a string by position and serves both directions, so a name from rawValue leads back to
 * the same reason. The hash starts from that name and takes in the same three fields that equality
 * compares.
 */
#include "Trust/LinkWarning.h"

#include <array>

#include "Support/HashCombine.h"
#include "Trust/LinkInspector.h"

namespace corvane {
namespace {

// Indexed by the enum's numeric value, so the order here must follow Reason or names and reasons
// no longer match.
constexpr std::array<std::string_view, 5> kRawValues = {"internationalCharacters", "imitatesDomain",
                                                       "brandInUnrelatedDomain", "hiddenUserInfo", "ipAddress"};

}  // namespace

std::string_view LinkWarning::rawValue(Reason reason) { return kRawValues[static_cast<std::size_t>(reason)]; }

std::optional<LinkWarning::Reason> LinkWarning::reasonFromRawValue(std::string_view text) {
    for (std::size_t k = 0; k < kRawValues.size(); ++k)
        if (kRawValues[k] == text) return static_cast<Reason>(k);
    return std::nullopt;
}

std::string LinkWarning::message() const {
    // Only the brand and user-info sentences read this; imitatesDomain has its own wording for an
    // absent value.
    const std::string named = imitates.value_or("");
    switch (reason) {
        case Reason::imitatesDomain:
            return host + " looks like " + imitates.value_or("a domain you know") + ", but it isn't.";
        case Reason::brandInUnrelatedDomain:
            return host + " contains \u201C" + named + "\u201D but doesn't belong to it.";
        case Reason::hiddenUserInfo:
            return "The link starts with \u201C" + named + "\u201D, but it really opens " + host + ".";
        case Reason::ipAddress:
            return "This link opens a bare IP address (" + host + ") instead of a named site.";
        case Reason::internationalCharacters: {
            const std::string display = LinkInspector::displayHost(host);
            // Equal forms leave nothing more to show, so the display text is mentioned only when
            // it differs from host.
            if (display == host) return host + " uses international letters that can imitate other letters.";
            return host + " is written with international letters (it displays as \u201C" + display +
                   "\u201D), which can imitate other letters.";
        }
    }
    return {};
}

}  // namespace corvane

std::size_t std::hash<corvane::LinkWarning>::operator()(const corvane::LinkWarning& warning) const noexcept {
    std::size_t seed = std::hash<std::string_view>{}(corvane::LinkWarning::rawValue(warning.reason));
    corvane::hashCombine(seed, std::hash<std::string>{}(warning.host));
    corvane::hashCombine(seed, std::hash<std::optional<std::string>>{}(warning.imitates));
    return seed;
}
