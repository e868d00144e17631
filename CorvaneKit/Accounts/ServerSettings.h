#pragma once
// One server of an account (IMAP or SMTP): host as entered, port and transport security.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "Accounts/ConnectionSecurity.h"
#include "MIME/MailError.h"
#include "Support/Json.h"

namespace corvane {

struct ServerSettings {
    std::string host;  // as entered, not normalised
    std::int64_t port = 0;
    ConnectionSecurity security = ConnectionSecurity::tls;

    // Security none towards a host that is not this computer.
    bool isInsecureForRemoteHost() const;
    // Fails with MailError::insecureConnection (carrying `host` as stored) when the settings are
    // insecure for a remote host; the sending paths call it before anything is queued or sent.
    std::expected<void, MailError> requireSecure() const;

    friend bool operator==(const ServerSettings&, const ServerSettings&) = default;
};

// {"host": ..., "port": ..., "security": "tls" | "startTLS" | "none"}, all three required.
template <>
struct JsonCodec<ServerSettings> {
    static void write(const JsonWriter& out, const ServerSettings& value);
    static JsonResult<ServerSettings> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::ServerSettings> {
    std::size_t operator()(const corvane::ServerSettings& value) const noexcept;
};
