/*
 * Turns the bytes of a settings document into a record and picks one IMAP and one SMTP server from
 * it. `AutoconfigDocument::parse` keeps the entries that `Server::parse` can read, even those the
 * app can't sign in to. The sorting out comes later, when `result` runs `chooseServer` over both
 * lists, which asks `security` and `acceptsPassword` about each server of the wanted type.
 * `result` then fills in the sign-in name through `expandPlaceholders`. No state is kept between
 * calls, and unusable input gives an empty optional. The hashes at the end cover the same fields
 * as the defaulted equality.
 */
#include "SignIn/AutoconfigDocument.h"

#include <algorithm>

#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// The rawText of the first child named `name`, trimmed; nothing when there is no such child.
std::optional<std::string> childText(const MiniXML::Element& element, std::string_view name) {
    // An element that is present but empty gives an empty string, not nothing, so a caller that
    // needs text has to test for both, as the host name check in `Server::parse` does.
    const MiniXML::Element* child = element.firstChild(name);
    if (!child) return std::nullopt;
    return std::string(text::trimWhitespaceAndNewlines(child->rawText));
}

// Decides only the preference in `chooseServer`. It has to accept the same spellings that
// `security` maps to tls, or the preferred server might not be one reached over implicit TLS.
bool isImplicitTLS(const AutoconfigDocument::Server& server) {
    const std::string kind = text::uppercased(server.socketType);
    return kind == "SSL" || kind == "TLS";
}

// The usable servers of one kind, implicit TLS first, each group in document order.
const AutoconfigDocument::Server* chooseServer(const std::vector<AutoconfigDocument::Server>& servers,
                                               std::string_view type) {
    std::vector<const AutoconfigDocument::Server*> candidates;
    // The candidates point into `servers`, so the returned pointer is good only while that vector
    // is unchanged. Testing `security()` here is also what lets `result` dereference it without a
    // check.
    for (const auto& server : servers)
        if (server.type == type && server.security() && server.acceptsPassword())
            candidates.push_back(&server);
    // The partition must be stable to keep document order within each group: STARTTLS on 143, SSL
    // on 993, SSL on 994 becomes 993, 994, 143, and 993 is chosen.
    std::stable_partition(candidates.begin(), candidates.end(),
                          [](const AutoconfigDocument::Server* server) { return isImplicitTLS(*server); });
    return candidates.empty() ? nullptr : candidates.front();
}

void replaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    std::size_t pos = 0;
    while ((pos = text.find(placeholder, pos)) != std::string::npos) {
        text.replace(pos, placeholder.size(), value);
        // Continues after the inserted text, so a value that contains the placeholder itself is
        // not expanded again and the loop ends.
        pos += value.size();
    }
}

std::size_t mix(std::size_t seed, std::size_t h) {
    return corvane::hashCombined(seed, h);
}

}  // namespace

std::optional<AutoconfigDocument::Server> AutoconfigDocument::Server::parse(const MiniXML::Element& element) {
    const auto host = childText(element, "hostname");
    if (!host || host->empty()) return std::nullopt;
    const auto portText = childText(element, "port");
    if (!portText) return std::nullopt;
    const auto port = text::parseInteger(*portText);
    // Ports 0 and 65536 drop the whole entry, as does text that doesn't read as an integer; there
    // is no fallback to a default port.
    if (!port || *port < 1 || *port > 65535) return std::nullopt;

    Server server;
    // Without the attribute the type stays "", which equals neither "imap" nor "smtp", so the
    // entry is kept in the record but never chosen.
    if (const auto type = element.attributes.find("type"); type != element.attributes.end()) {
        server.type = text::lowercased(type->second);
    }
    server.hostname = text::lowercased(*host);
    server.port = *port;
    // "plain" replaces a missing element only; an empty one stays "". `security` treats both
    // alike, as usable on a loopback host alone.
    server.socketType = childText(element, "socketType").value_or("plain");
    server.username = childText(element, "username");
    for (const MiniXML::Element* entry : element.childrenNamed("authentication")) {
        server.authentication.emplace_back(text::trimWhitespaceAndNewlines(entry->rawText));
    }
    return server;
}

std::optional<ConnectionSecurity> AutoconfigDocument::Server::security() const {
    const std::string kind = text::uppercased(socketType);
    // The declared encryption is looked at before the host, so a loopback server marked STARTTLS
    // still gets startTLS and not none.
    if (kind == "SSL" || kind == "TLS") return ConnectionSecurity::tls;
    if (kind == "STARTTLS") return ConnectionSecurity::startTLS;
    // Unencrypted connections only to this computer.
    if (ConnectionSecurity::isLoopbackHost(hostname)) return ConnectionSecurity::none;
    return std::nullopt;
}

