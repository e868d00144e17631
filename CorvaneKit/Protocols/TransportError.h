#pragma once
// Whatever an operation of the mail transport fails with: the library's own MailError, a
// certificate failure with its report, or the failure of the network underneath, kept as the
// socket, resolver and TLS layers raised it. NetworkProblem classifies it and MailErrorText turns
// it into the user's words.
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "MIME/MailError.h"
#include "Protocols/TLSCertificateError.h"

namespace corvane {

class TransportError {
public:
    // No address of the host could be connected: the look-up failed, or every address tried
    // failed. Attempts are in the order they were made.
    struct ConnectFailure {
        struct Attempt {
            std::string address;  // the address tried, as text
            std::error_code error;
            friend bool operator==(const Attempt&, const Attempt&) = default;
        };
        std::string host;
        int port = 0;
        // The name look-up's error (both address families are asked in one look-up here).
        std::optional<std::error_code> lookupError;
        std::vector<Attempt> attempts;
        friend bool operator==(const ConnectFailure&, const ConnectFailure&) = default;
    };

    // The TLS layer refused the connection. OpenSSL's error queue is read when the failure
    // happens; the certificate check's result comes with it.
    struct TLSFailure {
        std::error_code code;  // the first OpenSSL error (Asio's SSL category)
        bool duringHandshake = true;
        long verifyResult = 0;  // X509_V_OK (0) or an X509_V_ERR_* value
        std::string detail;     // OpenSSL's error strings and the verification result, as text
        friend bool operator==(const TLSFailure&, const TLSFailure&) = default;
    };

    using Case = std::variant<MailError, TLSCertificateError, std::error_code, ConnectFailure, TLSFailure>;

    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, TransportError> && std::is_constructible_v<Case, T&&>)
        TransportError(T&& value)
        : value_(std::forward<T>(value)) {}  // NOLINT: implicit by design
    // (MailError case values such as MailError::Timeout{} convert as well.)

    const Case& value() const { return value_; }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value_);
    }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&value_);
    }

    // The full text of the error, for logs and for recognising failures by their words; not
    // written for users (MailErrorText::message is).
    std::string description() const;

    friend bool operator==(const TransportError&, const TransportError&) = default;

private:
    Case value_;
};

}  // namespace corvane
