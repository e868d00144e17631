/*
 * Runs the lookup against local test servers, one for DNS and one for HTTPS, so that the answers
 * are known in advance. The options name the server to ask or the certificate authority to accept
 * and are filled in before the lookup is built from them; each query is a coroutine that the test
 * runs to its end on its own io_context.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include "Settings/core/MXLookup.h"
#include "Support/tests/RunToEnd.h"
#include "dns/Dnsmasq.h"
#include "https/TokenEndpointServer.h"

namespace corvane {
namespace {

using corvane::testing::Dnsmasq;
using corvane::testing::TokenEndpointServer;

TEST(MXLookup, PreparesNamesAndAsksNothingForNamesWithoutAnInnerDot) {
    EXPECT_EQ(MXLookup::queryName(" \tShop.Test "), "shop.test");
    // A dot at either edge is refused even when there is another inside, as in ".shop.test" and
    // "shop.test.".
    for (const char* name : {"localhost", ".shop.test", "shop.test.", "", " \t "})
        EXPECT_FALSE(MXLookup::queryName(name)) << name;
}

TEST(MXLookup, FindsMXAndSRVRecordsOfTheTrimmedLowerCasedDomain) {
    Dnsmasq dns({"--mx-host=ready.test,ready.test,1", "--mx-host=shop.test,mx1.shop.test,10",
                 "--srv-host=_submissions._tcp.shop.test,smtp.shop.test,465,0,0"});
    MXLookup::Options options;
    options.dnsServers = {dns.server()};
    const MXLookup lookup(options);
    asio::io_context context;
    // The name goes in with blanks and capitals, so mxRecords() has to prepare it by itself.
    const auto mx = corvane::testing::run(context, lookup.mxRecords(" SHOP.test\t", MXLookup::setupTimeout));
    ASSERT_EQ(mx.size(), 1U);
    EXPECT_EQ(mx[0].second, "mx1.shop.test");
    const auto srv =
        corvane::testing::run(context, lookup.srvRecords("_submissions._tcp.shop.test", MXLookup::setupTimeout));
    ASSERT_EQ(srv.size(), 1U);
    EXPECT_EQ(srv[0].port, 465);
    // A name without records gives an empty list.
    EXPECT_TRUE(corvane::testing::run(context, lookup.mxRecords("nothing.test", MXLookup::setupTimeout)).empty());
}

TEST(MXLookup, FetchesSettingsFilesOnlyOverHTTPSAndWithinTheirBound) {
    auto& server = TokenEndpointServer::shared();
    MXLookup::Options options;
    options.caFile = server.caFile();
    const MXLookup lookup(options);
    const std::string bound = std::to_string(MXLookup::maxXMLBytes);
    const std::string over = std::to_string(MXLookup::maxXMLBytes + 1);
    struct Case {
        std::string url;
        // No value means that the fetch gave no body at all, which differs from 0, an empty body
        // that was fetched.
        std::optional<std::size_t> size;
    };
    // A body of exactly the bound passes, and one byte more gives nothing instead of a cut-off
    // body. A redirect is followed to https but not to http.
    const Case cases[] = {
        {server.url("/sized/" + bound), MXLookup::maxXMLBytes},
        {server.url("/sized/" + over), std::nullopt},
        {server.url("/sized/0"), 0},
        {server.url("/missing"), std::nullopt},
        {server.url("/redirect/https/sized/12"), 12},
        {server.url("/redirect/http/sized/12"), std::nullopt},
        {"http://localhost:" + std::to_string(server.port()) + "/sized/12", std::nullopt},
    };
    asio::io_context context;
    for (const auto& c : cases) {
        const auto body = corvane::testing::run(context, lookup.fetchXML(c.url));
        EXPECT_EQ(body ? std::optional<std::size_t>(body->size()) : std::nullopt, c.size) << c.url;
    }
}

}  // namespace
}  // namespace corvane
