#pragma once
// An optional text in one heap block (its length, then its bytes) behind one pointer: 8 bytes
// inline and nothing more when absent, where a boxed std::string takes a block for the string and
// often another for its bytes. For the texts most records lack, such as a summary's In-Reply-To.
// Reads like std::optional<std::string_view>; copies copy the text.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "Support/PackedBytes.h"

namespace corvane {

class OptionalText {
public:
    OptionalText() = default;
    OptionalText(std::nullopt_t) {}                          // NOLINT: like std::optional
    OptionalText(std::string_view text) { assign(text); }    // NOLINT
    OptionalText(const std::string& text) { assign(text); }  // NOLINT
    OptionalText(const char* text) { assign(text); }         // NOLINT
    OptionalText(const std::optional<std::string>& text) {   // NOLINT
        if (text) assign(*text);
    }
    OptionalText(const std::optional<std::string_view>& text) {  // NOLINT
        if (text) assign(*text);
    }
    OptionalText(const OptionalText& other) {
        if (other) assign(*other);
    }
    OptionalText(OptionalText&&) noexcept = default;
    OptionalText& operator=(const OptionalText& other) {
        if (this != &other) *this = OptionalText(other);
        return *this;
    }
    OptionalText& operator=(OptionalText&&) noexcept = default;

    bool has_value() const { return block_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    // A view into the value: valid until it changes or goes.
    std::string_view operator*() const { return unpackLengthAndBytes(block_.get()); }
    // `text->size()` and the like: the view behind the arrow.
    struct Arrow {
        std::string_view text;
        const std::string_view* operator->() const { return &text; }
    };
    Arrow operator->() const { return Arrow{**this}; }
    std::string_view value() const {
        if (!block_) throw std::bad_optional_access();
        return **this;
    }
    std::string value_or(std::string_view fallback) const { return std::string(block_ ? **this : fallback); }
    void reset() { block_.reset(); }

    std::optional<std::string> optional() const {
        return block_ ? std::optional<std::string>(std::string(**this)) : std::nullopt;
    }
    explicit operator std::optional<std::string>() const { return optional(); }

    friend bool operator==(const OptionalText& a, const OptionalText& b) {
        if (!a || !b) return !a && !b;
        return *a == *b;
    }
    friend bool operator==(const OptionalText& a, std::nullopt_t) { return !a; }
    template <class Text>
    friend bool operator==(const OptionalText& a, const std::optional<Text>& b) {
        if (!a || !b) return !a && !b;
        return *a == std::string_view(*b);
    }
    template <class Text>
    requires std::is_convertible_v<const Text&, std::string_view>
    friend bool operator==(const OptionalText& a, const Text& b) { return a && *a == std::string_view(b); }

private:
    void assign(std::string_view text) { block_ = packLengthAndBytes(text, "OptionalText"); }

    std::unique_ptr<char[]> block_;
};

}  // namespace corvane

template <>
struct std::hash<corvane::OptionalText> {
    std::size_t operator()(const corvane::OptionalText& text) const noexcept {
        return text ? std::hash<std::string_view>{}(*text) + 1 : 0;
    }
};
