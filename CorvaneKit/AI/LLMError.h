#pragma once
// The AI layer's error value, with the sentence the user reads for each case.
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace corvane {

class LLMError {
public:
    // An unsuccessful status (or, with status 0, an error object inside a stream).
    struct Http {
        int status = 0;
        std::string message;  // the server's own words, at most 300 characters; may be empty
        friend bool operator==(const Http&, const Http&) = default;
    };
    struct Unreachable {
        std::string host;
        friend bool operator==(const Unreachable&, const Unreachable&) = default;
    };
    struct NotConfigured {
        friend bool operator==(const NotConfigured&, const NotConfigured&) = default;
    };
    struct InvalidEndpoint {
        friend bool operator==(const InvalidEndpoint&, const InvalidEndpoint&) = default;
    };
    struct Unauthorized {
        friend bool operator==(const Unauthorized&, const Unauthorized&) = default;
    };
    struct RateLimited {
        friend bool operator==(const RateLimited&, const RateLimited&) = default;
    };
    struct EmptyResponse {
        friend bool operator==(const EmptyResponse&, const EmptyResponse&) = default;
    };
    struct MalformedResponse {
        friend bool operator==(const MalformedResponse&, const MalformedResponse&) = default;
    };

    using Case = std::variant<Http, Unreachable, NotConfigured, InvalidEndpoint, Unauthorized, RateLimited,
                              EmptyResponse, MalformedResponse>;

    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, LLMError> && std::is_constructible_v<Case, T &&>)
    LLMError(T&& value) : value_(std::forward<T>(value)) {}  // NOLINT: implicit by design

    static LLMError http(int status, std::string message) { return Http{status, std::move(message)}; }
    static LLMError unreachable(std::string host) { return Unreachable{std::move(host)}; }
    static LLMError notConfigured() { return NotConfigured{}; }
    static LLMError invalidEndpoint() { return InvalidEndpoint{}; }
    static LLMError unauthorized() { return Unauthorized{}; }
    static LLMError rateLimited() { return RateLimited{}; }
    static LLMError emptyResponse() { return EmptyResponse{}; }
    static LLMError malformedResponse() { return MalformedResponse{}; }

    const Case& value() const { return value_; }
    template <class T> bool is() const { return std::holds_alternative<T>(value_); }
    template <class T> const T* as() const { return std::get_if<T>(&value_); }

    // The sentence shown for this error; never empty.
    std::string errorDescription() const;

    friend bool operator==(const LLMError&, const LLMError&) = default;

private:
    Case value_;
};

// Why an AI request ended without (more) text: an LLMError, or a failure of the platform that is
// none: asio::error::operation_aborted when the request was cancelled (never shown as an
// LLMError text), or a transport failure passed on as it came.
using LLMFailure = std::variant<LLMError, std::error_code>;

// Whether the failure is a cancellation.
bool isCancellation(const LLMFailure& failure);

}  // namespace corvane
