/*
 * Binds the three operations of discovery to an HTTP client and a DNS resolver. `live()` builds
 * both with fixed limits and hands them to the other overload, whose lambdas start one coroutine
 * per call.
 */
#include "SignIn/AutoconfigLookups.h"

#include <chrono>
#include <utility>

#include "Platform/CurlHTTPClient.h"
#include "Platform/DNSResolver.h"
#include "Platform/HTTPClient.h"

namespace corvane {

namespace {

// Each coroutine holds its own reference to the client or resolver, so the operations stay valid
// however long the caller keeps a lookup running.

asio::awaitable<std::optional<std::string>> fetchBody(std::shared_ptr<HTTPClient> http, std::string url) {
    HTTPRequest request;
    request.method = "GET";
    request.url = std::move(url);
    auto sending = http->send(std::move(request));
    // An asio awaitable is move-only, so it has to be moved into the `co_await`; the DNS
    // coroutines below do the same.
    auto response = co_await std::move(sending);
    // Other success codes such as 204 count as no answer too.
    if (!response || response->status != 200) co_return std::nullopt;
    co_return std::move(response->body);
}

asio::awaitable<std::vector<MXRecords::MXRecord>> exchangers(std::shared_ptr<const DNSResolver> dns,
                                                             std::string domain) {
    auto asking = dns->lookupMX(std::move(domain));
    co_return co_await std::move(asking);
}

asio::awaitable<std::vector<SRVRecord>> services(std::shared_ptr<const DNSResolver> dns, std::string name) {
    auto asking = dns->lookupSRV(std::move(name));
    co_return co_await std::move(asking);
}

}  // namespace

AutoconfigLookups AutoconfigLookups::live(std::shared_ptr<HTTPClient> http,
                                          std::shared_ptr<const DNSResolver> dns) {
    AutoconfigLookups lookups;
    // The lambdas are not coroutines themselves: they pass a copy of the pointer as a coroutine
    // argument, so a running lookup doesn't depend on the lambda's captures.
    lookups.fetch = [http = std::move(http)](std::string url) { return fetchBody(http, std::move(url)); };
    lookups.lookupMX = [dns](std::string domain) { return exchangers(dns, std::move(domain)); };
    // Only this last capture may move `dns`; moving it into the MX lambda would leave this one
    // with a null pointer.
    lookups.lookupSRV = [dns = std::move(dns)](std::string name) { return services(dns, std::move(name)); };
    return lookups;
}

AutoconfigLookups AutoconfigLookups::live() {
    CurlHTTPClient::Options options;
    options.timeout = std::chrono::seconds(15);
    options.maxResponseBytes = 1024 * 1024;
    return live(std::make_shared<CurlHTTPClient>(std::move(options)), std::make_shared<DNSResolver>());
}

}  // namespace corvane
