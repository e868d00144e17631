#pragma once
// Whether one event is announced: post with an optional sound (absent: silently), or suppress
// with the reason.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace corvane {

struct NotificationDecision {
    enum class Reason : std::uint8_t { accountOff, screened, scope, quietHours };

    struct Post {
        std::optional<std::string> sound;
        friend bool operator==(const Post&, const Post&) = default;
    };
    struct Suppress {
        Reason reason;
        friend bool operator==(const Suppress&, const Suppress&) = default;
    };

    std::variant<Post, Suppress> value;

    static NotificationDecision post(std::optional<std::string> sound) { return {Post{std::move(sound)}}; }
    static NotificationDecision suppress(Reason reason) { return {Suppress{reason}}; }

    bool shouldPost() const { return std::holds_alternative<Post>(value); }

    friend bool operator==(const NotificationDecision&, const NotificationDecision&) = default;
};

}  // namespace corvane
