#include "Trust/PrivacyShield.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "MIME/HTMLSanitizer.h"
#include "MIME/HTMLText.h"
#include "MIME/CSSReferences.h"
#include "MIME/InlineImages.h"
#include "MIME/ParsedMessage.h"
#include "MIME/URLPlace.h"
#include "Support/Text.h"
#include "Support/URLComponents.h"
#include "Trust/BrowserURL.h"
#include "Trust/LinkTextReader.h"
#include "Trust/Lookalike.h"
#include "Trust/HiddenElements.h"
#include "Trust/ScanWork.h"
#include "Trust/StyleNames.h"
#include "Trust/TagEndIndex.h"

namespace corvane::PrivacyShield {
namespace {

constexpr int kMaxUnwraps = 3;

constexpr std::array<std::string_view, 43> kTrackerHosts = {
    // Read receipts.
    "mailtrack.io", "getnotify.com", "readnotify.com", "bananatag.com", "yesware.com", "mixmax.com",
    "superhuman.com", "saleshandy.com", "mailsuite.com", "streak.com", "cirrusinsight.com",
    "boomeranggmail.com", "mailtag.io", "salesloft.com", "outreach.io",
    // Marketing platforms.
    "list-manage.com", "mailchimp.com", "constantcontact.com", "campaign-archive.com", "klaviyo.com",
    "hubspotemail.net", "hs-analytics.net", "exacttarget.com", "exct.net", "mktoresp.com", "eloqua.com",
    "pardot.com", "createsend.com", "cmail20.com", "mailerlite.com", "convertkit-mail.com", "getdrip.com",
    "sendinblue.com", "emltrk.com",
    // Transactional senders.
    "sendgrid.net", "mandrillapp.com", "mailgun.org", "sparkpostmail.com", "mailjet.com", "customer.io",
    "pstmrk.it", "awstrack.me",
    // Found inside the host names of one read-receipt tool.
    "yamm-track"};

constexpr std::array<std::string_view, 20> kTrackerPaths = {
    "/track/open", "/wf/open",  "/open.gif",   "/open.php", "/o.gif",       "/t.gif",      "/pixel",
    "/beacon",     "/trk/open", "/e/o/",       "/tracking/open", "/mail/open", "/email/open", "/opened",
    "/track.gif",  "/imp?",     "/impression", "/open/",    "/1x1",         "/spacer.gif"};
static_assert(std::all_of(kTrackerPaths.begin(), kTrackerPaths.end(),
                          [](std::string_view path) { return path.starts_with('/'); }),
              "containsTrackerPath tries only the positions of \"/\"");

constexpr std::array<std::string_view, 29> kClickTrackerHosts = {
    "list-manage.com",  "sendgrid.net",  "mandrillapp.com",  "mailgun.org",     "sparkpostmail.com",
    "mailjet.com",      "sendibt3.com",  "hubspotlinks.com", "exct.net",        "mktoweb.com",
    "eloqua.com",       "pardot.com",    "customer.io",      "createsend1.com", "cmail20.com",
    "awstrack.me",      "klclick.com",   "rs6.net",          "mailchi.mp",      "convertkit-mail.com",
    "mlsend.com",       "yesware.com",   "mixmax.com",       "salesloft.com",   "outreach.io",
    "bananatag.com",    "getnotify.com", "intercom-clicks.com", "pstmrk.it"};

constexpr std::array<std::string_view, 9> kClickHostPrefixes = {"click.", "clicks.", "track.", "trk.", "links.",
                                                                "link.",  "email.",  "e.",     "t."};
constexpr std::array<std::string_view, 6> kClickPathMarkers = {"/c/", "/click", "/ls/", "/track", "/r/", "/l/"};

constexpr std::array<std::string_view, 2> kSearchParameters = {"q", "url"};
constexpr std::array<std::string_view, 1> kShimParameters = {"u"};
constexpr std::array<std::string_view, 1> kURLParameter = {"url"};
constexpr std::array<std::string_view, 1> kQParameter = {"q"};

bool isSearchHost(std::string_view host) { return host == "google.com" || host.ends_with(".google.com"); }
bool isSearchPath(std::string_view path) { return path == "/url"; }
bool isLinkShimHost(std::string_view host) { return host == "l.facebook.com" || host == "lm.facebook.com"; }
bool isLinkShimPath(std::string_view path) { return path == "/l.php"; }
bool isSafeLinksHost(std::string_view host) { return host.ends_with(".safelinks.protection.outlook.com"); }
bool anyPath(std::string_view) { return true; }
bool isChatRedirectorHost(std::string_view host) { return host == "slack-redir.net"; }
bool isChatRedirectorPath(std::string_view path) { return path == "/link"; }
bool isVideoHost(std::string_view host) { return host == "youtube.com" || host == "www.youtube.com"; }
bool isVideoPath(std::string_view path) { return path == "/redirect"; }

// Every host a redirect rule accepts ends in one of these.
constexpr std::array<std::string_view, 5> kRedirectorDomains = {"google.com", "facebook.com", "outlook.com",
                                                                "slack-redir.net", "youtube.com"};

const std::array<RedirectRule, 5> kRedirectRules = {{
    {isSearchHost, isSearchPath, kSearchParameters},
    {isLinkShimHost, isLinkShimPath, kShimParameters},
    {isSafeLinksHost, anyPath, kURLParameter},
    {isChatRedirectorHost, isChatRedirectorPath, kURLParameter},
    {isVideoHost, isVideoPath, kQParameter},
}};

// A query parameter that only tracks: a listed name or any "utm_" name, in any letter case.
// Names are compared in a small buffer: no listed name is longer than it.
bool isTrackingParameter(std::string_view name) {
    constexpr std::size_t kLongestListed = 24;
    std::array<char, kLongestListed> buffer{};
    const std::size_t length = std::min(name.size(), kLongestListed);
    for (std::size_t k = 0; k < length; ++k) buffer[k] = text::asciiLower(name[k]);
    const std::string_view prefix(buffer.data(), length);
    if (prefix.starts_with("utm_")) return true;
    if (name.size() > kLongestListed) {
        // Only names beyond ASCII lower-case differently; none of them is listed.
        return false;
    }
    if (!text::isASCII(name)) {
        const std::string lower = text::lowercased(name);
        return lower.starts_with("utm_") || trackingParameters().contains(lower);
    }
    return trackingParameters().contains(prefix);
}

bool isHTTPScheme(const std::optional<std::string_view>& scheme) {
    if (!scheme) return false;
    const std::string lower = text::asciiLowercased(*scheme);
    return lower == "http" || lower == "https";
}

// hostMatches over one fixed list, by looking up the host and each of its dot suffixes instead of
// comparing with every entry.
class HostTable {
public:
    explicit HostTable(std::span<const std::string_view> entries) {
        for (const std::string_view entry : entries) {
            if (entry.find('.') == std::string_view::npos)
                words_.push_back(entry);
            else
                domains_.insert(entry);
        }
    }

