#include "Triage/ScreenerDecision.h"

#include <array>

namespace corvane {

namespace {
constexpr std::array<ScreenerDecision, 3> kScreenerDecisionCases{ScreenerDecision::allowed, ScreenerDecision::blocked,
                                                 ScreenerDecision::promotions};
}  // namespace

std::string_view ScreenerDecision::rawValue() const {
    switch (value_) {
        case allowed:
            return "allowed";
        case blocked:
            return "blocked";
        case promotions:
            return "promotions";
    }
    return "allowed";
}

std::optional<ScreenerDecision> ScreenerDecision::fromRawValue(std::string_view text) {
    for (const ScreenerDecision decision : kScreenerDecisionCases)
        if (decision.rawValue() == text) return decision;
    return std::nullopt;
}

std::span<const ScreenerDecision> ScreenerDecision::allCases() { return kScreenerDecisionCases; }

std::string_view ScreenerDecision::title() const {
    switch (value_) {
        case allowed:
            return "Allow";
        case blocked:
            return "Block";
        case promotions:
            return "Always Promotions";
    }
    return "Allow";
}

void JsonCodec<ScreenerDecision>::write(const JsonWriter& out, ScreenerDecision value) {
    out.string(value.rawValue());
}

JsonResult<ScreenerDecision> JsonCodec<ScreenerDecision>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (auto decision = ScreenerDecision::fromRawValue(*text)) return *decision;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
