// Autoconfiguration discovery against a real resolver: dnsmasq with an MX and SRV records.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dns/Dnsmasq.h"
#include "Platform/DNSResolver.h"
#include "SignIn/Autoconfig.h"
#include "Support/tests/RunToEnd.h"

using namespace corvane;

TEST(AutoconfigDNS, DiscoveryUsesTheRealLookups) {
    const corvane::testing::Dnsmasq dns({
        "--mx-host=shop.test,MX1.Shop.Test,10",
        "--srv-host=_imaps._tcp.shop.test",
        "--srv-host=_imap._tcp.shop.test,imap-zero.shop.test,0,0,50",
        "--srv-host=_imap._tcp.shop.test,imap.shop.test,143,10,0",
        "--srv-host=_submission._tcp.shop.test,smtp.shop.test,587,0,5",
        "--mx-host=ready.test,ready.test,1",
    });
    const auto resolver = std::make_shared<const DNSResolver>(corvane::testing::pointedAt(dns));
    std::vector<std::string> fetched;
    const auto noDocuments = [&](std::string url) -> asio::awaitable<std::optional<std::string>> {
        fetched.push_back(url);
        co_return std::nullopt;
    };
    const auto mx = [resolver](std::string domain) { return resolver->lookupMX(std::move(domain)); };
    const auto srv = [resolver](std::string name) { return resolver->lookupSRV(std::move(name)); };
    asio::io_context context;
    const auto result =
        corvane::testing::run(context, Autoconfig::discover("jane@shop.test", noDocuments, mx, srv));

    // The preferred exchanger is in the address's own domain, so the database is not asked again;
    // of the SRV records "_imaps" offers nothing, so "_imap" gives the server (its port-0 record
    // skipped) and "_submission" the SMTP one.
    ASSERT_EQ(fetched.size(), 3u);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (AutoconfigResult{{"imap.shop.test", 143, ConnectionSecurity::startTLS},
                                         {"smtp.shop.test", 587, ConnectionSecurity::startTLS},
                                         std::nullopt,
                                         std::nullopt,
                                         AutoconfigResult::Source::srv}));
}