    bool matches(std::string_view host) const {
        for (std::size_t start = 0;;) {
            if (domains_.contains(host.substr(start))) return true;
            const std::size_t dot = host.find('.', start);
            if (dot == std::string_view::npos) break;
            start = dot + 1;
        }
        return std::any_of(words_.begin(), words_.end(),
                           [&](std::string_view word) { return host.find(word) != std::string_view::npos; });
    }

private:
    std::unordered_set<std::string_view> domains_;
    std::vector<std::string_view> words_;
};

const HostTable& trackerHostTable() {
    static const HostTable table(kTrackerHosts);
    return table;
}

const HostTable& clickTrackerHostTable() {
    static const HostTable table(kClickTrackerHosts);
    return table;
}

// True when a listed tracker path occurs in the (lower-cased) URL. Every listed path starts with
// "/", so only the positions of "/" are tried.
bool containsTrackerPath(std::string_view url) {
    for (std::size_t slash = url.find('/'); slash != std::string_view::npos; slash = url.find('/', slash + 1)) {
        const std::string_view rest = url.substr(slash);
        if (std::any_of(kTrackerPaths.begin(), kTrackerPaths.end(),
                        [&](std::string_view path) { return rest.starts_with(path); }))
            return true;
    }
    return false;
}

// A tracking host prefix with a tracking path: the half of isTrackingLink that is not the host list.
bool isTrackingPath(std::string_view host, std::string_view url) {
    if (std::none_of(kClickHostPrefixes.begin(), kClickHostPrefixes.end(),
                     [&](std::string_view prefix) { return host.starts_with(prefix); }))
        return false;
    const std::string lower = text::lowercased(url);
    return std::any_of(kClickPathMarkers.begin(), kClickPathMarkers.end(),
                       [&](std::string_view marker) { return lower.find(marker) != std::string::npos; });
}

}  // namespace

std::span<const std::string_view> trackerHosts() { return kTrackerHosts; }
std::span<const std::string_view> trackerPaths() { return kTrackerPaths; }
std::span<const std::string_view> clickTrackerHosts() { return kClickTrackerHosts; }
std::span<const RedirectRule> redirectRules() { return kRedirectRules; }

const std::unordered_set<std::string_view>& trackingParameters() {
    static const std::unordered_set<std::string_view> names{
        "utm_source", "utm_medium", "utm_campaign", "utm_term", "utm_content", "utm_id", "utm_name", "utm_cid",
        "utm_reader", "utm_referrer", "utm_social", "utm_brand", "fbclid", "gclid", "gclsrc", "dclid", "msclkid",
        "mc_cid", "mc_eid", "_hsenc", "_hsmi", "__hssc", "__hstc", "__hsfp", "hsctatracking", "mkt_tok", "vero_id",
        "vero_conv", "oly_anon_id", "oly_enc_id", "rb_clickid", "s_cid", "yclid", "igshid", "wickedid",
        "ck_subscriber_id", "_kx", "trk", "trkcampaign", "sc_campaign", "sc_channel", "sc_content", "sc_medium",
        "sc_outcome", "sc_geo", "sc_country", "spm", "ml_subscriber", "ml_subscriber_hash", "_bta_tid", "_bta_c",
        "ss_campaign_id", "ss_email_id", "elqtrackid", "elqtrack", "elqaid", "elqat", "pk_campaign", "pk_kwd",
        "pk_source", "pk_medium", "piwik_campaign", "piwik_kwd", "mtm_campaign", "mtm_source", "mtm_medium",
        "mtm_content", "mtm_keyword", "ref_", "cmpid", "icid", "ncid", "sr_share", "at_campaign", "at_medium"};
    return names;
}

std::optional<std::string> urlHost(std::string_view url) {
    const auto components = URLComponents::parse(text::trimWhitespace(url));
    if (!components) return std::nullopt;
    auto host = components->host();
    if (!host || host->empty()) return std::nullopt;
    return text::lowercased(*host);
}

bool isTrackingLink(std::string_view host, std::string_view url) {
    return clickTrackerHostTable().matches(host) || isTrackingPath(host, url);
}

std::optional<std::pair<std::string, std::string>> unwrapRedirect(std::string_view url) {
    const auto components = URLComponents::parse(url);
    if (!components) return std::nullopt;
    return unwrapParsed(*components);
}

namespace {

// The host urlHost gives for a URL already parsed as it stands: the same unless trimming white
// space (which urlHost does first) would change the text.
std::optional<std::string> parsedURLHost(std::string_view url, const URLComponents& components) {
    const auto unchangedByTrimming = [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != ' ' && c != '\t'; };
    if (url.empty() || !unchangedByTrimming(url.front()) || !unchangedByTrimming(url.back())) return urlHost(url);
    auto host = components.host();
    if (!host || host->empty()) return std::nullopt;
    return text::lowercased(*host);
}

}  // namespace

std::optional<std::pair<std::string, std::string>> unwrapParsed(const URLComponents& parsed) {
    const URLComponents* components = &parsed;
    // Most links go through no redirector: a host written without escapes that ends in none of
    // the redirectors' domains is told apart without lower-casing anything.
    if (const auto written = components->percentEncodedHost();
        written && written->find('%') == std::string_view::npos &&
        std::none_of(kRedirectorDomains.begin(), kRedirectorDomains.end(), [&](std::string_view domain) {
            return written->size() >= domain.size() &&
                   text::equalsIgnoringAsciiCase(written->substr(written->size() - domain.size()), domain);
        }))
        return std::nullopt;
    const auto rawHost = components->host();
    if (!rawHost || rawHost->empty()) return std::nullopt;
    const std::string host = text::lowercased(*rawHost);
    const std::string path = text::lowercased(components->percentEncodedPath());

    const auto rule = std::find_if(kRedirectRules.begin(), kRedirectRules.end(), [&](const RedirectRule& r) {
        return r.hostMatches(host) && r.pathMatches(path);
    });
    if (rule == kRedirectRules.end()) return std::nullopt;

    const auto items = components->queryItems();
    if (!items) return std::nullopt;
    for (const auto& item : *items) {
        const std::string name = text::lowercased(item.name);
        if (std::find(rule->parameters.begin(), rule->parameters.end(), name) == rule->parameters.end()) continue;
        if (!item.value) return std::nullopt;
        const auto target = URLComponents::parse(*item.value);
        if (!target || !isHTTPScheme(target->scheme())) return std::nullopt;
        const auto targetHost = target->host();
        if (!targetHost || targetHost->empty()) return std::nullopt;
        return std::pair{*item.value, host};
    }
    return std::nullopt;
}

namespace {

// What clean gives, and the host urlHost gives for the link it leaves (the cleaned URL, or the
// link as it came), when the parse that cleaning made tells it.
struct Cleaning {
    std::optional<std::pair<std::string, CleanedLink>> cleaned;
    std::optional<std::optional<std::string>> host;
};

Cleaning cleaning(std::string_view link) {
    Cleaning result;
    std::string current(text::trimWhitespaceAndNewlines(link));
    std::optional<URLComponents> components = URLComponents::parse(current);
    std::optional<std::string> unwrapped;
    for (int k = 0; k < kMaxUnwraps && components; ++k) {
        auto target = unwrapParsed(*components);
        if (!target) break;
        if (!unwrapped) unwrapped = registrableDomain(parsedURLHost(current, *components).value_or(""));
        current = std::move(target->first);
        components = URLComponents::parse(current);
    }

    std::vector<std::string> removed;
    if (components && isHTTPScheme(components->scheme())) {
        if (auto items = components->percentEncodedQueryItems()) {
            std::vector<URLComponents::QueryItem> kept;
            for (auto& item : *items) {
                if (isTrackingParameter(item.name))
                    removed.push_back(std::move(item.name));
                else
                    kept.push_back(std::move(item));
            }
            if (!removed.empty()) {
                components->setPercentEncodedQueryItems(kept);
                current = components->string();
            }
        }
    }
    if (!unwrapped && removed.empty()) {
        // The link stays as it came: the parse tells its host when trimming took nothing off.
        if (components && current.size() == link.size()) result.host = parsedURLHost(current, *components);
        return result;
    }
    auto host = components ? parsedURLHost(current, *components) : urlHost(current);
    CleanedLink cleaned{std::move(removed), std::move(unwrapped), registrableDomain(host.value_or(""))};
    result.cleaned = std::pair{std::move(current), std::move(cleaned)};
    result.host = std::move(host);
    return result;
}

}  // namespace

std::optional<std::pair<std::string, CleanedLink>> clean(std::string_view link) { return cleaning(link).cleaned; }

namespace {

// A width or height as a browser reads it (the rules for parsing dimension values): white space
// skipped, then the leading digits and their fraction, whatever follows ignored ("1e0" and "1 px"
// are 1); nothing without a leading digit or for a percentage.
std::optional<double> browserLength(std::string_view value) {
    std::size_t at = 0;
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t' || value[at] == '\n' || value[at] == '\f' ||
                                 value[at] == '\r'))
        ++at;
    const auto isDigit = [&](std::size_t k) { return k < value.size() && value[k] >= '0' && value[k] <= '9'; };
    if (!isDigit(at)) return std::nullopt;
    double length = 0;
    for (; isDigit(at); ++at) length = length * 10 + (value[at] - '0');
    if (at < value.size() && value[at] == '.') {
        ++at;
        for (double scale = 0.1; isDigit(at); ++at, scale /= 10) length += (value[at] - '0') * scale;
    }
    if (at < value.size() && value[at] == '%') return std::nullopt;
    return length;
}

}  // namespace

