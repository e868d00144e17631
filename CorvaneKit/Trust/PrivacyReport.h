#pragma once
// What the privacy shield and the lookalike check removed, cleaned and found in one message, and
// the sentences the reader's privacy card shows. A plain value; never stored.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Trust/CleanedLink.h"
#include "Trust/LinkMismatch.h"
#include "Trust/LookalikeWarning.h"
#include "Trust/TrackerHit.h"

namespace corvane {

struct PrivacyReport {
    // Removed images, in document order, repeats kept.
    std::vector<TrackerHit> trackers;
    // Changed links, in document order, repeats kept.
    std::vector<CleanedLink> cleanedLinks;
    // Registrable domains of links that go through a click tracker, one per link.
    std::vector<std::string> trackedLinkHosts;
    // Text/target mismatches, in document order, each pair at most once.
    std::vector<LinkMismatch> mismatches;
    std::optional<LookalikeWarning> lookalike;

    // Trackers plus cleaned links: the number the privacy chip shows as blocked.
    std::size_t blockedCount() const;
    bool isEmpty() const;
    // A lookalike warning or a mismatch; trackers and cleaned or tracked links are no warnings.
    bool hasWarnings() const;
    // The report as sentences, in a fixed order, one kind per line.
    std::vector<std::string> lines() const;

    // The distinct strings in order of first appearance, the first six of them, each with
    // " ×" and its count when repeated, joined with ", "; ", …" when more than six.
    static std::string summary(std::span<const std::string> values);

    friend bool operator==(const PrivacyReport&, const PrivacyReport&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::PrivacyReport> {
    std::size_t operator()(const corvane::PrivacyReport& value) const noexcept;
};
