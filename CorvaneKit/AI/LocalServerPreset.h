#pragma once
// The two local model servers the settings pane offers by name; presets are not stored.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class LocalServerPreset {
public:
    enum Value : std::uint8_t { ollama, lmStudio };

    constexpr LocalServerPreset(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }          // NOLINT: switch and compare as the case

    // Also the order in which a stored address is matched against the presets.
    static constexpr std::array<Value, 2> allCases{ollama, lmStudio};

    std::string_view rawValue() const;
    static std::optional<LocalServerPreset> fromRawValue(std::string_view text);
    int port() const;
    std::string_view title() const;
    // "http://localhost:" + port + "/v1".
    std::string baseURL() const;

private:
    Value value_;
};

}  // namespace corvane
