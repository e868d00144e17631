#include "Trust/PrivacyShield.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "MIME/HTMLSanitizer.h"
#include "MIME/HTMLText.h"
#include "MIME/InlineImages.h"
#include "MIME/ParsedMessage.h"
#include "Support/Text.h"
#include "Support/URLComponents.h"
#include "Trust/LinkTextReader.h"
#include "Trust/Lookalike.h"
#include "Trust/ScanWork.h"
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

// The URL escaped for a double-quoted attribute value (the apostrophe stays).
void appendAttributeEscaped(std::string& out, std::string_view url) {
    for (const char c : url) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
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

std::optional<std::int64_t> dimension(std::string_view name, std::span<const Attribute> attributes) {
    const Attribute* attribute = firstAttribute(attributes, name);
    if (attribute == nullptr) return std::nullopt;
    const std::string_view trimmed = text::trimWhitespace(attribute->value);
    std::string digits;
    digits.reserve(trimmed.size());
    for (std::size_t k = 0; k < trimmed.size(); ++k) {
        if (trimmed.substr(k, 2) == "px") {
            ++k;
            continue;
        }
        digits += trimmed[k];
    }
    return text::parseInteger(digits);
}

std::optional<TrackerHit> trackerHit(std::span<const Attribute> attributes) {
    const Attribute* srcAttribute = firstAttribute(attributes, "src");
    if (srcAttribute == nullptr) return std::nullopt;
    std::string src = text::lowercased(text::trimWhitespaceAndNewlines(HTMLText::decodeEntities(srcAttribute->value)));
    if (src.starts_with("//"))
        src = "https:" + src;
    else if (!src.starts_with("http://") && !src.starts_with("https://"))
        return std::nullopt;
    const std::string host = urlHost(src).value_or("");

    std::string style;
    if (const Attribute* styleAttribute = firstAttribute(attributes, "style")) {
        style = text::lowercased(styleAttribute->value);
        std::erase(style, ' ');
    }
    const auto w = dimension("width", attributes);
    const auto h = dimension("height", attributes);
    const auto has = [&](std::string_view fragment) { return style.find(fragment) != std::string::npos; };
    const bool pixel = (w && (*w == 0 || (h && *w <= 3 && *h <= 3))) || (h && *h == 0) ||
                       (has("width:1px") && has("height:1px")) || has("display:none") || has("visibility:hidden") ||
                       has("max-height:0") || has("opacity:0;") || style.ends_with("opacity:0");
    if (pixel) {
        std::string domain = registrableDomain(host);
        return TrackerHit{TrackerHit::Kind::pixel, domain.empty() ? "unknown" : std::move(domain)};
    }
    const bool knownPath = containsTrackerPath(src);
    if (trackerHostTable().matches(host) || knownPath)
        return TrackerHit{TrackerHit::Kind::knownTracker, registrableDomain(host)};
    return std::nullopt;
}

namespace {

// The one-pass rewrite. HTML known to be UTF-8 (the sanitiser's output) gives UTF-8 by
// construction, so only other input has its result checked.
Result rewriteHTML(std::string_view html, bool knownValid) {
    Result result;
    std::string& out = result.html;
    out.reserve(html.size());
    PrivacyReport& report = result.report;
    std::unordered_set<std::string> mismatchKeys;
    TagEndIndex tagEnds(html);
    LinkTextReader linkTexts(html);

    // Bytes go out in runs: html before `copied` is in out, and a run ends only where a tag is
    // dropped or rewritten.
    std::size_t copied = 0;
    const std::size_t n = html.size();
    std::size_t i = 0;
    while (i < n) {
        if (html[i] != '<' || i + 1 == n) {
            // Nothing up to the next "<" changes.
            const void* next = std::memchr(html.data() + i + 1, '<', n - i - 1);
            i = next == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(next) - html.data());
            continue;
        }
        const bool isImage = tagNameMatches(html, i + 1, "img");
        const bool isLink = !isImage && tagNameMatches(html, i + 1, "a");
        const std::optional<std::size_t> end = isImage || isLink ? tagEnds.tagEnd(i + 1) : std::nullopt;
        if (!end) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        const std::size_t e = *end;
        const std::string_view tag = html.substr(i, e - i + 1);
        const std::vector<Attribute> attributes = Attribute::parse(tag);
        i = e + 1;

        if (isImage) {
            if (auto hit = trackerHit(attributes)) {
                report.trackers.push_back(std::move(*hit));
                out.append(html.substr(copied, start - copied));
                copied = i;
            }
            continue;
        }

        const Attribute* href = firstAttribute(attributes, "href");
        if (href == nullptr) continue;
        const std::string_view hrefBytes = tag.substr(href->valueRange.lower, href->valueRange.size());
        const std::string hrefText =
            HTMLText::decodeEntities(text::isASCII(hrefBytes) ? std::string(hrefBytes) : text::repairUtf8(hrefBytes));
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
                if (shownDomain != actualDomain &&
                    mismatchKeys.insert(shownDomain + '\0' + actualDomain).second)
                    report.mismatches.push_back({std::move(shownDomain), std::move(actualDomain)});
            }
        }
        if (url == hrefText) continue;
        out.append(html.substr(copied, start + href->valueRange.lower - copied));
        appendAttributeEscaped(out, url);
        copied = start + href->valueRange.upper;
    }
    out.append(html.substr(copied));
    ScanWork::add(n);
    if (!knownValid && !text::isASCII(out) && !text::isValidUtf8(out)) out = text::repairUtf8(out);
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
