/*
 * Gives the sender check's finding its user sentence, its text name and its hash. Names and
 * reasons are tied by position in one table that both conversion directions read. The hash covers
 * the three fields equality compares.
 */
#include "Trust/LookalikeWarning.h"

#include <array>

#include "Support/HashCombine.h"

namespace corvane {

namespace {

// Must keep the order of Reason, whose numeric values index this table.
constexpr std::array<std::string_view, 4> kReasonNames = {
    "imitatesDomain", "displayNameMismatch", "brandInUnrelatedDomain", "internationalCharacters"};

}  // namespace

// When imitates is absent, the first two sentences fall back to neutral wording such as "a domain
// you know".
std::string LookalikeWarning::message() const {
    switch (reason) {
        case Reason::imitatesDomain:
            return "The sender's domain " + senderDomain + " looks like " +
                   imitates.value_or("a domain you know") + ", but it isn't.";
        case Reason::displayNameMismatch:
            return "The sender's name mentions " + imitates.value_or("another address") +
                   ", but the mail comes from " + senderDomain + ".";
        case Reason::brandInUnrelatedDomain:
            return senderDomain + " contains \u201C" + imitates.value_or("") +
                   "\u201D but doesn't belong to it.";
        case Reason::internationalCharacters:
            return senderDomain + " uses international characters that can imitate other letters.";
    }
    return {};
}

std::string_view LookalikeWarning::rawValue(Reason reason) {
    return kReasonNames[static_cast<std::size_t>(reason)];
}

std::optional<LookalikeWarning::Reason> LookalikeWarning::reasonFromRawValue(std::string_view text) {
    for (std::size_t i = 0; i < kReasonNames.size(); ++i)
        if (kReasonNames[i] == text) return static_cast<Reason>(i);
    return std::nullopt;
}

}  // namespace corvane

std::size_t std::hash<corvane::LookalikeWarning>::operator()(
    const corvane::LookalikeWarning& value) const noexcept {
    const std::hash<std::string> hashText;
    std::size_t seed = static_cast<std::size_t>(value.reason);
    corvane::hashCombine(seed, hashText(value.senderDomain));
    // The added one sets a present text whose hash is zero apart from an absent one.
    corvane::hashCombine(seed, value.imitates ? hashText(*value.imitates) + 1 : 0);
    return seed;
}
