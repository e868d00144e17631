#pragma once
// What the interface shows about an account's secret: needed (with the reason shown to the user),
// being read from the keyring, or available. Only an available account gets sessions and watchers.
#include <string>
#include <variant>

namespace corvane {

struct PasswordState {
    struct Needed {
        std::string reason;
        friend bool operator==(const Needed&, const Needed&) = default;
    };
    struct Loading {
        friend bool operator==(const Loading&, const Loading&) = default;
    };
    struct Available {
        friend bool operator==(const Available&, const Available&) = default;
    };

    std::variant<Needed, Loading, Available> value;

    static PasswordState needed(std::string reason) { return {Needed{std::move(reason)}}; }
    static PasswordState loading() { return {Loading{}}; }
    static PasswordState available() { return {Available{}}; }

    bool isAvailable() const { return std::holds_alternative<Available>(value); }
    bool isLoading() const { return std::holds_alternative<Loading>(value); }
    bool isNeeded() const { return std::holds_alternative<Needed>(value); }

    friend bool operator==(const PasswordState&, const PasswordState&) = default;
};

}  // namespace corvane