bool AutoconfigDocument::Server::acceptsPassword() const {
    if (authentication.empty()) return true;
    // One match is enough: "OAuth2" followed by "password-cleartext" passes, "OAuth2" alone does
    // not. An empty element counts as an entry too, so a list holding just that is refused.
    return std::any_of(authentication.begin(), authentication.end(), [](const std::string& method) {
        const std::string lower = text::lowercased(method);
        return lower == "password-cleartext" || lower == "plain" || lower == "secure";
    });
}

std::optional<AutoconfigDocument> AutoconfigDocument::parse(std::string_view bytes) {
    // Only UTF-8 is read; an encoding named in the XML declaration is ignored.
    const auto root = MiniXML::parse(text::repairUtf8(bytes));
    if (!root || root->name != "clientConfig") return std::nullopt;
    const MiniXML::Element* provider = root->firstChild("emailProvider");
    if (!provider) return std::nullopt;

    AutoconfigDocument document;
    for (const MiniXML::Element* domain : provider->childrenNamed("domain")) {
        document.domains.push_back(text::lowercased(text::trimWhitespaceAndNewlines(domain->rawText)));
    }
    document.displayName = childText(*provider, "displayName");
    // An entry that can't be read is left out by itself; the others still count, and a document
    // with no readable servers is still returned.
    for (const MiniXML::Element* entry : provider->childrenNamed("incomingServer")) {
        if (auto server = Server::parse(*entry)) document.incoming.push_back(std::move(*server));
    }
    for (const MiniXML::Element* entry : provider->childrenNamed("outgoingServer")) {
        if (auto server = Server::parse(*entry)) document.outgoing.push_back(std::move(*server));
    }
    return document;
}

std::optional<AutoconfigResult> AutoconfigDocument::result(std::string_view email,
                                                           AutoconfigResult::Source source) const {
    const Server* imap = chooseServer(incoming, "imap");
    if (!imap) return std::nullopt;
    const Server* smtp = chooseServer(outgoing, "smtp");
    if (!smtp) return std::nullopt;

    AutoconfigResult result;
    result.imap = ServerSettings{imap->hostname, imap->port, *imap->security()};
    result.smtp = ServerSettings{smtp->hostname, smtp->port, *smtp->security()};
    // Only the IMAP entry's template is used. Without one the name stays absent, even when the
    // SMTP entry has its own.
    if (imap->username) result.username = expandPlaceholders(*imap->username, email);
    result.displayName = displayName;
    result.source = source;
    return result;
}

std::string AutoconfigDocument::expandPlaceholders(std::string_view templateText, std::string_view email) {
    const std::string_view address = text::trimWhitespaceAndNewlines(email);

    std::string_view localPart = address;
    // Skips empty pieces: "@@ann@x" moves `start` from 0 to 1 to 2, then takes "ann". With no "@"
    // the whole address is the local part, and the same holds when there is no non-empty piece.
    for (std::size_t start = 0; start <= address.size();) {
        std::size_t end = address.find('@', start);
        if (end == std::string_view::npos) end = address.size();
        if (end > start) {
            localPart = address.substr(start, end - start);
            break;
        }
        start = end + 1;
    }
    const std::size_t at = address.rfind('@');
    const std::string domain =
        at == std::string_view::npos ? std::string() : text::lowercased(address.substr(at + 1));

    std::string expanded(templateText);
    replaceAll(expanded, "%EMAILADDRESS%", address);
    replaceAll(expanded, "%EMAILLOCALPART%", localPart);
    replaceAll(expanded, "%EMAILDOMAIN%", domain);
    return expanded;
}

}  // namespace corvane

// The authentication methods are mixed in list order, as equality compares them, so the same
// methods in another order make a different value.
std::size_t std::hash<corvane::AutoconfigDocument::Server>::operator()(
    const corvane::AutoconfigDocument::Server& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.type);
    seed = corvane::mix(seed, std::hash<std::string>{}(value.hostname));
    seed = corvane::mix(seed, std::hash<std::int64_t>{}(value.port));
    seed = corvane::mix(seed, std::hash<std::string>{}(value.socketType));
    seed = corvane::mix(seed, std::hash<std::optional<std::string>>{}(value.username));
    for (const auto& method : value.authentication)
        seed = corvane::mix(seed, std::hash<std::string>{}(method));
    return seed;
}

std::size_t std::hash<corvane::AutoconfigDocument>::operator()(
    const corvane::AutoconfigDocument& value) const noexcept {
    std::size_t seed = 0;
    for (const auto& domain : value.domains) seed = corvane::mix(seed, std::hash<std::string>{}(domain));
    seed = corvane::mix(seed, std::hash<std::optional<std::string>>{}(value.displayName));
    // Both lists go into one run with no mark between them, so moving the only server from
    // incoming to outgoing leaves the hash unchanged; equality tells the two apart.
    for (const auto& server : value.incoming)
        seed = corvane::mix(seed, std::hash<corvane::AutoconfigDocument::Server>{}(server));
    for (const auto& server : value.outgoing)
        seed = corvane::mix(seed, std::hash<corvane::AutoconfigDocument::Server>{}(server));
    return seed;
}
