#pragma once
// The privacy shield's chip in the reader: what the shield's report says at a glance (a warning
// about the sender wins over counts), and its lines for the tooltip and the details card.
#include <optional>
#include <string>
#include <vector>

#include "Trust/PrivacyReport.h"

namespace corvane {

struct ReaderPrivacyChip {
    enum class Tone { alert, soft, success };

    std::string title;
    Tone tone = Tone::success;
    std::vector<std::string> lines;

    // Nothing for an empty report.
    static std::optional<ReaderPrivacyChip> make(const PrivacyReport& report);
};

}  // namespace corvane