std::optional<std::int64_t> dimension(std::string_view name, std::span<const Attribute> attributes) {
    const Attribute* attribute = firstAttribute(attributes, name);
    if (attribute == nullptr) return std::nullopt;
    const auto length = attribute->value.find('&') == std::string::npos
                            ? browserLength(attribute->value)
                            : browserLength(HTMLSanitizer::decodeReferencesFully(attribute->value));
    if (!length) return std::nullopt;
    // Whole pixels, the part below one dropped; lengths beyond any screen stay large.
    constexpr double kLargest = 1e15;
    return static_cast<std::int64_t>(std::min(*length, kLargest));
}

namespace {

// --- What a tag loads -----------------------------------------------------------------------

// Tags whose loads take more than reading the attributes the URL places list for them.
enum class TagKind {
    none,     // not a start tag
    image,    // img: its source also read the shield's own way; shows its picture's sources
    link,     // a
    input,    // input: loads only as an image input
    source,   // source: a picture's image, or a video's or audio's media
    track,    // track: a video's or audio's text
    video,    // video and audio: their sources and tracks play in their box
    audio,
    picture,  // picture: its img shows what its sources load
    style,    // a style element: the addresses in its text
    other,
};

using Box = URLPlace::Box;

// The attribute places the shield judges, by element (the style attribute, which any element may
// carry, and the style element's text are read on their own).
const std::unordered_map<std::string_view, std::vector<const URLPlace*>>& judgedAttributePlaces() {
    static const auto places = [] {
        std::unordered_map<std::string_view, std::vector<const URLPlace*>> byElement;
        for (const URLPlace& place : URLPlace::all())
            if (place.markup == URLPlace::Markup::html && place.handling == URLPlace::Handling::shieldJudges &&
                place.element != "*" && !place.name.empty())
                byElement[place.element].push_back(&place);
        return byElement;
    }();
    return places;
}

// The box that shows what the style attribute loads.
Box styleAttributeBox() {
    static const Box box = [] {
        for (const URLPlace& place : URLPlace::all())
            if (place.markup == URLPlace::Markup::html && place.element == "*" && place.name == "style") return place.box;
        return Box::own;
    }();
    return box;
}

constexpr bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool endsTagName(char c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == '/' || c == '>';
}

struct TagName {
    TagKind kind = TagKind::none;
    // The element's name as the URL places give it, when they list attributes of it; else empty.
    std::string_view element;
};

// The elements other than those of the named kinds whose attributes the URL places list (the
// table cells and the body, with their backgrounds), told apart by length and first letter before
// any lookup.
class PlacedElements {
public:
    PlacedElements() {
        for (const auto& [element, places] : judgedAttributePlaces()) {
            names_.push_back(element);
            if (element.size() < kLengths) firstLetters_[element.size()].set(static_cast<unsigned char>(element.front()));
        }
    }
    std::string_view find(std::string_view name) const {
        if (name.size() < kLengths && !firstLetters_[name.size()].test(static_cast<unsigned char>(name.front()))) return {};
        const auto found = std::find(names_.begin(), names_.end(), name);
        return found == names_.end() ? std::string_view() : *found;
    }

private:
    static constexpr std::size_t kLengths = 9;
    std::array<std::bitset<256>, kLengths> firstLetters_{};
    std::vector<std::string_view> names_;
};

// The tag whose name starts at position (just after its "<" or "</"): names fold case and end at
// white space, "/" or ">".
TagName tagName(std::string_view html, std::size_t position) {
    if (position >= html.size() || !isAsciiLetter(html[position])) return {};
    constexpr std::size_t kLongestKnown = 8;
    std::array<char, kLongestKnown> buffer{};
    std::size_t length = 0;
    for (std::size_t at = position;; ++at) {
        if (at == html.size()) return {TagKind::other, {}};
        if (endsTagName(html[at])) break;
        if (length == kLongestKnown) return {TagKind::other, {}};
        buffer[length++] = text::asciiLower(html[at]);
    }
    const std::string_view name(buffer.data(), length);
    const auto kindOf = [&]() -> std::pair<TagKind, std::string_view> {
        switch (name.front()) {
            case 'a':
                if (name == "a") return {TagKind::link, {}};
                if (name == "audio") return {TagKind::audio, "audio"};
                break;
            case 'i':
                if (name == "img") return {TagKind::image, "img"};
                if (name == "input") return {TagKind::input, "input"};
                break;
            case 'p':
                if (name == "picture") return {TagKind::picture, {}};
                break;
            case 's':
                if (name == "source") return {TagKind::source, "source"};
                if (name == "style") return {TagKind::style, {}};
                break;
            case 't':
                if (name == "track") return {TagKind::track, "track"};
                break;
            case 'v':
                if (name == "video") return {TagKind::video, "video"};
                break;
            default: break;
        }
        static const PlacedElements placed;
        return {TagKind::other, placed.find(name)};
    };
    const auto [kind, element] = kindOf();
    return {kind, element};
}

// Tags that are nothing but what they load: a hit removes the whole tag. Other tags keep their
// content and lose only the addresses that track.
constexpr bool isImageOnly(TagKind kind) {
    return kind == TagKind::image || kind == TagKind::input || kind == TagKind::source || kind == TagKind::track;
}

// True when the tag may load anything at all; most tags of a newsletter are passed over here
// without parsing their attributes.
bool mayLoadImages(const TagName& name, std::string_view tag) {
    if (name.kind == TagKind::input || name.kind == TagKind::source || name.kind == TagKind::track ||
        name.kind == TagKind::video || name.kind == TagKind::audio)
        return true;
    if (!name.element.empty()) {
        // One of the element's loading attributes (not, say, a "background:" declaration in a
        // style): its name before some "=".
        for (std::size_t equals = tag.find('='); equals != std::string_view::npos; equals = tag.find('=', equals + 1)) {
            std::size_t nameEnd = equals;
            while (nameEnd > 0 && (tag[nameEnd - 1] == ' ' || tag[nameEnd - 1] == '\t' || tag[nameEnd - 1] == '\n' ||
                                   tag[nameEnd - 1] == '\r' || tag[nameEnd - 1] == '\f'))
                --nameEnd;
            for (const URLPlace* place : judgedAttributePlaces().at(name.element)) {
                const std::string_view attribute = place->name;
                if (nameEnd >= attribute.size() &&
                    text::equalsIgnoringAsciiCase(tag.substr(nameEnd - attribute.size(), attribute.size()), attribute))
                    return true;
            }
        }
    }
    // A url() in a style needs its "(", written or as a character reference.
    return tag.find('(') != std::string_view::npos || tag.find('&') != std::string_view::npos;
}

// One address a tag makes the browser load.
struct ImageLoad {
    // Lower-cased; the tracker paths are looked for in it.
    std::string url;
    // Lower-cased; empty when the address has none.
    std::string host;
    // The attribute it is written in.
    const Attribute* attribute = nullptr;
    // For an address of the style attribute: which of its references.
    std::optional<std::size_t> cssIndex;
    // Whose box shows it.
    Box box = Box::own;
};

// Everything a tag loads, in the order judged.
struct TagImages {
    std::vector<ImageLoad> loads;
    // The style attribute with its references resolved, and its addresses, when it loads anything.
    const Attribute* style = nullptr;
    std::string styleText;
    std::vector<CSSReferences::Reference> styleURLs;
};

// The addresses of CSS text, counted as work looked at.
CSSReferences cssReferences(std::string_view css) {
    ScanWork::add(css.size());
    return CSSReferences::find(css);
}

// The source as the shield has always read it: references decoded, trimmed, lower-cased, and
// only "http://", "https://" or "//" (read as https).
std::optional<ImageLoad> writtenSource(const Attribute& src, Box box) {
    std::string url = text::lowercased(text::trimWhitespaceAndNewlines(HTMLText::decodeEntities(src.value)));
    if (url.starts_with("//"))
        url = "https:" + url;
    else if (!url.starts_with("http://") && !url.starts_with("https://"))
        return std::nullopt;
    std::string host = urlHost(url).value_or("");
    return ImageLoad{std::move(url), std::move(host), &src, std::nullopt, box};
}

// True when a browser reads a source the shield's own way read as `written` no differently, so
// that it needn't be read twice (most sources of real mail): printable ASCII without references,
// backslashes, escapes, user names or brackets, exactly two slashes before the host, and a host
// without a trailing dot.
bool readsAlikeBothWays(std::string_view value, const ImageLoad& written) {
    if (written.host.empty() || written.host.back() == '.') return false;
    for (const char c : value) {
        if (c <= ' ' || c >= '\x7F' || c == '&' || c == '\\' || c == '%' || c == '@' || c == '[') return false;
    }
    const std::size_t slashes = written.url.find("//");
    return slashes != std::string::npos && slashes + 2 < written.url.size() && written.url[slashes + 2] != '/';
}

void addBrowserLoad(TagImages& images, std::string_view decoded, const Attribute* attribute, Box box,
                    std::optional<std::size_t> cssIndex = std::nullopt) {
    auto url = BrowserURL::read(decoded);
    if (!url) return;
    // A source that reads the same both ways is judged once.
    const auto same = [&](const ImageLoad& load) {
        return load.attribute == attribute && load.url == url->text && load.host == url->host;
    };
    if (!cssIndex && std::any_of(images.loads.begin(), images.loads.end(), same)) return;
    images.loads.push_back({std::move(url->text), std::move(url->host), attribute, cssIndex, box});
}

void addBrowserLoad(TagImages& images, const Attribute* attribute, Box box) {
    if (attribute != nullptr)
        addBrowserLoad(images, HTMLSanitizer::decodeReferencesFully(attribute->value), attribute, box);
}

void addSrcset(TagImages& images, const Attribute* srcset, Box box) {
    if (srcset == nullptr) return;
    const std::string decoded = HTMLSanitizer::decodeReferencesFully(srcset->value);
    for (const std::string_view url : HTMLSanitizer::srcsetURLs(decoded)) addBrowserLoad(images, url, srcset, box);
}

bool isImageInput(std::span<const Attribute> attributes) {
    const Attribute* type = firstAttribute(attributes, "type");
    return type != nullptr && text::asciiLowercased(text::trimWhitespaceAndNewlines(
                                  HTMLSanitizer::decodeReferencesFully(type->value))) == "image";
}

// What the tag loads: the attributes its element's places name, in their order (an img's source
// as the shield has always read it first, then as a browser reads it); then the addresses of its
// style.
TagImages imagesOf(const TagName& name, std::span<const Attribute> attributes) {
    TagImages images;
    if (!name.element.empty()) {
        for (const URLPlace* place : judgedAttributePlaces().at(name.element)) {
            const Attribute* attribute = firstAttribute(attributes, place->name);
            if (attribute == nullptr) continue;
            if (place->condition == URLPlace::Condition::typeImage && !isImageInput(attributes)) continue;
            if (place->form == URLPlace::Form::srcset) {
                addSrcset(images, attribute, place->box);
            } else if (name.kind == TagKind::image && place->name == "src") {
                auto written = writtenSource(*attribute, place->box);
                const bool alike = written && readsAlikeBothWays(attribute->value, *written);
                if (written) images.loads.push_back(std::move(*written));
                if (!alike) addBrowserLoad(images, attribute, place->box);
            } else {
                addBrowserLoad(images, attribute, place->box);
            }
        }
    }
    const Attribute* style = firstAttribute(attributes, "style");
    if (style != nullptr && std::any_of(style->value.begin(), style->value.end(),
                                        [](char c) { return c == '(' || c == '&'; })) {
        images.style = style;
        images.styleText = HTMLSanitizer::decodeReferencesFully(style->value);
        images.styleURLs = cssReferences(images.styleText).references;
        for (std::size_t k = 0; k < images.styleURLs.size(); ++k)
            addBrowserLoad(images, images.styleURLs[k].address, style, styleAttributeBox(), k);
    }
    return images;
}

// An address served by a tracking service or at a tracking path (url lower-cased).
bool isKnownTracker(std::string_view host, std::string_view url) {
    return trackerHostTable().matches(host) || containsTrackerPath(url);
}

// A tag too small or hidden to be seen: its width, height, hidden attribute and style.
bool isPixel(std::span<const Attribute> attributes) {
    if (firstAttribute(attributes, "hidden") != nullptr) return true;
    std::string style;
    if (const Attribute* styleAttribute = firstAttribute(attributes, "style")) {
        style = text::lowercased(styleAttribute->value);
        std::erase(style, ' ');
    }
    const auto w = dimension("width", attributes);
    const auto h = dimension("height", attributes);
    return (w && (*w == 0 || (h && *w <= 3 && *h <= 3))) || (h && *h == 0) || isHiddenStyle(style);
}

// The declarations of a CSS rule, as isHiddenStyle reads them.
bool isHiddenRule(std::string_view declarations) { return isHiddenStyle(compactStyle(declarations)); }

// Whether the boxes a tag's loads show in can be seen.
struct Boxes {
    // The tag's own box shows nothing: too small or hidden, or an audio element without
    // controls. Worked out from its attributes when a load needs it.
    std::optional<bool> ownHidden;
    // The video or audio element the tag stands in shows nothing.
    bool mediaHidden = false;
};

// The hit of a tag and which of its loads track: every load of a hidden box (all of them when
// the tag's own box is hidden), else the known trackers.
struct Verdict {
    TrackerHit hit;
    std::vector<bool> tracks;
};

std::optional<Verdict> judge(const TagImages& images, std::span<const Attribute> attributes, Boxes boxes) {
    if (images.loads.empty()) return std::nullopt;
    const auto hidden = [&](const ImageLoad& load) {
        switch (load.box) {
            case Box::own:
                if (!boxes.ownHidden) boxes.ownHidden = isPixel(attributes);
                return *boxes.ownHidden;
            case Box::mediaElement: return boxes.mediaHidden;
            default: return false;
        }
    };
    std::optional<Verdict> verdict;
    for (std::size_t k = 0; k < images.loads.size(); ++k) {
        if (!hidden(images.loads[k])) continue;
        if (!verdict) {
            std::string domain = registrableDomain(images.loads[k].host);
            verdict = Verdict{{TrackerHit::Kind::pixel, domain.empty() ? "unknown" : std::move(domain)},
                              std::vector<bool>(images.loads.size(), false)};
        }
        verdict->tracks[k] = true;
    }
    for (std::size_t k = 0; k < images.loads.size(); ++k) {
        if ((verdict && verdict->tracks[k]) || !isKnownTracker(images.loads[k].host, images.loads[k].url)) continue;
        if (!verdict)
            verdict = Verdict{{TrackerHit::Kind::knownTracker, registrableDomain(images.loads[k].host)},
                              std::vector<bool>(images.loads.size(), false)};
        verdict->tracks[k] = true;
    }
    return verdict;
}

// One change to a tag's bytes.
struct Edit {
    ByteRange range;
    std::string replacement;
};

// The attribute's value replaced by text, written double-quoted whatever the quotes were.
Edit valueEdit(std::string_view tag, const Attribute& attribute, std::string_view value) {
    ByteRange range = attribute.valueRange;
    if (range.lower > 0 && (tag[range.lower - 1] == '"' || tag[range.lower - 1] == '\'')) {
        const char quote = tag[range.lower - 1];
        --range.lower;
        if (range.upper + 1 < tag.size() && tag[range.upper] == quote) ++range.upper;
    }
    return {range, '"' + HTMLText::escapeAttributeValue(value) + '"'};
}

// The edits that stop a tag's tracking loads: an attribute holding one address is emptied (an
// empty background, poster or media source loads nothing); a tracking address of the style
// becomes "none".
void addTrackingEdits(std::string_view tag, const TagImages& images, const Verdict& verdict,
                      std::vector<Edit>& edits) {
    std::vector<bool> cssTracks(images.styleURLs.size(), false);
    bool styleTracks = false;
    std::vector<const Attribute*> emptied;
    for (std::size_t k = 0; k < images.loads.size(); ++k) {
        if (!verdict.tracks[k]) continue;
        const ImageLoad& load = images.loads[k];
        if (load.cssIndex) {
            cssTracks[*load.cssIndex] = true;
            styleTracks = true;
        } else if (std::find(emptied.begin(), emptied.end(), load.attribute) == emptied.end()) {
            emptied.push_back(load.attribute);
            edits.push_back(valueEdit(tag, *load.attribute, ""));
        }
    }
    if (!styleTracks) return;
    std::string style;
    std::size_t at = 0;
    for (std::size_t k = 0; k < images.styleURLs.size(); ++k) {
        if (!cssTracks[k]) continue;
        style.append(images.styleText, at, images.styleURLs[k].begin - at);
        style += "none";
        at = images.styleURLs[k].end;
    }
    style.append(images.styleText, at);
    edits.push_back(valueEdit(tag, *images.style, style));
}

// Where the text of a style element that starts at `from` ends: its "</style" end tag, or the
// end of the HTML.
std::size_t styleTextEnd(std::string_view html, std::size_t from) {
    for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
        if (tagNameMatches(html, at + 2, "style")) {
            ScanWork::add(at - from);
            return at;
        }
    }
    ScanWork::add(html.size() - from);
    return html.size();
}

