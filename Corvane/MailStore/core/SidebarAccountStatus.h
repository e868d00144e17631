#pragma once
// How an account is doing, as the sidebar, the attention list and the profile tiles show it. A
// value derived anew from the store's published state each time it is drawn; never stored.
#include <optional>
#include <string>
#include <variant>

#include "Support/Date.h"

namespace corvane {

class SidebarAccountStatus {
public:
    struct Retrying {
        std::optional<Date> at;
        std::string reason;
        friend bool operator==(const Retrying&, const Retrying&) = default;
    };
    struct NeedsPassword {
        std::string reason;
        friend bool operator==(const NeedsPassword&, const NeedsPassword&) = default;
    };
    struct NeedsSignIn {
        std::string reason;
        friend bool operator==(const NeedsSignIn&, const NeedsSignIn&) = default;
    };
    struct Blocked {
        std::string reason;
        friend bool operator==(const Blocked&, const Blocked&) = default;
    };
    struct Failing {
        std::string status;
        std::string detail;
        friend bool operator==(const Failing&, const Failing&) = default;
    };
    struct Ok {
        friend bool operator==(const Ok&, const Ok&) = default;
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
    using Case = std::variant<Retrying, NeedsPassword, NeedsSignIn, Blocked, Failing, Ok, Syncing, Offline, Paused>;

    SidebarAccountStatus() : value(Ok{}) {}
    template <class T>
        requires(std::is_constructible_v<Case, T &&> && !std::is_same_v<std::decay_t<T>, SidebarAccountStatus>)
    SidebarAccountStatus(T&& status) : value(std::forward<T>(status)) {}  // NOLINT: implicit by design

    Case value;

    template <class T> bool is() const { return std::holds_alternative<T>(value); }
    // Password, sign-in, blocked and failing: the states the user has to act on.
    bool needsAttention() const;
    // Password or sign-in: the fix is the account form.
    bool needsCredentials() const { return is<NeedsPassword>() || is<NeedsSignIn>(); }

    std::optional<std::string> symbolName() const;
    std::optional<std::string> shortLabel(Date now) const;
    std::string detailText(Date now) const;
    // "Retrying shortly" under a minute (or with no time), then whole minutes rounded up, then hours.
    static std::string retryText(std::optional<Date> at, Date now);
    // When the texts shown at `now` next read otherwise on their own: a retry's countdown moves
    // on each minute. None when they only change with the status.
    std::optional<Date> textsChangeAt(Date now) const;

    friend bool operator==(const SidebarAccountStatus&, const SidebarAccountStatus&) = default;
};

}  // namespace corvane
