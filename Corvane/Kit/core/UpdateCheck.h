#pragma once
// One run of the updater against its feed: fetch the feed, pick the highest version above the
// running one, and on request fetch that archive, check its Ed25519 signature over the exact
// bytes, and only then save it to the person's downloads folder. Nothing is unpacked or
// installed: a packaged install updates through its package manager, anything else from the
// saved archive (the README says how).
#include <asio/awaitable.hpp>

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "Kit/core/Appcast.h"
#include "Platform/CurlHTTPClient.h"

namespace corvane {

class HTTPClient;

class UpdateCheck {
public:
    struct Options {
        std::string feedURL;
        std::string publicKey;  // the 32 key bytes
        std::string currentVersion;
        std::filesystem::path downloads;
    };

    // The feed is a few kilobytes and comes quickly; an archive may take a while.
    static constexpr std::size_t maxFeedBytes = 1024 * 1024;
    static constexpr std::chrono::seconds feedTimeout{30};
    static constexpr std::size_t maxArchiveBytes = 512 * 1024 * 1024;
    static constexpr std::chrono::seconds archiveTimeout{15 * 60};
    // The HTTPS clients for the two, with those bounds (`caFile` only for tests).
    static CurlHTTPClient::Options feedClientOptions(std::string caFile = {});
    static CurlHTTPClient::Options archiveClientOptions(std::string caFile = {});

    UpdateCheck(HTTPClient& feeds, HTTPClient& archives, Options options);

    // The newest item above the running version, or nothing when this build is current. Fails
    // with a sentence for the person.
    asio::awaitable<std::expected<std::optional<Appcast::Item>, std::string>> find();

    // The archive, signature-checked, saved under a free name in the downloads folder.
    asio::awaitable<std::expected<std::filesystem::path, std::string>> download(Appcast::Item item);

    // The file name an archive is saved under: the URL's last path segment, letters, digits,
    // ".", "-" and "_" only, not starting with "."; a made-up name when nothing is left.
    static std::string archiveFileName(const Appcast::Item& item);

private:
    HTTPClient& feeds_;
    HTTPClient& archives_;
    Options options_;
};

}  // namespace corvane
