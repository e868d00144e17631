#pragma once
// Where one AI request goes: over HTTP with these settings, or to the on-device model.
#include <variant>

#include "AI/LLMSettings.h"

namespace corvane {

struct AIRoute {
    struct External {
        LLMSettings settings;
        friend bool operator==(const External&, const External&) = default;
    };
    struct OnDevice {
        friend bool operator==(const OnDevice&, const OnDevice&) = default;
    };

    std::variant<External, OnDevice> value;

    static AIRoute external(LLMSettings settings) { return {External{std::move(settings)}}; }
    static AIRoute onDevice() { return {OnDevice{}}; }
    bool isOnDevice() const { return std::holds_alternative<OnDevice>(value); }
    // The settings of an external route; nullptr for the on-device one.
    const LLMSettings* externalSettings() const {
        const auto* external = std::get_if<External>(&value);
        return external ? &external->settings : nullptr;
    }

    friend bool operator==(const AIRoute&, const AIRoute&) = default;
};

}  // namespace corvane
