#include "Reading/core/ReaderPrivacyChip.h"

namespace corvane {

std::optional<ReaderPrivacyChip> ReaderPrivacyChip::make(const PrivacyReport& report) {
    if (report.isEmpty()) return std::nullopt;
    ReaderPrivacyChip chip;
    chip.lines = report.lines();
    const auto count = report.blockedCount();
    if (report.hasWarnings()) {
        chip.title = "Check this sender";
        chip.tone = Tone::alert;
    } else if (count == 0) {
        chip.title = "Tracked links";
        chip.tone = Tone::soft;
    } else {
        chip.title = std::to_string(count) + (count == 1 ? " tracker" : " trackers") + " blocked";
        chip.tone = Tone::success;
    }
    return chip;
}

}  // namespace corvane
