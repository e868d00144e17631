/*
 * Converts job kinds from numbers and to names, builds the short text that describes a job, and
 * hashes jobs so that equal ones share a hash.
 */
#include "Sync/SyncJob.h"

#include <functional>

#include "Support/HashCombine.h"

namespace corvane {

std::optional<SyncJob::Kind> SyncJob::kindFromRawValue(int rawValue) {
    // The cast below accepts any integer, so the range is checked first; it must grow with the
    // enum.
    if (rawValue < 0 || rawValue > 3) return std::nullopt;
    return static_cast<Kind>(rawValue);
}

std::string_view SyncJob::name(Kind kind) {
    switch (kind) {
        case Kind::visible:
            return "visible";
        case Kind::inbox:
            return "inbox";
        case Kind::folders:
            return "folders";
        case Kind::background:
            return "background";
    }
    // Reached when `kind` holds a value outside the enumerators.
    return "unknown";
}

std::string SyncJob::description() const {
    std::string text(name(kind));
    text += '(';
    text += accountID.string().substr(0, 4);
    if (target) {
        text += ':';
        text += *target;
    }
    text += ')';
    return text;
}

}  // namespace corvane

// Mixes in the same three fields that the defaulted `==` compares; a field added to the job
// belongs here too.
std::size_t std::hash<corvane::SyncJob>::operator()(const corvane::SyncJob& job) const noexcept {
    const auto mix = [](std::size_t seed, std::size_t value) {
        return corvane::hashCombined(seed, value);
    };
    std::size_t seed = std::hash<corvane::Uuid>{}(job.accountID);
    seed = mix(seed, static_cast<std::size_t>(job.kind));
    // The presence flag keeps an absent target apart from an empty one.
    seed = mix(seed, job.target ? 1 : 0);
    if (job.target) seed = mix(seed, std::hash<std::string>{}(*job.target));
    return seed;
}
