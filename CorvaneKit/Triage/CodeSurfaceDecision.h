#pragma once
// Whether a found one-time code is surfaced: show with an optional sound (absent: silently), or
// suppress with the reason.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace corvane {

struct CodeSurfaceDecision {
    enum class Reason : std::uint8_t { off, blocked, screened, accountOff, quietHours };

    struct Show {
        std::optional<std::string> sound;
        friend bool operator==(const Show&, const Show&) = default;
    };
    struct Suppress {
        Reason reason;
        friend bool operator==(const Suppress&, const Suppress&) = default;
    };

    std::variant<Show, Suppress> value;

    static CodeSurfaceDecision show(std::optional<std::string> sound) { return {Show{std::move(sound)}}; }
    static CodeSurfaceDecision suppress(Reason reason) { return {Suppress{reason}}; }

    bool shouldShow() const { return std::holds_alternative<Show>(value); }

    friend bool operator==(const CodeSurfaceDecision&, const CodeSurfaceDecision&) = default;
};

}  // namespace corvane
