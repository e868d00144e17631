#pragma once
// MX and SRV queries over c-ares, for account setup. A query runs on the awaiting coroutine's
// executor (c-ares' sockets watched by Asio, its time-outs on an Asio timer): no thread blocks
// while it is out. Every failure (no answer, an error code, a time-out, an unreadable message) is
// an empty answer, as autoconfiguration expects.
#include <asio/awaitable.hpp>

#include <chrono>
#include <string>
#include <vector>

#include "Platform/MXRecords.h"
#include "Platform/SRVRecord.h"

namespace corvane {

class DNSResolver {
public:
    struct Options {
        // The wait for one answer from one server, and how often each server is asked.
        std::chrono::milliseconds timeout{3000};
        int tries = 2;
        // The most a whole lookup may take, retries included.
        std::chrono::milliseconds deadline{15000};
        // Servers as "address" or "address:port" ("[v6]:port"), asked instead of the system's
        // (resolv.conf). Tests point this at a server on loopback.
        std::vector<std::string> servers;
    };

    DNSResolver();
    explicit DNSResolver(Options options);

    // The domain's MX records (preference, host), in answer order. The domain is asked exactly as
    // given (no search domains appended); non-ASCII names go out in their IDNA form.
    asio::awaitable<std::vector<MXRecords::MXRecord>> lookupMX(std::string domain) const;
    // The SRV records of a service name such as "_imaps._tcp.example.com", in answer order,
    // unusable ones (target ".", port 0) included.
    asio::awaitable<std::vector<SRVRecord>> lookupSRV(std::string name) const;

private:
    // The whole answer message, or empty on any failure.
    asio::awaitable<std::vector<unsigned char>> query(std::string name, int type) const;

    Options options_;
};

}  // namespace corvane
