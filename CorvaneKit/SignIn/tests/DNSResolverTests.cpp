// The MX and SRV lookups against a real resolver: dnsmasq, started on a free loopback port with
// the records each test needs and stopped at the end.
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

#include "SignIn/Autoconfig.h"
#include "SignIn/DNSResolver.h"
#include "SignIn/tests/SignInTestSupport.h"

// Handed to posix_spawnp so that dnsmasq inherits this process's environment. POSIX leaves it to
// the program to declare this variable.
extern char** environ;

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// A loopback port nobody uses right now, for UDP and TCP alike.
int freeLoopbackPort() {
    // The kernel picks the port for UDP, and the same number may already be taken for TCP, so a
    // clash just means another round.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
        // The port stays zero, which asks the kernel for a free one; getsockname then writes the
        // number it chose back into the address.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(udp, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(udp);
            continue;
        }
        // The UDP socket is still open here, so the number stays reserved while TCP is tried on
        // it.
        const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
        const bool tcpFree = ::bind(tcp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(tcp);
        ::close(udp);
        // Both sockets are closed by now, so the port is free but no longer held. Dnsmasq copes
        // with losing it by starting again on another one.
        if (tcpFree) return ntohs(address.sin_port);
    }
    throw std::runtime_error("no free loopback port");
}

std::string dnsmasqProgram() {
    // System directories come first because sbin is often not on an ordinary user's PATH. The bare
    // name leaves the search to posix_spawnp.
    for (const char* path : {"/usr/sbin/dnsmasq", "/usr/bin/dnsmasq"})
        if (std::filesystem::exists(path)) return path;
    return "dnsmasq";
}

// dnsmasq answering only from its command line: no upstream servers, no hosts file, no
// configuration file.
class Dnsmasq {
public:
    // Each attempt takes a new port. start() sets pid_ only after a real answer, so once the
    // constructor returns the server can be queried straight away.
    explicit Dnsmasq(const std::vector<std::string>& records) {
        for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) start(records);
        if (pid_ <= 0) throw std::runtime_error("dnsmasq did not start (Debian package dnsmasq-base)");
    }
    ~Dnsmasq() {
        // The check matters beyond tidiness: kill() with -1 would signal every process this user
        // may signal. Waiting afterwards reaps the child, so no zombie is left.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    // Two copies would both stop and wait for the same process.
    Dnsmasq(const Dnsmasq&) = delete;
    Dnsmasq& operator=(const Dnsmasq&) = delete;

    std::string server() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    // Reports failure only by leaving pid_ unset; on each such return after the spawn the child
    // has already been reaped. The records must include an MX entry for ready.test, since the
    // probe below waits for that answer.
    void start(const std::vector<std::string>& records) {
        port_ = freeLoopbackPort();
        std::vector<std::string> arguments{dnsmasqProgram(),
                                           "--keep-in-foreground",
                                           "--conf-file=/dev/null",
                                           "--no-resolv",
                                           "--no-hosts",
                                           "--port=" + std::to_string(port_),
                                           "--listen-address=127.0.0.1",
                                           "--bind-interfaces",
                                           "--pid-file=",
                                           "--log-facility=/dev/null"};
        arguments.insert(arguments.end(), records.begin(), records.end());
        // These pointers refer into the strings of the arguments vector, so it must not change
        // from here until the spawn. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        // posix_spawnp returns an error number, not -1, so anything but zero is a failure.
        if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;

        // Ready once it answers; gone when it could not bind the port (someone took it meanwhile).
        DNSResolver::Options options;
        options.servers = {server()};
        options.timeout = 200ms;
        options.tries = 1;
        const DNSResolver probe(options);
        // At 50 ms of sleep per round this waits at least five seconds before giving up, longer
        // when probes time out.
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            // With WNOHANG this gives 0 while the child runs and its pid once it has exited. That
            // call also reaps it, so there is nothing left to kill.
            if (::waitpid(pid, &status, WNOHANG) == pid) return;
            asio::io_context context;
            if (!signin_testing::runToEnd(context, probe.lookupMX("ready.test")).empty()) {
                pid_ = pid;
                return;
            }
            // A refused query returns at once: give the process a moment to open its port.
            std::this_thread::sleep_for(50ms);
        }
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }

    // Positive only while a server that has answered belongs to this object.
    pid_t pid_ = -1;
    int port_ = 0;
};

DNSResolver::Options pointedAt(const Dnsmasq& dns) {
    DNSResolver::Options options;
    options.servers = {dns.server()};
    options.timeout = 1000ms;
    return options;
}

class DNSResolverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // MX entries are name, target, preference; SRV entries are name, target, port, priority,
        // weight. "imap-zero" thus has port 0, priority 0 and weight 50, which makes it the best
        // by priority yet unusable. MX1.Shop.Test is in mixed case to show that targets come back
        // in lower case.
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

    // One server process serves the whole suite. The tests only query it, so sharing it does not
    // tie them to an order.
    static Dnsmasq* dns_;
};

Dnsmasq* DNSResolverTest::dns_ = nullptr;

}  // namespace

TEST_F(DNSResolverTest, ReadsMXRecords) {
    const DNSResolver resolver(pointedAt(*dns_));
    asio::io_context context;
    auto records = signin_testing::runToEnd(context, resolver.lookupMX("shop.test"));
    // DNS does not fix the order of records in an answer, so they are sorted before comparing.
    std::sort(records.begin(), records.end());
    EXPECT_EQ(records,
              (std::vector<MXRecords::MXRecord>{{10, "mx1.shop.test"}, {20, "mx.mailhost.example"}}));

    // A name the server refuses, and one it has no MX for: empty answers, not failures.
    EXPECT_TRUE(signin_testing::runToEnd(context, resolver.lookupMX("unknown.example")).empty());
    EXPECT_TRUE(signin_testing::runToEnd(context, resolver.lookupMX("imap.shop.test")).empty());
}

