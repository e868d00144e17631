#pragma once
// The built-in keymaps the user picks from in the shortcut settings, and the user's own. The
// chosen preset's single keys are the app's triage keys (TriageKeymap): a typed key reaches its
// triage action only through the keymap, so the person's own bindings and the built-in ones end in
// the same place.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Support/Json.h"
#include "Surfaces/Keymap.h"
#include "Surfaces/RawValueCodec.h"

namespace corvane {

class KeymapPreset {
public:
    enum Value : std::uint8_t { corvane, gmail, superhuman, appleMail, outlook, custom };

    constexpr KeymapPreset(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }     // NOLINT: switch and compare as the case

    // The stored name: the case name.
    std::string_view rawValue() const;
    static std::optional<KeymapPreset> fromRawValue(std::string_view text);
    static std::span<const KeymapPreset> allCases();

    std::string_view displayName() const;
    // The line under the preset picker.
    std::string summary() const;
    // A fresh keymap of the preset's table; the empty keymap for appleMail; nullopt for custom,
    // which has no table.
    std::optional<Keymap> keymap() const;

private:
    Value value_;
};

template <>
struct JsonCodec<KeymapPreset> : RawValueCodec<KeymapPreset> {};

}  // namespace corvane
