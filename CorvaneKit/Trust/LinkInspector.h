#pragma once
// Judges where a link really goes and whether it tries to deceive (a user part before the host,
// a bare IP address, an imitated or international host, a brand in an unrelated domain), and
// marks the anchors of a reader body with a title naming each destination and
// data-zq-link="warn" on risky ones. Pure functions; names only, nothing is fetched.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Trust/LinkInspection.h"

namespace corvane {

class URLComponents;

namespace LinkInspector {

// Nothing unless the target (trimmed) is an absolute http or https link with a host.
std::optional<LinkInspection> inspect(std::string_view target, const std::set<std::string>& knownDomains);

// The HTML with every anchor whose double-quoted href inspects titled with its destination and,
// when risky, carrying data-zq-link="warn" (a sender's own title and data-zq-link go). Linear in
// the HTML; the input itself when it holds no "<a ".
std::string markRiskyLinks(std::string_view html, const std::set<std::string>& knownDomains);

// The host the text itself spells after "://" (up to "/", "?", "#" or "\", after the last "@",
// without a port, brackets of an IP literal kept), lower-cased; nothing without "://".
std::optional<std::string> hostInText(std::string_view text);

// The first warning that applies to the host of a parsed link, or nothing.
std::optional<LinkWarning> warning(std::string_view host, const URLComponents& components,
                                   const std::set<std::string>& knownDomains);

// A bracketed literal, or four dot-separated pieces of one to three number characters each.
bool isIPAddressHost(std::string_view host);

// The host with its "xn--" labels decoded where they decode.
std::string displayHost(std::string_view host);

// The attribute text without every `name="..."` that follows white space (name in any case).
std::string removingAttribute(std::string_view name, std::string_view attributeText);

}  // namespace LinkInspector
}  // namespace corvane