// A style sheet's address that loads only for the elements its rule picks by class or id: a
// pixel when every element of one of the names each selector picks is hidden, or drawn at a pixel
// where the address draws in the element's own box. Judged once the whole document is read.
struct PendingReference {
    // Where the reference stands in the sheet's text as written out.
    std::size_t at = 0;
    std::size_t size = 0;
    std::string host;
    std::vector<std::vector<std::string>> selectors;
    // The address draws in the element's own box (a background), not in a marker or in
    // generated content, which a pixel-sized box does not hide.
    bool inOwnBox = false;
};

// The properties the references of a sheet stand in (lower-cased), found in one forward walk:
// the name before the ":" of the declaration around each.
std::vector<std::string> referenceProperties(std::string_view css, const CSSReferences& found) {
    std::vector<std::string> properties;
    properties.reserve(found.references.size());
    std::size_t walked = 0;
    std::size_t statement = 0;                    // where the declaration around the walk's position starts
    std::size_t colon = std::string_view::npos;  // its first ":", once walked past
    for (const CSSReferences::Reference& reference : found.references) {
        for (; walked < reference.begin && walked < css.size(); ++walked) {
            if (css[walked] == ';' || css[walked] == '{' || css[walked] == '}') {
                statement = walked + 1;
                colon = std::string_view::npos;
            } else if (css[walked] == ':' && colon == std::string_view::npos) {
                colon = walked;
            }
        }
        properties.push_back(colon == std::string_view::npos
                                 ? std::string()
                                 : text::asciiLowercased(text::trimWhitespaceAndNewlines(css.substr(statement, colon - statement))));
        // What the reference itself holds ends no declaration.
        walked = std::max(walked, reference.end);
    }
    ScanWork::add(std::min(walked, css.size()));
    return properties;
}

