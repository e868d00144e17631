/*
 * Ties the destinations to their names through one table, read by index in one direction and
 * searched in the other.
 */
#include "Surfaces/GoToDestination.h"

#include <array>

namespace corvane {

namespace {

struct Entry {
    GoToDestination value;
    std::string_view raw;
};

// Must keep the enum's declaration order, because rawValue indexes it: toReply has value 3 and
// finds its name at kEntries[3].
constexpr std::array<Entry, 5> kEntries{{
    {GoToDestination::inbox, "inbox"},
    {GoToDestination::snoozed, "snoozed"},
    {GoToDestination::drafts, "drafts"},
    {GoToDestination::toReply, "toReply"},
    {GoToDestination::flagged, "flagged"},
}};

constexpr std::array<GoToDestination, 5> kGoToDestinationCases{GoToDestination::inbox, GoToDestination::snoozed,
                                                GoToDestination::drafts, GoToDestination::toReply,
                                                GoToDestination::flagged};

}  // namespace

std::string_view GoToDestination::rawValue() const { return kEntries[value_].raw; }

std::optional<GoToDestination> GoToDestination::fromRawValue(std::string_view text) {
    // The comparison is exact, so "toreply" matches no entry.
    for (const Entry& e : kEntries)
        if (e.raw == text) return e.value;
    return std::nullopt;
}

std::span<const GoToDestination> GoToDestination::allCases() { return kGoToDestinationCases; }

}  // namespace corvane
