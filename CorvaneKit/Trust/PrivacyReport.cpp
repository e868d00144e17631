/*
 * Turns a report's findings into counts, yes-or-no answers and the lines shown to the user. lines
 * walks the findings in a fixed order, writes one sentence for each kind that occurred and one per
 * link mismatch up to a limit, and leaves the grouping of repeated names to summary. A kind
 * without findings adds nothing, so an empty report gives no lines.
 */
#include "Trust/PrivacyReport.h"

#include <string_view>
#include <unordered_map>

#include "Support/HashCombine.h"

namespace corvane {

namespace {

constexpr std::size_t kSummaryItems = 6;
constexpr std::size_t kMismatchLines = 5;

std::string plural(std::size_t n, const char* one, const char* many) { return n == 1 ? one : many; }

}  // namespace

// Tracked link hosts aren't counted, as those links could not be cleaned.
std::size_t PrivacyReport::blockedCount() const { return trackers.size() + cleanedLinks.size(); }

bool PrivacyReport::isEmpty() const {
    return trackers.empty() && cleanedLinks.empty() && trackedLinkHosts.empty() && mismatches.empty() &&
           !lookalike;
}

// Removed trackers and cleaned links alone are no warning, so a report can be non-empty and still
// return false here.
bool PrivacyReport::hasWarnings() const { return lookalike.has_value() || !mismatches.empty(); }

// Groups equal values in order of first appearance: a, b, a gives "a ×2, b". Past six different
// values an ellipsis ends the list; repeats don't use up the six.
std::string PrivacyReport::summary(std::span<const std::string> values) {
    std::vector<std::pair<std::string_view, std::size_t>> counts;
    // Maps a value to its index in counts, which stays valid when that vector grows. The keys are
    // views into values, which outlives them.
    std::unordered_map<std::string_view, std::size_t> positions;
    for (const auto& value : values) {
        const auto [position, added] = positions.try_emplace(value, counts.size());
        if (added)
            counts.emplace_back(value, 1);
        else
            ++counts[position->second].second;
    }
    std::string out;
    for (std::size_t i = 0; i < counts.size() && i < kSummaryItems; ++i) {
        if (i > 0) out += ", ";
        out += counts[i].first;
        if (counts[i].second > 1) out += " \u00D7" + std::to_string(counts[i].second);
    }
    if (counts.size() > kSummaryItems) out += ", \u2026";
    return out;
}

std::vector<std::string> PrivacyReport::lines() const {
    std::vector<std::string> out;
    if (!trackers.empty()) {
        std::vector<std::string> hosts;
        for (const auto& hit : trackers) hosts.push_back(hit.host);
        out.push_back("Removed " + std::to_string(trackers.size()) + " tracking " +
                      plural(trackers.size(), "pixel", "pixels") + ": " + summary(hosts));
    }
    std::vector<std::string> parameters;
    std::size_t linksWithParameters = 0;
    std::vector<std::string> redirects;
    // A link can add to both lines below, once for its parameters and once for its redirect.
    for (const auto& link : cleanedLinks) {
        if (!link.removedParameters.empty()) ++linksWithParameters;
        parameters.insert(parameters.end(), link.removedParameters.begin(), link.removedParameters.end());
        if (link.unwrappedRedirect) redirects.push_back(*link.unwrappedRedirect);
    }
    if (linksWithParameters > 0)
        out.push_back("Stripped tracking parameters from " + std::to_string(linksWithParameters) + " " +
                      plural(linksWithParameters, "link", "links") + ": " + summary(parameters));
    if (!redirects.empty())
        out.push_back("Unwrapped " + std::to_string(redirects.size()) + " redirect " +
                      plural(redirects.size(), "link", "links") + " (" + summary(redirects) + ")");
    // Counts entries, not different hosts: three links through one host read as 3 links, with that
    // host marked ×3.
    if (!trackedLinkHosts.empty())
        out.push_back(std::to_string(trackedLinkHosts.size()) + " " +
                      plural(trackedLinkHosts.size(), "link goes", "links go") +
                      " through a click tracker (" + summary(trackedLinkHosts) +
                      "); the destination is hidden, so they can't be cleaned");
    // Mismatches beyond the fifth get no line.
    for (std::size_t i = 0; i < mismatches.size() && i < kMismatchLines; ++i)
        out.push_back("A link that says " + mismatches[i].shownDomain + " actually goes to " +
                      mismatches[i].actualDomain);
    if (lookalike) out.push_back(lookalike->message());
    return out;
}

}  // namespace corvane

std::size_t std::hash<corvane::PrivacyReport>::operator()(
    const corvane::PrivacyReport& value) const noexcept {
    std::size_t seed = 0;
    for (const auto& hit : value.trackers) corvane::hashCombine(seed, std::hash<corvane::TrackerHit>{}(hit));
    // The length after each list marks where it ends, so the same entries divided differently
    // between lists feed different values into the seed.
    corvane::hashCombine(seed, value.trackers.size());
    for (const auto& link : value.cleanedLinks)
        corvane::hashCombine(seed, std::hash<corvane::CleanedLink>{}(link));
    corvane::hashCombine(seed, value.cleanedLinks.size());
    for (const auto& host : value.trackedLinkHosts)
        corvane::hashCombine(seed, std::hash<std::string>{}(host));
    corvane::hashCombine(seed, value.trackedLinkHosts.size());
    for (const auto& mismatch : value.mismatches)
        corvane::hashCombine(seed, std::hash<corvane::LinkMismatch>{}(mismatch));
    corvane::hashCombine(seed, value.mismatches.size());
    corvane::hashCombine(seed,
                         value.lookalike ? std::hash<corvane::LookalikeWarning>{}(*value.lookalike) + 1 : 0);
    return seed;
}