struct ShieldedSheet {
    // The sheet's text with its tracking addresses made "none"; nothing when none tracks.
    std::optional<std::string> text;
    std::vector<PendingReference> pending;
};

// A style element's text with its tracking addresses made "none": those of known trackers, and
// every one whose rule draws its element at a pixel or hides it. The addresses whose rules pick
// elements by name wait for the document's elements.
ShieldedSheet shieldedStyleSheet(std::string_view css, const CSSReferences& found,
                                 std::span<const std::optional<StyleNames::Subject>> subjects,
                                 std::vector<TrackerHit>& trackers) {
    ShieldedSheet sheet;
    if (found.references.empty()) return sheet;
    std::vector<std::optional<bool>> hiddenRules(found.blocks.size());
    const auto properties = referenceProperties(css, found);
    std::string shielded;
    std::size_t at = 0;
    bool changed = false;
    for (std::size_t k = 0; k < found.references.size(); ++k) {
        const CSSReferences::Reference& reference = found.references[k];
        const auto url = BrowserURL::read(reference.address);
        if (!url) continue;
        bool hidden = false;
        if (reference.block) {
            auto& rule = hiddenRules[*reference.block];
            if (!rule) rule = isHiddenRule(found.ownText(css, *reference.block));
            hidden = *rule;
        }
        if (hidden) {
            std::string domain = registrableDomain(url->host);
            trackers.push_back({TrackerHit::Kind::pixel, domain.empty() ? "unknown" : std::move(domain)});
        } else if (isKnownTracker(url->host, url->text)) {
            trackers.push_back({TrackerHit::Kind::knownTracker, registrableDomain(url->host)});
        } else {
            if (reference.block && subjects[*reference.block]) {
                const StyleNames::Subject& subject = *subjects[*reference.block];
                sheet.pending.push_back({shielded.size() + (reference.begin - at), reference.end - reference.begin,
                                         url->host, subject.selectors,
                                         !subject.pseudoElement && properties[k].starts_with("background")});
            }
            continue;
        }
        changed = true;
        shielded.append(css.substr(at, reference.begin - at));
        shielded += "none";
        at = reference.end;
    }
    if (!changed) return sheet;
    shielded.append(css.substr(at));
    sheet.text = std::move(shielded);
    return sheet;
}

