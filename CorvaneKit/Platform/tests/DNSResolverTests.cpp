// The MX and SRV lookups against a real resolver: dnsmasq with the records each test needs.
#include <gtest/gtest.h>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "dns/Dnsmasq.h"
#include "Platform/DNSResolver.h"
#include "Support/tests/RunToEnd.h"

extern char** environ;

using namespace corvane;
using namespace std::chrono_literals;
using corvane::testing::Dnsmasq;
using corvane::testing::pointedAt;

namespace {

// Its tests share one dnsmasq, started before the first and deleted after the last. They only
// query it, so no test can change another's answers.
class DNSResolverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The options give an SRV record as target, port, priority, weight, while SRVRecord lists
        // priority, weight, port, target: "imap.shop.test,143,10,0" must come back as {10, 0, 143,
        // "imap.shop.test"}.
        dns_ = new Dnsmasq({
            "--mx-host=ready.test,ready.test,1",
            "--mx-host=shop.test,mx.mailhost.example,20",
            "--mx-host=shop.test,MX1.Shop.Test,10",
            // No target: the service is not offered (target ".").
            "--srv-host=_imaps._tcp.shop.test",
            "--srv-host=_imap._tcp.shop.test,imap-zero.shop.test,0,0,50",
            "--srv-host=_imap._tcp.shop.test,imap.shop.test,143,10,0",
            "--srv-host=_imap._tcp.shop.test,imap-backup.shop.test,143,20,0",
            "--srv-host=_submission._tcp.shop.test,smtp.shop.test,587,0,5",
        });
    }
    static void TearDownTestSuite() {
        delete dns_;
        dns_ = nullptr;
    }

    static Dnsmasq* dns_;
};

Dnsmasq* DNSResolverTest::dns_ = nullptr;

}  // namespace

TEST_F(DNSResolverTest, ReadsMXRecords) {
    const DNSResolver resolver(pointedAt(*dns_));
    asio::io_context context;
    auto records = corvane::testing::run(context, resolver.lookupMX("shop.test"));
    // A DNS server may give records in any order. Sorting puts preference 10 before 20; the host
    // configured as MX1.Shop.Test is expected in lower case.
    std::sort(records.begin(), records.end());
    EXPECT_EQ(records,
              (std::vector<MXRecords::MXRecord>{{10, "mx1.shop.test"}, {20, "mx.mailhost.example"}}));

    // A name the server refuses, and one it has no MX for: empty answers, not failures.
    EXPECT_TRUE(corvane::testing::run(context, resolver.lookupMX("unknown.example")).empty());
    EXPECT_TRUE(corvane::testing::run(context, resolver.lookupMX("imap.shop.test")).empty());
}

TEST_F(DNSResolverTest, ReadsSRVRecordsIncludingUnusableOnes) {
    const DNSResolver resolver(pointedAt(*dns_));
    asio::io_context context;
    // A target of "." comes back as one record with an empty target, not as an empty list, so a
    // caller can tell "not offered" from "nothing published".
    const auto none = corvane::testing::run(context, resolver.lookupSRV("_imaps._tcp.shop.test"));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_FALSE(none[0].isAvailable());
    EXPECT_EQ(none[0].target, "");

    auto imap = corvane::testing::run(context, resolver.lookupSRV("_imap._tcp.shop.test"));
    // Sorting by target gives a fixed order: "-" comes before ".", so imap-backup and imap-zero
    // precede imap.shop.test. The record with port 0 must still be there, as the lookup filters
    // nothing out.
    std::sort(imap.begin(), imap.end(),
              [](const SRVRecord& a, const SRVRecord& b) { return a.target < b.target; });
    EXPECT_EQ(imap, (std::vector<SRVRecord>{{20, 0, 143, "imap-backup.shop.test"},
                                            {0, 50, 0, "imap-zero.shop.test"},
                                            {10, 0, 143, "imap.shop.test"}}));
}

TEST(DNSResolver, ServersThatDoNotAnswerGiveEmptyAnswersInTime) {
    // A UDP socket that never replies.
    const int silent = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed port lets the kernel pick a free one, which getsockname() reads back. The socket
    // has to stay bound: a closed port could be reported as unreachable and end the lookup without
    // any time-out.
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string server = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    // Its own time-outs end the lookup...
    DNSResolver::Options options;
    options.servers = {server};
    options.timeout = 100ms;
    options.tries = 2;
    const auto started = std::chrono::steady_clock::now();
    asio::io_context context;
    EXPECT_TRUE(
        corvane::testing::run(context, DNSResolver(options).lookupSRV("_imaps._tcp.shop.test")).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);

    // ...so does the overall deadline...
    options.timeout = 10s;
    // A single try may now last 10 s, so only this deadline can end the lookup within the 5 s
    // bound.
    options.deadline = 150ms;
    const auto again = std::chrono::steady_clock::now();
    EXPECT_TRUE(corvane::testing::run(context, DNSResolver(options).lookupMX("shop.test")).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - again, 5s);

    // ...and cancelling the awaiting coroutine.
    options.deadline = 60s;
    // Time-out and deadline both exceed the 5 s bound now, which leaves the cancellation to end
    // the lookup. The resolver is a named object because the lookup runs later, in context.run(),
    // when a temporary would be gone.
    const DNSResolver patient(options);
    asio::cancellation_signal cancel;
    std::optional<std::vector<MXRecords::MXRecord>> answer;
    bool cancelled = false;
    // The slot bound to the completion handler is what carries cancel.emit() into the spawned
    // coroutine.
    asio::co_spawn(context, patient.lookupMX("shop.test"),
                   asio::bind_cancellation_slot(cancel.slot(), [&](std::exception_ptr error, auto records) {
                       cancelled = error != nullptr;
                       if (!error) answer = std::move(records);
                   }));
    asio::steady_timer timer(context, 100ms);
    timer.async_wait([&](std::error_code) { cancel.emit(asio::cancellation_type::terminal); });
    const auto third = std::chrono::steady_clock::now();
    // A context that has run out of work stays stopped, and run() would then return at once with
    // the lookup still pending.
    context.restart();
    context.run();
    EXPECT_LT(std::chrono::steady_clock::now() - third, 5s);
    // Cancelling may end in an exception or in an empty answer. Records, or a handler that never
    // ran, fail here.
    EXPECT_TRUE(cancelled || (answer && answer->empty()));
    ::close(silent);
}
