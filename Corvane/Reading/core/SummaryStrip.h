#pragma once
// The summary strip above a conversation: what it draws for the store's summary state. Nothing
// without a state or when no summary could be had; three placeholder bars while the summary is
// made; its lines once made. Its chip says where the text went: a provider's name when the
// conversation went to one (while it works and for the lines it wrote), "on-device" only when
// the text never left this computer.
#include <optional>
#include <string>
#include <vector>

#include "MailStore/core/ThreadSummaryState.h"

namespace corvane {

struct SummaryStrip {
    bool generating = false;
    std::string chipSymbol;
    std::string chipText;
    // Beside the heading, for lines made here: "Key sentences"; empty otherwise.
    std::string note;
    std::vector<std::string> lines;
    // What assistive tools read for the placeholder.
    std::string busyLabel;

    // Nothing to draw: no state, no summary to be had, or a made summary without lines.
    static std::optional<SummaryStrip> make(const std::optional<ThreadSummaryState>& state);
};

}  // namespace corvane