// How many elements of each class or id name a browser draws, hides, or draws at a pixel.
struct NameCounts {
    std::size_t shown = 0;
    std::size_t hidden = 0;
    std::size_t pixel = 0;
};

// The class names (".name") and id ("#name") of an element.
std::vector<std::string> elementNames(std::span<const Attribute> attributes) {
    std::vector<std::string> names;
    if (const Attribute* id = firstAttribute(attributes, "id"); id != nullptr && !id->value.empty())
        names.push_back("#" + id->value);
    if (const Attribute* classes = firstAttribute(attributes, "class")) {
        const std::string_view value = classes->value;
        for (std::size_t at = 0; at < value.size();) {
            const std::size_t start = value.find_first_not_of(" \t\n\f\r", at);
            if (start == std::string_view::npos) break;
            std::size_t end = value.find_first_of(" \t\n\f\r", start);
            if (end == std::string_view::npos) end = value.size();
            names.push_back("." + std::string(value.substr(start, end - start)));
            at = end;
        }
    }
    return names;
}

// True when every selector picks a name whose every element shows nothing of the address.
bool pendingIsPixel(const PendingReference& pending, const std::unordered_map<std::string, NameCounts>& counts) {
    return std::all_of(pending.selectors.begin(), pending.selectors.end(), [&](const std::vector<std::string>& names) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            const auto found = counts.find(name);
            if (found == counts.end()) return false;
            const NameCounts& c = found->second;
            return pending.inOwnBox ? c.shown == 0 && c.hidden + c.pixel > 0 : c.shown + c.pixel == 0 && c.hidden > 0;
        });
    });
}

// The elements open around the scan's position whose boxes show what a source or an img inside
// them loads.
class OpenBoxes {
public:
    struct Frame {
        TagKind kind;
        // A video or audio element that shows nothing.
        bool hidden = false;
        // The first address the picture's sources load (none of them a tracker), shown in its img.
        std::optional<ImageLoad> shown;
    };

    void open(Frame frame) {
        ++counts_[index(frame.kind)];
        frames_.push_back(std::move(frame));
    }
    // An end tag closes the innermost element of its kind and any left open inside it.
    void close(TagKind kind) {
        if (counts_[index(kind)] == 0) return;
        while (!frames_.empty()) {
            const TagKind closed = frames_.back().kind;
            --counts_[index(closed)];
            frames_.pop_back();
            if (closed == kind) break;
        }
    }
    Frame* innermost() { return frames_.empty() ? nullptr : &frames_.back(); }
    bool empty() const { return frames_.empty(); }

private:
    static std::size_t index(TagKind kind) { return kind == TagKind::picture ? 0 : kind == TagKind::video ? 1 : 2; }

    std::vector<Frame> frames_;
    std::array<std::size_t, 3> counts_{};
};

}  // namespace

std::optional<TrackerHit> trackerHit(std::span<const Attribute> attributes) {
    auto verdict = judge(imagesOf({TagKind::image, "img"}, attributes), attributes, {});
    if (!verdict) return std::nullopt;
    return std::move(verdict->hit);
}

namespace {

// The whole (lower-cased) name of the tag whose name starts at position; empty when none starts
// there. Names past any a browser knows are cut short: they stand for an unknown element either way.
class FullTagName {
public:
    FullTagName(std::string_view html, std::size_t position) {
        if (position >= html.size() || !isAsciiLetter(html[position])) return;
        for (std::size_t at = position; at < html.size() && !endsTagName(html[at]) && length_ < buffer_.size(); ++at)
            buffer_[length_++] = text::asciiLower(html[at]);
    }
    std::string_view view() const { return {buffer_.data(), length_}; }

private:
    std::array<char, 40> buffer_{};
    std::size_t length_ = 0;
};

// A style sheet's addresses and the subjects of its rules.
struct ReadSheet {
    CSSReferences found;
    std::vector<std::optional<StyleNames::Subject>> subjects;
};

ReadSheet readSheet(std::string_view css) {
    ReadSheet sheet{cssReferences(css), {}};
    if (!sheet.found.references.empty()) sheet.subjects = StyleNames::subjects(css, sheet.found);
    return sheet;
}

// The style sheets of a document, read before its elements: what their rules say of the names
// the elements carry, each sheet by where its text starts, and the names of the rules that load
// something (whose elements are counted as the walk meets them).
struct DocumentSheets {
    StyleNames names;
    std::unordered_map<std::size_t, ReadSheet> sheets;
    std::unordered_set<std::string> loadingNames;
};

DocumentSheets readStyleSheets(std::string_view html, TagEndIndex& tagEnds) {
    DocumentSheets document;
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (!tagNameMatches(html, at + 1, "style")) continue;
        const auto end = tagEnds.tagEnd(at + 1);
        if (!end) break;
        const std::size_t cssStart = *end + 1;
        const std::size_t cssEnd = styleTextEnd(html, cssStart);
        const std::string_view css = html.substr(cssStart, cssEnd - cssStart);
        ReadSheet sheet = readSheet(css);
        document.names.add(css, sheet.found);
        for (const CSSReferences::Reference& reference : sheet.found.references) {
            if (!reference.block || !sheet.subjects[*reference.block]) continue;
            for (const auto& selector : sheet.subjects[*reference.block]->selectors)
                document.loadingNames.insert(selector.begin(), selector.end());
        }
        document.sheets.emplace(cssStart, std::move(sheet));
        if (cssEnd >= html.size()) break;
        at = cssEnd;
    }
    return document;
}

// True when a tag may carry a class or an id: the names after white space.
bool containsClassOrId(std::string_view tag) {
    for (std::size_t k = 1; k + 2 < tag.size(); ++k) {
        const char before = tag[k - 1];
        if (before != ' ' && before != '\t' && before != '\n' && before != '\r' && before != '\f') continue;
        const char c = text::asciiLower(tag[k]);
        if ((c == 'c' && text::equalsIgnoringAsciiCase(tag.substr(k, 5), "class")) ||
            (c == 'i' && text::asciiLower(tag[k + 1]) == 'd'))
            return true;
    }
    return false;
}

