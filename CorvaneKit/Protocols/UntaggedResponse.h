#pragma once
// One untagged IMAP response ("* ..."), in the forms the library uses; everything else is carried
// as text.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Accounts/MailboxListing.h"
#include "Protocols/FetchResponse.h"
#include "Protocols/IMAPStatus.h"

namespace corvane {

class UntaggedResponse {
public:
    // OK, NO, BAD, PREAUTH or BYE with the bracketed code's text (uninterpreted) and the text.
    struct Status {
        IMAPStatus status;
        std::optional<std::string> code;
        std::string text;
        friend bool operator==(const Status&, const Status&) = default;
    };
    // The names as received (the client upper-cases them).
    struct Capability {
        std::vector<std::string> names;
        friend bool operator==(const Capability&, const Capability&) = default;
    };
    struct Exists {
        std::int64_t count = 0;
        friend bool operator==(const Exists&, const Exists&) = default;
    };
    struct Recent {
        std::int64_t count = 0;
        friend bool operator==(const Recent&, const Recent&) = default;
    };
    struct Expunge {
        std::int64_t sequence = 0;
        friend bool operator==(const Expunge&, const Expunge&) = default;
    };
    struct Flags {
        std::vector<std::string> flags;
        friend bool operator==(const Flags&, const Flags&) = default;
    };
    // The numbers in server order, duplicates kept.
    struct Search {
        std::vector<std::uint32_t> numbers;
        friend bool operator==(const Search&, const Search&) = default;
    };
    // STATUS: the mailbox in its wire form and the items by upper-cased name.
    struct MailboxStatus {
        std::string mailbox;
        std::map<std::string, std::int64_t> items;
        friend bool operator==(const MailboxStatus&, const MailboxStatus&) = default;
    };
    struct Other {
        std::string text;
        friend bool operator==(const Other&, const Other&) = default;
    };

    // In the order status, capability, list, exists, recent, expunge, flags, search, fetch,
    // mailboxStatus, other.
    using Case = std::variant<Status, Capability, MailboxListing, Exists, Recent, Expunge, Flags, Search,
                              FetchResponse, MailboxStatus, Other>;

    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, UntaggedResponse> && std::is_constructible_v<Case, T &&>)
    UntaggedResponse(T&& value) : value_(std::forward<T>(value)) {}  // NOLINT: implicit like an enum case

    const Case& value() const { return value_; }
    template <class T> bool is() const { return std::holds_alternative<T>(value_); }
    template <class T> const T* as() const { return std::get_if<T>(&value_); }
    template <class T> T* as() { return std::get_if<T>(&value_); }

    friend bool operator==(const UntaggedResponse&, const UntaggedResponse&) = default;

private:
    Case value_;
};

}  // namespace corvane
