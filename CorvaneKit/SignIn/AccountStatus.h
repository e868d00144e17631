#pragma once
// How one account's sync stands, as the user sees it: a short label and an explanatory sentence.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "Support/Date.h"

namespace corvane {

class AccountStatus {
public:
    // Nothing running or waiting; the time of the last successful sync, if any.
    struct Idle {
        std::optional<Date> lastSync;
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    // A failure was recorded; the next attempt comes no earlier than `at`.
    struct Retrying {
        Date at;
        std::string reason;  // the error's user-facing text
        friend bool operator==(const Retrying&, const Retrying&) = default;
    };
    // The server refused the credentials; blocked until the user acts.
    struct NeedsPassword {
        std::string reason;
        friend bool operator==(const NeedsPassword&, const NeedsPassword&) = default;
    };
    struct Syncing {
        friend bool operator==(const Syncing&, const Syncing&) = default;
    };
    struct Offline {
        friend bool operator==(const Offline&, const Offline&) = default;
    };
    struct Paused {
        friend bool operator==(const Paused&, const Paused&) = default;
    };

    using Case = std::variant<Idle, Retrying, NeedsPassword, Syncing, Offline, Paused>;

    AccountStatus() = default;  // idle, never synced
    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, AccountStatus> && std::is_constructible_v<Case, T &&>)
    AccountStatus(T&& value) : value_(std::forward<T>(value)) {}  // NOLINT: implicit by design

    static AccountStatus idle(std::optional<Date> lastSync = std::nullopt) { return Idle{lastSync}; }
    static AccountStatus retrying(Date at, std::string reason) { return Retrying{at, std::move(reason)}; }
    static AccountStatus needsPassword(std::string reason) { return NeedsPassword{std::move(reason)}; }
    static AccountStatus syncing() { return Syncing{}; }
    static AccountStatus offline() { return Offline{}; }
    static AccountStatus paused() { return Paused{}; }

    const Case& value() const { return value_; }
    template <class T> bool is() const { return std::holds_alternative<T>(value_); }
    template <class T> const T* as() const { return std::get_if<T>(&value_); }

    // "Up to date", the retry countdown, "Password needed", "Syncing…", "Offline" or "Paused".
    std::string label(Date now) const;
    // The reason of retrying and needsPassword, a fixed sentence for offline and paused, else none.
    std::optional<std::string> detail() const;
    bool isPaused() const { return is<Paused>(); }
    bool isPasswordNeeded() const { return is<NeedsPassword>(); }

    // Same case and equal payloads (dates exactly).
    friend bool operator==(const AccountStatus&, const AccountStatus&) = default;

private:
    Case value_;
};

}  // namespace corvane
