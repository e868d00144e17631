// Account setup from a typed address to its servers, with the harness's DNS (dnsmasq: the
// domain's MX record names no known provider) and its HTTPS server holding the domain's own
// settings file: the wizard's domain check, MX lookup then settings discovery, until the servers
// are filled in and the wizard moves on (within 1 s). Alternated with the reference: the same MX
// lookup and settings-file fetch made directly, the network's own floor. Medians over the rounds.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/CurlHTTPClient.h"
#include "Settings/core/MXLookup.h"
#include "Settings/core/SetupWizard.h"
#include "SignIn/Autoconfig.h"
#include "Support/tests/RunToEnd.h"
#include "dns/Dnsmasq.h"
#include "https/TokenEndpointServer.h"

namespace {

using namespace corvane;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 21;
constexpr const char* kAddress = "bo@shop.test";
constexpr const char* kSettingsURL = "https://autoconfig.shop.test/mail/config-v1.1.xml";

const std::string kSettingsFile =
    "<?xml version=\"1.0\"?><clientConfig version=\"1.1\"><emailProvider id=\"shop.test\">"
    "<domain>shop.test</domain><displayName>Shop</displayName>"
    "<incomingServer type=\"imap\"><hostname>imap.shop.test</hostname><port>993</port>"
    "<socketType>SSL</socketType><authentication>password-cleartext</authentication>"
    "<username>%EMAILADDRESS%</username></incomingServer>"
    "<outgoingServer type=\"smtp\"><hostname>smtp.shop.test</hostname><port>465</port>"
    "<socketType>SSL</socketType><authentication>password-cleartext</authentication>"
    "<username>%EMAILADDRESS%</username></outgoingServer></emailProvider></clientConfig>";

// Serves the settings file on the harness's HTTPS server; its address there.
std::string publishSettings() {
    auto& server = corvane::testing::TokenEndpointServer::shared();
    CurlHTTPClient::Options options;
    options.caFile = server.caFile();
    CurlHTTPClient client(options);
    HTTPRequest request;
    request.url = server.url("/publish/shop-autoconfig.xml");
    request.body = kSettingsFile;
    auto answer = corvane::testing::run(client.send(request));
    if (!answer || answer->status != 200) return {};
    return server.url("/published/shop-autoconfig.xml");
}

struct Network {
    MXLookup lookup;
    std::string published;

    // The domain's own settings-file address is the harness's; no other host is reachable here.
    Autoconfig::Fetch fetch() const {
        return [this](std::string url) -> asio::awaitable<std::optional<std::string>> {
            if (url != kSettingsURL) co_return std::nullopt;
            auto fetching = lookup.fetchXML(published);
            co_return co_await std::move(fetching);
        };
    }
};

double wizardRound(const Network& network) {
    asio::io_context io;
    SetupWizard::Ports ports;
    ports.lookupMX = [&](std::string domain, std::function<void(std::vector<MXRecords::MXRecord>)> reply) {
        asio::co_spawn(
            io,
            [&network, domain = std::move(domain), reply = std::move(reply)]() -> asio::awaitable<void> {
                auto asking = network.lookup.mxRecords(domain, MXLookup::setupTimeout);
                auto records = co_await std::move(asking);
                reply(std::move(records));
            },
            asio::detached);
    };
    ports.discover = [&](std::string email, std::function<void(std::optional<AutoconfigResult>)> reply) {
        asio::co_spawn(
            io,
            [&network, email = std::move(email), reply = std::move(reply)]() -> asio::awaitable<void> {
                const auto ops = network.lookup.lookups();
                auto discovering = Autoconfig::discover(email, network.fetch(), ops.lookupMX, ops.lookupSRV);
                auto result = co_await std::move(discovering);
                reply(std::move(result));
            },
            asio::detached);
    };
    SetupWizard wizard(std::move(ports), std::nullopt, SetupWizard::youStep, kAddress, "Bo", 0);
    const auto start = Clock::now();
    wizard.advance();
    io.run();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (wizard.step != SetupWizard::credentialsStep || wizard.imapHost != "imap.shop.test") {
        std::fprintf(stderr, "the wizard did not reach its servers (step %d, host '%s')\n", wizard.step,
                     wizard.imapHost.c_str());
        std::exit(1);
    }
    return seconds;
}

double referenceRound(const Network& network) {
    asio::io_context io;
    const auto start = Clock::now();
    const auto records =
        corvane::testing::run(io, network.lookup.mxRecords("shop.test", MXLookup::setupTimeout));
    // Named: the coroutine reads its captures from the function object while it runs.
    const Autoconfig::Fetch fetch = network.fetch();
    const auto file = corvane::testing::run(io, fetch(kSettingsURL));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (records.empty() || !file) {
        std::fprintf(stderr, "the harness did not answer\n");
        std::exit(1);
    }
    return seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    // ready.test is the record the fixture asks for to know dnsmasq answers.
    corvane::testing::Dnsmasq dns(
        {"--mx-host=ready.test,ready.test,1", "--mx-host=shop.test,mx.shop.test,10"});
    MXLookup::Options options;
    options.dnsServers = {dns.server()};
    options.caFile = corvane::testing::TokenEndpointServer::shared().caFile();
    const Network network{MXLookup(options), publishSettings()};
    if (network.published.empty()) {
        std::fprintf(stderr, "could not publish the settings file\n");
        return 1;
    }
    std::vector<double> wizard;
    std::vector<double> reference;
    for (int round = 0; round < kRounds; ++round) {
        wizard.push_back(wizardRound(network));
        reference.push_back(referenceRound(network));
    }
    const double shown = median(wizard);
    std::printf("address typed to servers shown: median %.1f ms over %d rounds (limit 1000 ms)\n",
                shown * 1000, kRounds);
    std::printf("reference, the MX lookup and settings-file fetch alone: median %.1f ms\n",
                median(reference) * 1000);
    return shown <= 1.0 ? 0 : 1;
}
