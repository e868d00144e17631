#include "Reading/core/SummaryStrip.h"

#include <variant>

namespace corvane {

namespace {

constexpr const char* onDeviceSymbol = "lock";
constexpr const char* onDeviceText = "on-device";
constexpr const char* providerSymbol = "cpu";

void nameProvider(SummaryStrip& strip, const std::optional<std::string>& provider) {
    if (provider && !provider->empty()) {
        strip.chipSymbol = providerSymbol;
        strip.chipText = *provider;
    } else {
        strip.chipSymbol = onDeviceSymbol;
        strip.chipText = onDeviceText;
    }
}

}  // namespace

std::optional<SummaryStrip> SummaryStrip::make(const std::optional<ThreadSummaryState>& state) {
    if (!state) return std::nullopt;
    SummaryStrip strip;
    if (const auto* pending = state->pending()) {
        strip.generating = true;
        nameProvider(strip, pending->provider);
        strip.busyLabel = pending->provider && !pending->provider->empty() ? "Summarising with " + *pending->provider
                                                                          : "Summarising on this computer";
        return strip;
    }
    const auto* done = state->lines();
    if (!done || done->lines.empty()) return std::nullopt;
    strip.lines = done->lines;
    if (done->model) {
        // Only a provider's model writes lines here: there is no language model on this computer,
        // so model lines without a recorded name still never pass for local ones.
        strip.chipSymbol = providerSymbol;
        strip.chipText = done->provider && !done->provider->empty() ? *done->provider : "AI provider";
    } else {
        nameProvider(strip, std::nullopt);
        strip.note = "Key sentences";
    }
    return strip;
}

}  // namespace corvane
