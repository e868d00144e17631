#pragma once
// What a user types for a shortcut without modifier keys: one key, or a chord of two keys typed
// one after the other ("gi").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Json.h"

namespace corvane {

class KeySequence {
public:
    // The sequence of that text when it is one or two characters and each is an allowed key;
    // nothing is trimmed or case-folded ("E" is Shift-E, not "e").
    static std::optional<KeySequence> validatedKeyText(std::string_view text);
    // One character that a key can stand for: a single scalar that is not white space, a line
    // break, a control character, Delete, or one of the platform's special-key characters
    // (U+F700-U+F8FF).
    static bool isAllowedKey(std::string_view character);

    const std::string& raw() const { return raw_; }
    // The characters of raw, in order.
    std::vector<std::string> keys() const;
    bool isChord() const;

    // "gi" shows as "G I", "E" as "⇧E", "#" as "#".
    std::string displayText() const;
    // "gi" reads "G then I", "E" "Shift E".
    std::string spokenText() const;
    std::string description() const { return displayText(); }

    friend bool operator==(const KeySequence&, const KeySequence&) = default;

private:
    explicit KeySequence(std::string raw) : raw_(std::move(raw)) {}
    std::string raw_;
};

// A lone sequence is coded as its raw text; a text that is not a valid sequence fails.
template <>
struct JsonCodec<KeySequence> {
    static void write(const JsonWriter& out, const KeySequence& sequence) { out.string(sequence.raw()); }
    static JsonResult<KeySequence> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::KeySequence> {
    std::size_t operator()(const corvane::KeySequence& s) const noexcept {
        return std::hash<std::string>{}(s.raw());
    }
};
