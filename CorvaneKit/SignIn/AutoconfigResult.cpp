/*
 * Maps each source to its display text and back, and hashes a result over the fields its equality
 * compares.
 */
#include "SignIn/AutoconfigResult.h"

#include <array>

#include "Support/HashCombine.h"

namespace corvane {

namespace {
// The reverse lookup searches this list alone, so a new enumerator has to be added here as well as
// to the switch, or its text won't be recognised.
constexpr std::array<AutoconfigResult::Source, 4> kSources{
    AutoconfigResult::Source::provider, AutoconfigResult::Source::ispdb, AutoconfigResult::Source::mxISPDB,
    AutoconfigResult::Source::srv};
}  // namespace

// The wording doubles as the key for `sourceFromRawValue`: after a change, text produced earlier
// no longer matches.
std::string_view AutoconfigResult::rawValue(Source source) {
    switch (source) {
        case Source::provider:
            return "your provider's settings file";
        case Source::ispdb:
            return "Thunderbird's provider database";
        case Source::mxISPDB:
            return "Thunderbird's provider database (via your domain's mail servers)";
        case Source::srv:
            return "your domain's DNS";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "your provider's settings file";
}

std::optional<AutoconfigResult::Source> AutoconfigResult::sourceFromRawValue(std::string_view text) {
    for (const Source source : kSources)
        if (rawValue(source) == text) return source;
    return std::nullopt;
}

}  // namespace corvane

std::size_t std::hash<corvane::AutoconfigResult>::operator()(
    const corvane::AutoconfigResult& value) const noexcept {
    std::size_t seed = std::hash<corvane::ServerSettings>{}(value.imap);
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    mix(std::hash<corvane::ServerSettings>{}(value.smtp));
    mix(std::hash<std::optional<std::string>>{}(value.username));
    mix(std::hash<std::optional<std::string>>{}(value.displayName));
    mix(std::hash<int>{}(static_cast<int>(value.source)));
    return seed;
}
