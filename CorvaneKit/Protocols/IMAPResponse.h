#pragma once
// One whole IMAP server response: a tagged completion, an untagged response or a continuation
// request.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "Protocols/IMAPStatus.h"
#include "Protocols/UntaggedResponse.h"

namespace corvane {

class IMAPResponse {
public:
    struct Tagged {
        std::string tag;  // as received
        IMAPStatus status;
        std::optional<std::string> code;  // the bracketed response code's text, uninterpreted
        std::string text;
        friend bool operator==(const Tagged&, const Tagged&) = default;
    };
    // "+" and the text after it (a SASL challenge, or empty).
    struct Continuation {
        std::string text;
        friend bool operator==(const Continuation&, const Continuation&) = default;
    };

    using Case = std::variant<Tagged, UntaggedResponse, Continuation>;

    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, IMAPResponse> && std::is_constructible_v<Case, T &&>)
    IMAPResponse(T&& value) : value_(std::forward<T>(value)) {}  // NOLINT: implicit like an enum case

    const Case& value() const { return value_; }
    template <class T> bool is() const { return std::holds_alternative<T>(value_); }
    template <class T> const T* as() const { return std::get_if<T>(&value_); }
    template <class T> T* as() { return std::get_if<T>(&value_); }

    friend bool operator==(const IMAPResponse&, const IMAPResponse&) = default;

private:
    Case value_;
};

}  // namespace corvane