// True when a style may hide its element: a declaration of display none, of an opacity or of a
// visibility (which may also show it inside a hidden one), names read in any case.
bool styleMayHide(std::string_view style) {
    for (std::size_t colon = style.find(':'); colon != std::string_view::npos; colon = style.find(':', colon + 1)) {
        std::size_t end = colon;
        while (end > 0 && (style[end - 1] == ' ' || style[end - 1] == '\t' || style[end - 1] == '\n' ||
                           style[end - 1] == '\r' || style[end - 1] == '\f'))
            --end;
        // The three names end in "y": most declarations are told apart by that byte alone.
        if (end == 0 || text::asciiLower(style[end - 1]) != 'y') continue;
        const auto named = [&](std::string_view word) {
            return end >= word.size() && text::equalsIgnoringAsciiCase(style.substr(end - word.size(), word.size()), word);
        };
        if (named("opacity") || named("visibility")) return true;
        if (named("display")) {
            std::size_t value = colon + 1;
            while (value < style.size() && (style[value] == ' ' || style[value] == '\t' || style[value] == '\n' ||
                                            style[value] == '\r' || style[value] == '\f'))
                ++value;
            if (value + 4 <= style.size() && text::equalsIgnoringAsciiCase(style.substr(value, 4), "none")) return true;
        }
    }
    return false;
}

// True when a tag may say that its element hides: a hidden attribute, or a style that may. Most
// tags say neither and are passed over without reading their attributes. The sanitiser writes
// attribute names in lower case; other input is looked at in any case.
bool mayHide(std::string_view tag, bool lowerCaseNames) {
    if (tag.find("hidden") != std::string_view::npos) return true;
    if (!lowerCaseNames && (tag.find("HIDDEN") != std::string_view::npos || tag.find("Hidden") != std::string_view::npos))
        return true;
    // Every value after a name "style" (any value, when names may be in any case and the tag is
    // read without its quotes: a style is looked at wherever one may stand).
    if (lowerCaseNames) {
        for (std::size_t at = tag.find(" style=\""); at != std::string_view::npos; at = tag.find(" style=\"", at + 1)) {
            const std::size_t value = at + 8;
            const std::size_t close = tag.find('"', value);
            if (styleMayHide(tag.substr(value, close == std::string_view::npos ? std::string_view::npos : close - value)))
                return true;
        }
        return false;
    }
    return styleMayHide(tag);
}

// What an element's own attributes and the sheets' rules for its names say of what it holds.
HiddenElements::Own ownHiding(std::span<const Attribute> attributes, std::span<const std::string> names,
                              const StyleNames& styleNames) {
    HiddenElements::Own own;
    own.hides = firstAttribute(attributes, "hidden") != nullptr;
    if (const Attribute* style = firstAttribute(attributes, "style")) {
        const ContentHiding hiding = contentHiding(compactStyle(style->value));
        own.hides = own.hides || hiding.hides;
        own.visibilityHidden = hiding.visibilityHidden;
    }
    bool shownAgain = false;
    for (const std::string& name : names) {
        own.hides = own.hides || styleNames.hides(name);
        if (!own.visibilityHidden && styleNames.hidesVisibility(name)) own.visibilityHidden = true;
        shownAgain = shownAgain || styleNames.shown(name);
    }
    if (shownAgain) {
        // A rule may show it (under some condition, or over its own style): drawn, then.
        own.hides = false;
        if (own.visibilityHidden.value_or(false)) own.visibilityHidden.reset();
    }
    return own;
}

