/*
 * Decides whether a server's settings would mean an unencrypted connection to another computer,
 * and saves, loads and hashes them. requireSecure turns the yes or no of isInsecureForRemoteHost
 * into an error the caller can pass on.
 */
#include "Accounts/ServerSettings.h"

#include "Support/HashCombine.h"

namespace corvane {

bool ServerSettings::isInsecureForRemoteHost() const {
    // The host matters only when security is none: tls and startTLS pass for any host, none only
    // for a loopback one.
    return security == ConnectionSecurity::none && !ConnectionSecurity::isLoopbackHost(host);
}

std::expected<void, MailError> ServerSettings::requireSecure() const {
    if (isInsecureForRemoteHost()) return std::unexpected(MailError::insecureConnection(host));
    return {};
}

void JsonCodec<ServerSettings>::write(const JsonWriter& out, const ServerSettings& value) {
    out.object().set("host", value.host).set("port", value.port).set("security", value.security);
}

JsonResult<ServerSettings> JsonCodec<ServerSettings>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    ServerSettings value;
    o.required("host", value.host).required("port", value.port).required("security", value.security);
    return o.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::ServerSettings>::operator()(const corvane::ServerSettings& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.host);
    // Captures seed by reference, so each call folds one more field into the same running value.
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    mix(std::hash<std::int64_t>{}(value.port));
    mix(std::hash<corvane::ConnectionSecurity>{}(value.security));
    return seed;
}
