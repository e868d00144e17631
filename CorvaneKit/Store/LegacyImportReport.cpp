/*
 * Hashes an import report from the same fields that its equality compares, so equal reports hash
 * alike.
 */
#include "Store/LegacyImportReport.h"

#include "Support/HashCombine.h"

std::size_t std::hash<corvane::LegacyImportReport>::operator()(
    const corvane::LegacyImportReport& report) const noexcept {
    std::size_t seed = std::hash<int>{}(static_cast<int>(report.outcome));
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    mix(std::hash<std::int64_t>{}(report.mailboxes));
    mix(std::hash<std::int64_t>{}(report.messages));
    // The count goes in before the names, which makes the list's length part of the hash.
    mix(report.unreadableFiles.size());
    for (const std::string& name : report.unreadableFiles) mix(std::hash<std::string>{}(name));
    mix(std::hash<std::int64_t>{}(report.removedFiles));
    return seed;
}
