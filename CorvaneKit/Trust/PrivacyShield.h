#pragma once
// Prepares the HTML body of a received message for display and says what it did: in one pass
// over the bytes it removes tracking images (invisible pixels and images from tracking services,
// in every place URLPlace gives the shield to judge: images, picture sources, media, backgrounds,
// styles and style sheets), unwraps links that pass through known redirectors, strips tracking
// query parameters, notes links through click trackers and links whose text names another site;
// then adds the sender lookalike check. Holds no state and never touches the network. A pixel is
// whatever a browser would draw at a pixel or not at all, since loading it is all it does: a box
// sized at a few pixels (sizes read as a browser reads them), one hidden by its attribute or its
// style, one inside a hidden element (the walk carries what is open around each tag: see
// HiddenElements), one a style sheet's rule for its class or id hides or shrinks, and a sheet's
// address whose rule picks only such elements (StyleNames).
// PrivacyShield's other functions come with this header: the tag and host scanners in
// Trust/HTMLTagScanner.h, registrableDomain and sameSite in Trust/RegistrableDomain.h.
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "Trust/HTMLTagScanner.h"
#include "Trust/PrivacyReport.h"
#include "Trust/RegistrableDomain.h"

namespace corvane {

struct ParsedMessage;
class URLComponents;

namespace PrivacyShield {

struct Result {
    // The rewritten HTML; empty when the message has no HTML body.
    std::string html;
    PrivacyReport report;
    friend bool operator==(const Result&, const Result&) = default;
};

// A redirector whose links carry their target in a query parameter.
struct RedirectRule {
    // The lower-cased host passes.
    bool (*hostMatches)(std::string_view host);
    // The lower-cased path passes.
    bool (*pathMatches)(std::string_view path);
    // Query parameters (lower-case) that may hold the target.
    std::span<const std::string_view> parameters;
};

// Registrable domains of read-receipt tools, marketing platforms and transactional senders whose
// images are trackers, and one bare word found inside one tool's host names.
std::span<const std::string_view> trackerHosts();
// Fragments of image URLs (lower-cased) that open-tracking services use.
std::span<const std::string_view> trackerPaths();
// Registrable domains of services whose links hide their destination.
std::span<const std::string_view> clickTrackerHosts();
// Search, social, mail, chat and video redirectors, tested in order.
std::span<const RedirectRule> redirectRules();
// Query parameters that only track (compared in lower case); every "utm_" name counts too.
const std::unordered_set<std::string_view>& trackingParameters();

// The shielded HTML body and the report, with the lookalike check of the first From address;
// nothing for a message without HTML body and without a lookalike warning.
std::optional<Result> protect(const ParsedMessage& message, const std::set<std::string>& trustedDomains);

// The one-pass rewrite of HTML (no lookalike warning in its report). Linear in the HTML.
Result rewrite(std::string_view html);

// The hit of one img tag's attributes: a pixel (tiny, hidden or transparent) or an image from a
// known tracker; nothing for other images and for sources that load nothing from the web. The
// img attributes of URLPlace and its style's addresses count, each read as a browser reads it
// (the src also as written).
std::optional<TrackerHit> trackerHit(std::span<const Attribute> attributes);

// A width or height attribute in whole pixels as a browser reads it: its leading number, the
// fraction dropped ("1", " 1px ", "1.5", "1e0", "1 px" are 1); nothing when missing, without a
// leading digit ("+1", "-1", "px") or a percentage ("100%").
std::optional<std::int64_t> dimension(std::string_view name, std::span<const Attribute> attributes);

// The link unwrapped from up to three redirectors and without tracking parameters, with what
// was done; nothing when nothing changed.
std::optional<std::pair<std::string, CleanedLink>> clean(std::string_view link);

// The http(s) target a redirector link carries and the redirector's lower-cased host.
std::optional<std::pair<std::string, std::string>> unwrapRedirect(std::string_view url);

// A link through a click tracker: a listed host, or a tracking host prefix with a tracking path.
bool isTrackingLink(std::string_view host, std::string_view url);

// unwrapRedirect for a URL already parsed.
std::optional<std::pair<std::string, std::string>> unwrapParsed(const URLComponents& components);

// The lower-cased host of a URL; nothing when it does not parse or has no host.
std::optional<std::string> urlHost(std::string_view url);

}  // namespace PrivacyShield
}  // namespace corvane
