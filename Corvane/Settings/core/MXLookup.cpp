/*
 * Answers account setup's DNS and HTTPS questions as coroutines. The two DNS paths clean the name
 * with queryName, build a resolver for that one call and await it; fetchXML does the same with an
 * HTTP client. lookups() bundles the three as callbacks that share one copy of this object, so
 * they don't depend on the original staying alive.
 */
#include "Settings/core/MXLookup.h"

#include <algorithm>
#include <memory>

#include "Platform/CurlHTTPClient.h"
#include "Platform/DNSResolver.h"
#include "Support/Text.h"

namespace corvane {

namespace {

DNSResolver resolverFor(const std::vector<std::string>& servers, std::chrono::milliseconds timeout) {
    DNSResolver::Options options;
    options.servers = servers;
    // A zero or negative timeout becomes 1 ms. With one try and a deadline equal to the timeout,
    // 3000 ms bounds the whole lookup.
    options.timeout = std::max(timeout, std::chrono::milliseconds(1));
    options.tries = 1;
    options.deadline = options.timeout;
    return DNSResolver(std::move(options));
}

}  // namespace

std::optional<std::string> MXLookup::queryName(std::string_view name) {
    std::string prepared(text::trimSpacesAndTabs(name));
    std::transform(prepared.begin(), prepared.end(), prepared.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "example.com" passes; "localhost", ".com" and "example.com." give none, and the callers then
    // send no query.
    if (prepared.find('.') == std::string::npos || prepared.starts_with('.') || prepared.ends_with('.'))
        return std::nullopt;
    return prepared;
}

asio::awaitable<std::vector<MXRecords::MXRecord>> MXLookup::mxRecords(std::string domain,
                                                                      std::chrono::milliseconds timeout) const {
    auto name = queryName(domain);
    if (!name) co_return std::vector<MXRecords::MXRecord>{};
    // The resolver is a local of this coroutine, so it stays alive until the awaited lookup has
    // finished.
    const DNSResolver resolver = resolverFor(options_.dnsServers, timeout);
    auto asking = resolver.lookupMX(std::move(*name));
    co_return co_await std::move(asking);
}

asio::awaitable<std::vector<SRVRecord>> MXLookup::srvRecords(std::string name, std::chrono::milliseconds timeout) const {
    auto prepared = queryName(name);
    if (!prepared) co_return std::vector<SRVRecord>{};
    const DNSResolver resolver = resolverFor(options_.dnsServers, timeout);
    auto asking = resolver.lookupSRV(std::move(*prepared));
    co_return co_await std::move(asking);
}

asio::awaitable<std::optional<std::string>> MXLookup::fetchXML(std::string url) const {
    if (!url.starts_with("https://")) co_return std::nullopt;
    CurlHTTPClient::Options options;
    options.timeout = options_.fetchTimeout;
    options.maxResponseBytes = maxXMLBytes;
    options.caFile = options_.caFile;
    options.followHTTPSRedirects = true;
    CurlHTTPClient client(std::move(options));
    HTTPRequest request;
    request.method = "GET";
    request.url = std::move(url);
    request.headers = {{"Accept", "application/xml, text/xml"}};
    auto sending = client.send(std::move(request));
    auto response = co_await std::move(sending);
    if (!response || response->status != 200) co_return std::nullopt;
    co_return std::move(response->body);
}

AutoconfigLookups MXLookup::lookups() const {
    // The coroutines started below use this copy through a plain pointer, so whoever calls a
    // callback must keep it until its answer has arrived.
    auto self = std::make_shared<const MXLookup>(*this);
    AutoconfigLookups result;
    result.fetch = [self](std::string url) { return self->fetchXML(std::move(url)); };
    result.lookupMX = [self](std::string domain) { return self->mxRecords(std::move(domain), setupTimeout); };
    result.lookupSRV = [self](std::string name) { return self->srvRecords(std::move(name), setupTimeout); };
    return result;
}

}  // namespace corvane
