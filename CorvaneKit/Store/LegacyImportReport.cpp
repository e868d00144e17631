#include "Store/LegacyImportReport.h"

std::size_t std::hash<corvane::LegacyImportReport>::operator()(
    const corvane::LegacyImportReport& report) const noexcept {
    std::size_t seed = std::hash<int>{}(static_cast<int>(report.outcome));
    auto mix = [&seed](std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(std::hash<std::int64_t>{}(report.mailboxes));
    mix(std::hash<std::int64_t>{}(report.messages));
    mix(report.unreadableFiles.size());
    for (const std::string& name : report.unreadableFiles) mix(std::hash<std::string>{}(name));
    mix(std::hash<std::int64_t>{}(report.removedFiles));
    return seed;
}