// The one-pass rewrite. The sanitiser's output is UTF-8 and writes names in lower case: it gives
// UTF-8 by construction, so only other input has its result checked.
Result rewriteHTML(std::string_view html, bool sanitized) {
    Result result;
    std::string& out = result.html;
    out.reserve(html.size());
    PrivacyReport& report = result.report;
    std::unordered_set<std::string> mismatchKeys;
    TagEndIndex tagEnds(html);
    LinkTextReader linkTexts(html);
    std::vector<Edit> edits;
    OpenBoxes boxes;
    DocumentSheets document = readStyleSheets(html, tagEnds);
    HiddenElements elements;
    // Kept only while a sheet has addresses whose rules pick elements by name.
    std::unordered_map<std::string, NameCounts> nameCounts;
    std::vector<PendingReference> pending;

    // Bytes go out in runs: html before `copied` is in out, and a run ends only where a tag is
    // dropped or rewritten.
    std::size_t copied = 0;
    // Tags other than img and a are looked at once each, as a browser reads them: a "<" inside a
    // tag already looked at (in a quoted value, say) or inside a style element's text starts no tag.
    std::size_t examinedEnd = 0;
    const auto drop = [&](std::size_t start, std::size_t end) {
        out.append(html.substr(copied, start - copied));
        copied = end;
    };
    // Writes the tag at start with the edits (in order, not overlapping) applied.
    const auto writeEdited = [&](std::size_t start, std::string_view tag) {
        std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.range.lower < b.range.lower; });
        out.append(html.substr(copied, start - copied));
        std::size_t at = 0;
        for (const Edit& edit : edits) {
            out.append(tag.substr(at, edit.range.lower - at));
            out += edit.replacement;
            at = edit.range.upper;
        }
        out.append(tag.substr(at));
        copied = start + tag.size();
    };
    const std::size_t n = html.size();
    std::size_t i = 0;
    while (i < n) {
        if (html[i] != '<' || i + 1 == n) {
            // Nothing up to the next "<" changes.
            const void* next = std::memchr(html.data() + i + 1, '<', n - i - 1);
            i = next == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(next) - html.data());
            continue;
        }
        if (html[i + 1] == '/') {
            if (i >= examinedEnd) {
                const FullTagName closedName(html, i + 2);
                if (!closedName.view().empty()) elements.end(closedName.view());
                const TagKind closed = tagName(html, i + 2).kind;
                if (closed == TagKind::picture || closed == TagKind::video || closed == TagKind::audio) boxes.close(closed);
            }
            ++i;
            continue;
        }
        const TagName name = tagName(html, i + 1);
        const TagKind kind = name.kind;
        const bool isImage = kind == TagKind::image;
        const bool isLink = kind == TagKind::link;
        if (kind == TagKind::none || (!isImage && !isLink && i < examinedEnd)) {
            ++i;
            continue;
        }
        const std::optional<std::size_t> end = tagEnds.tagEnd(i + 1);
        if (!end) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        const std::size_t e = *end;
        const std::string_view tag = html.substr(i, e - i + 1);

        if (kind == TagKind::style) {
            const std::size_t cssStart = e + 1;
            const std::size_t cssEnd = styleTextEnd(html, cssStart);
            examinedEnd = cssEnd;
            const std::string_view css = html.substr(cssStart, cssEnd - cssStart);
            const auto known = document.sheets.find(cssStart);
            const ReadSheet sheet = known != document.sheets.end() ? std::move(known->second) : readSheet(css);
            ShieldedSheet shielded = shieldedStyleSheet(css, sheet.found, sheet.subjects, report.trackers);
            // Where the sheet's text starts in the output: nothing between the last run and it changes.
            const std::size_t sheetAt = out.size() + (cssStart - copied);
            for (PendingReference& reference : shielded.pending) {
                reference.at += sheetAt;
                pending.push_back(std::move(reference));
            }
            if (!shielded.text) {
                ++i;
                continue;
            }
            drop(cssStart, cssEnd);
            out += *shielded.text;
            i = cssEnd;
            continue;
        }

        // The element this start tag opens, when it is one: whether it or an element around it
        // hides, and (while a sheet waits for them) how its names are drawn.
        std::optional<std::vector<Attribute>> parsed;
        const auto attributesOfTag = [&]() -> const std::vector<Attribute>& {
            if (!parsed) parsed = Attribute::parse(tag);
            return *parsed;
        };
        bool hiddenHere = false;
        bool pixelByName = false;
        if (i >= examinedEnd) {
            HiddenElements::Own own;
            std::vector<std::string> names;
            const bool named = !document.names.empty() || !document.loadingNames.empty();
            if (named && containsClassOrId(tag)) names = elementNames(attributesOfTag());
            if (!names.empty() || mayHide(tag, sanitized)) own = ownHiding(attributesOfTag(), names, document.names);
            hiddenHere = elements.start(FullTagName(html, i + 1).view(), own);
            pixelByName =
                std::any_of(names.begin(), names.end(), [&](const std::string& n) { return document.names.pixel(n); });
            std::optional<bool> pixelSized;
            for (const std::string& n : names) {
                if (!document.loadingNames.contains(n)) continue;
                NameCounts& counts = nameCounts[n];
                if (!hiddenHere && !pixelSized) pixelSized = pixelByName || isPixel(attributesOfTag());
                if (hiddenHere)
                    ++counts.hidden;
                else if (*pixelSized)
                    ++counts.pixel;
                else
                    ++counts.shown;
            }
        }
        // Whether the tag's own box shows nothing, as far as the element's place tells it (its
        // size and style are read when a load needs them).
        const std::optional<bool> ownBoxHidden = hiddenHere || pixelByName ? std::optional<bool>(true) : std::nullopt;
        if (kind == TagKind::picture) {
            examinedEnd = e + 1;
            boxes.open({TagKind::picture, false, std::nullopt});
            ++i;
            continue;
        }
        if (!isImage && !isLink) {
            examinedEnd = e + 1;
            if (!mayLoadImages(name, tag)) {
                ++i;
                continue;
            }
            const std::vector<Attribute>& attributes = attributesOfTag();
            const TagImages images = imagesOf(name, attributes);
            Boxes around;
            around.ownHidden = ownBoxHidden;
            OpenBoxes::Frame* frame = boxes.innermost();
            const bool media = kind == TagKind::video || kind == TagKind::audio;
            if (media) {
                // An audio element without controls isn't shown at all.
                around.ownHidden = ownBoxHidden.value_or(false) || isPixel(attributes) ||
                                   (kind == TagKind::audio && firstAttribute(attributes, "controls") == nullptr);
            } else if (frame != nullptr && frame->kind != TagKind::picture) {
                around.mediaHidden = frame->hidden;
            }
            const std::optional<Verdict> verdict = judge(images, attributes, around);
            if (!verdict && frame != nullptr && frame->kind == TagKind::picture && !frame->shown) {
                // What a picture's source loads shows in the picture's img.
                for (const ImageLoad& load : images.loads)
                    if (load.box == Box::pictureImage) {
                        frame->shown = load;
                        frame->shown->attribute = nullptr;  // the source's, gone with its tag
                        break;
                    }
            }
            if (media) boxes.open({kind, *around.ownHidden, std::nullopt});
            if (!verdict) {
                ++i;
                continue;
            }
            report.trackers.push_back(verdict->hit);
            if (isImageOnly(kind)) {
                drop(start, e + 1);
            } else {
                edits.clear();
                addTrackingEdits(tag, images, *verdict, edits);
                writeEdited(start, tag);
            }
            i = e + 1;
            continue;
        }

        const std::vector<Attribute>& attributes = attributesOfTag();
        i = e + 1;
        TagImages images = imagesOf(name, attributes);
        if (isImage) {
            OpenBoxes::Frame* frame = boxes.innermost();
            if (frame != nullptr && frame->kind == TagKind::picture && frame->shown) {
                ImageLoad shown = *frame->shown;
                shown.box = Box::own;
                images.loads.push_back(std::move(shown));
            }
        }
        const std::optional<Verdict> verdict = judge(images, attributes, {ownBoxHidden});
        if (verdict) report.trackers.push_back(verdict->hit);
        if (isImage) {
            if (verdict) drop(start, i);
            continue;
        }
        edits.clear();
        if (verdict) addTrackingEdits(tag, images, *verdict, edits);

        if (const Attribute* href = firstAttribute(attributes, "href")) {
            const std::string_view hrefBytes = tag.substr(href->valueRange.lower, href->valueRange.size());
            const std::string hrefText = HTMLText::decodeEntities(text::isASCII(hrefBytes) ? std::string(hrefBytes)
                                                                                             : text::repairUtf8(hrefBytes));
            std::string url = hrefText;
            Cleaning cleaned = cleaning(hrefText);
            if (cleaned.cleaned) {
                url = std::move(cleaned.cleaned->first);
                report.cleanedLinks.push_back(std::move(cleaned.cleaned->second));
            }
            if (const auto host = cleaned.host ? *cleaned.host : urlHost(url)) {
                const bool clickTracker = clickTrackerHostTable().matches(*host);
                if (clickTracker || isTrackingPath(*host, url))
                    report.trackedLinkHosts.push_back(registrableDomain(*host));
                if (const auto shown = clickTracker ? std::nullopt : PrivacyShield::host(linkTexts.text(e + 1))) {
                    std::string shownDomain = registrableDomain(*shown);
                    std::string actualDomain = registrableDomain(*host);
                    if (shownDomain != actualDomain && mismatchKeys.insert(shownDomain + '\0' + actualDomain).second)
                        report.mismatches.push_back({std::move(shownDomain), std::move(actualDomain)});
                }
            }
            if (url != hrefText) {
                edits.push_back({href->valueRange, HTMLText::escapeAttributeValue(url)});
            }
        }
        if (!edits.empty()) writeEdited(start, tag);
    }
    out.append(html.substr(copied));
    // The sheets' addresses whose elements turned out to show nothing of them.
    if (std::any_of(pending.begin(), pending.end(), [&](const PendingReference& p) { return pendingIsPixel(p, nameCounts); })) {
        std::string patched;
        patched.reserve(out.size());
        std::size_t at = 0;
        for (const PendingReference& reference : pending) {
            if (!pendingIsPixel(reference, nameCounts)) continue;
            std::string domain = registrableDomain(reference.host);
            report.trackers.push_back({TrackerHit::Kind::pixel, domain.empty() ? "unknown" : std::move(domain)});
            patched.append(out, at, reference.at - at);
            patched += "none";
            at = reference.at + reference.size;
        }
        patched.append(out, at);
        out = std::move(patched);
    }
    ScanWork::add(n);
    if (!sanitized && !text::isASCII(out) && !text::isValidUtf8(out)) out = text::repairUtf8(out);
    return result;
}

}  // namespace

Result rewrite(std::string_view html) { return rewriteHTML(html, false); }

std::optional<Result> protect(const ParsedMessage& message, const std::set<std::string>& trustedDomains) {
    std::optional<Result> result;
    if (message.htmlBody)
        result = rewriteHTML(InlineImages::resolve(HTMLSanitizer::sanitize(*message.htmlBody), message.attachments),
                             true);

    std::optional<LookalikeWarning> warning;
    if (!message.from.empty()) {
        const MailAddress& sender = message.from.front();
        std::optional<std::string_view> name;
        if (sender.name) name = *sender.name;
        warning = Lookalike::check(name, sender.email, trustedDomains);
    }
    if (result) {
        result->report.lookalike = std::move(warning);
        return result;
    }
    if (!warning) return std::nullopt;
    Result onlyWarning;
    onlyWarning.report.lookalike = std::move(warning);
    return onlyWarning;
}

}  // namespace corvane::PrivacyShield
