#pragma once
// The mail library's error value: what the transport, the IMAP and SMTP clients and the account
// sessions fail with. Each case carries the words the user reads (errorDescription).
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace corvane {

class MailError {
public:
    // A greeting, reply or response the client cannot accept; also the envelope checks.
    struct ProtocolError {
        std::string text;
        friend bool operator==(const ProtocolError&, const ProtocolError&) = default;
    };
    // A command answered outside the accepted range.
    struct CommandFailed {
        std::string command;   // as logged (the redacted form where there is one)
        std::string response;  // reply code, a space and its text
        friend bool operator==(const CommandFailed&, const CommandFailed&) = default;
    };
    struct AuthenticationFailed {
        std::string text;
        friend bool operator==(const AuthenticationFailed&, const AuthenticationFailed&) = default;
    };
    struct NotFound {
        std::string text;
        friend bool operator==(const NotFound&, const NotFound&) = default;
    };
    // Security "none" towards a host that is not this computer.
    struct InsecureConnection {
        std::string host;
        friend bool operator==(const InsecureConnection&, const InsecureConnection&) = default;
    };
    // The connection was lost after a change was handed over; it may have taken effect.
    struct OutcomeUnknown {
        std::string text;
        friend bool operator==(const OutcomeUnknown&, const OutcomeUnknown&) = default;
    };
    // A refused sign-in that should be retried later.
    struct TemporarilyRefused {
        std::string text;
        friend bool operator==(const TemporarilyRefused&, const TemporarilyRefused&) = default;
    };
    struct ConnectionClosed {
        friend bool operator==(const ConnectionClosed&, const ConnectionClosed&) = default;
    };
    struct Timeout {
        friend bool operator==(const Timeout&, const Timeout&) = default;
    };
    struct TlsUnavailable {
        friend bool operator==(const TlsUnavailable&, const TlsUnavailable&) = default;
    };
    struct PlaintextAfterSTARTTLS {
        friend bool operator==(const PlaintextAfterSTARTTLS&, const PlaintextAfterSTARTTLS&) = default;
    };

    using Case = std::variant<ProtocolError, CommandFailed, AuthenticationFailed, NotFound,
                              InsecureConnection, OutcomeUnknown, TemporarilyRefused,
                              ConnectionClosed, Timeout, TlsUnavailable, PlaintextAfterSTARTTLS>;

    // From any case value, so `return MailError::Timeout{};` reads naturally.
    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, MailError> && std::is_constructible_v<Case, T &&>)
    MailError(T&& value) : value_(std::forward<T>(value)) {}  // NOLINT: implicit by design

    static MailError protocolError(std::string text) { return ProtocolError{std::move(text)}; }
    static MailError commandFailed(std::string command, std::string response) {
        return CommandFailed{std::move(command), std::move(response)};
    }
    static MailError authenticationFailed(std::string text) { return AuthenticationFailed{std::move(text)}; }
    static MailError notFound(std::string text) { return NotFound{std::move(text)}; }
    static MailError insecureConnection(std::string host) { return InsecureConnection{std::move(host)}; }
    static MailError outcomeUnknown(std::string text) { return OutcomeUnknown{std::move(text)}; }
    static MailError temporarilyRefused(std::string text) { return TemporarilyRefused{std::move(text)}; }
    static MailError connectionClosed() { return ConnectionClosed{}; }
    static MailError timeout() { return Timeout{}; }
    static MailError tlsUnavailable() { return TlsUnavailable{}; }
    static MailError plaintextAfterSTARTTLS() { return PlaintextAfterSTARTTLS{}; }

    const Case& value() const { return value_; }
    template <class T> bool is() const { return std::holds_alternative<T>(value_); }
    template <class T> const T* as() const { return std::get_if<T>(&value_); }

    // The sentence shown for this error; never empty.
    std::string errorDescription() const;

    friend bool operator==(const MailError&, const MailError&) = default;

private:
    Case value_;
};

}  // namespace corvane
