/*
 * Turns whichever case the error holds into text, using the case's own description where it has
 * one and assembling the parts otherwise.
 */
#include "Protocols/TransportError.h"

#include <type_traits>

namespace corvane {

namespace {

std::string describe(const std::error_code& code) {
    // The category name goes in front because the same number means different things in different
    // categories.
    return std::string(code.category().name()) + ": " + code.message();
}

}  // namespace

std::string TransportError::description() const {
    return std::visit(
        [](const auto& c) -> std::string {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, MailError>) {
                return c.errorDescription();
            } else if constexpr (std::is_same_v<T, TLSCertificateError>) {
                return c.description();
            } else if constexpr (std::is_same_v<T, std::error_code>) {
                return describe(c);
            } else if constexpr (std::is_same_v<T, ConnectFailure>) {
                // The look-up error and each attempt are appended after "; ", so a failure with
                // neither is just the host and port.
                std::string text = "Couldn't connect to " + c.host + ":" + std::to_string(c.port);
                if (c.lookupError) text += "; look-up: " + describe(*c.lookupError);
                for (const auto& attempt : c.attempts)
                    text += "; " + attempt.address + ": " + describe(attempt.error);
                return text;
            } else {
                // A case added to the variant without a branch above stops the build here.
                static_assert(std::is_same_v<T, TLSFailure>);
                return (c.duringHandshake ? "TLS handshake failed: " : "TLS failed: ") + c.detail;
            }
        },
        value_);
}

}  // namespace corvane