TEST_F(DNSResolverTest, ReadsSRVRecordsIncludingUnusableOnes) {
    const DNSResolver resolver(pointedAt(*dns_));
    asio::io_context context;
    const auto none = signin_testing::runToEnd(context, resolver.lookupSRV("_imaps._tcp.shop.test"));
    // A service declared as not offered still yields one record, with the target "." read as
    // empty, so callers can tell it from a name without any records.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_FALSE(none[0].isAvailable());
    EXPECT_EQ(none[0].target, "");

    auto imap = signin_testing::runToEnd(context, resolver.lookupSRV("_imap._tcp.shop.test"));
    std::sort(imap.begin(), imap.end(),
              [](const SRVRecord& a, const SRVRecord& b) { return a.target < b.target; });
    // The fields are priority, weight, port and target. The port-0 record is returned untouched,
    // as leaving it out is up to the caller. The sort puts "imap-" before "imap." because a hyphen
    // precedes a dot in ASCII.
    EXPECT_EQ(imap, (std::vector<SRVRecord>{{20, 0, 143, "imap-backup.shop.test"},
                                            {0, 50, 0, "imap-zero.shop.test"},
                                            {10, 0, 143, "imap.shop.test"}}));
}

TEST_F(DNSResolverTest, DiscoveryUsesTheRealLookups) {
    const auto resolver = std::make_shared<const DNSResolver>(pointedAt(*dns_));
    std::vector<std::string> fetched;
    // Stands in for the document download: it notes each address and finds nothing, which pushes
    // discovery on to DNS. The list is captured by reference and so has to outlive the run.
    const auto noDocuments = [&](std::string url) -> asio::awaitable<std::optional<std::string>> {
        fetched.push_back(url);
        co_return std::nullopt;
    };
    const auto mx = [resolver](std::string domain) { return resolver->lookupMX(std::move(domain)); };
    const auto srv = [resolver](std::string name) { return resolver->lookupSRV(std::move(name)); };
    asio::io_context context;
    const auto result =
        signin_testing::runToEnd(context, Autoconfig::discover("jane@shop.test", noDocuments, mx, srv));

    // The preferred exchanger is in the address's own domain, so the database is not asked again;
    // of the SRV records "_imaps" offers nothing, so "_imap" gives the server (its port-0 record
    // skipped) and "_submission" the SMTP one.
    ASSERT_EQ(fetched.size(), 3u);
    ASSERT_TRUE(result);
    // Once port 0 is skipped, priority 10 beats the backup's 20, which leaves imap.shop.test. The
    // user name and display name are empty because no document supplied them.
    EXPECT_EQ(*result, (AutoconfigResult{{"imap.shop.test", 143, ConnectionSecurity::startTLS},
                                         {"smtp.shop.test", 587, ConnectionSecurity::startTLS},
                                         std::nullopt,
                                         std::nullopt,
                                         AutoconfigResult::Source::srv}));
}

TEST(DNSResolver, ServersThatDoNotAnswerGiveEmptyAnswersInTime) {
    // A UDP socket that never replies.
    const int silent = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The socket has to be bound and kept open: queries to a closed port could be refused at once,
    // and then no time-out would be tested.
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string server = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    // Its own time-outs end the lookup...
    DNSResolver::Options options;
    options.servers = {server};
    // Two tries of 100 ms should end well inside the five-second limit, which is wide so that a
    // slow machine does not fail the test.
    options.timeout = 100ms;
    options.tries = 2;
    const auto started = std::chrono::steady_clock::now();
    asio::io_context context;
    EXPECT_TRUE(
        signin_testing::runToEnd(context, DNSResolver(options).lookupSRV("_imaps._tcp.shop.test")).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);

    // ...so does the overall deadline...
    options.timeout = 10s;
    // A single try may now take ten seconds, so only the 150 ms deadline can end the lookup within
    // the limit.
    options.deadline = 150ms;
    const auto again = std::chrono::steady_clock::now();
    EXPECT_TRUE(signin_testing::runToEnd(context, DNSResolver(options).lookupMX("shop.test")).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - again, 5s);

    // ...and cancelling the awaiting coroutine.
    options.deadline = 60s;
    // With a 10 s time-out and a 60 s deadline, only the cancellation can finish in time. The
    // resolver is a named object because the lookup runs later, in context.run(), when a temporary
    // would be gone.
    const DNSResolver patient(options);
    asio::cancellation_signal cancel;
    std::optional<std::vector<MXRecords::MXRecord>> answer;
    bool cancelled = false;
    asio::co_spawn(context, patient.lookupMX("shop.test"),
                   asio::bind_cancellation_slot(cancel.slot(), [&](std::exception_ptr error, auto records) {
                       cancelled = error != nullptr;
                       if (!error) answer = std::move(records);
                   }));
    asio::steady_timer timer(context, 100ms);
    timer.async_wait([&](std::error_code) { cancel.emit(asio::cancellation_type::terminal); });
    const auto third = std::chrono::steady_clock::now();
    // The earlier lookups ran this context to its end and left it stopped; without a restart,
    // run() would return at once.
    context.restart();
    context.run();
    EXPECT_LT(std::chrono::steady_clock::now() - third, 5s);
    // Cancelling may surface as an error or as an empty answer, and both are accepted. If the
    // handler never ran, neither holds and the test fails.
    EXPECT_TRUE(cancelled || (answer && answer->empty()));
    ::close(silent);
}
