/*
 * Fetches the update feed, picks a newer version and downloads its archive, using two HTTP clients
 * so that each transfer can have its own limits. The caller hands the item from find to download,
 * which checks address, status, length and signature before anything is written to disk. Both
 * coroutines report failures as sentences for the user. The clients are held by reference and must
 * outlive this object and any run still in progress.
 */
#include "Kit/core/UpdateCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "Kit/core/ArchiveSignature.h"
#include "Platform/HTTPClient.h"
#include "Support/FreeFileName.h"
#include "Support/URLComponents.h"
#include "Support/WriteAll.h"

namespace corvane {

namespace {

std::string transportFailure(const std::error_code& error) {
    if (error == std::errc::timed_out) return "The update server took too long to answer.";
    // CURLE_FILESIZE_EXCEEDED: the answer went over the client's cap.
    if (error.category() == CurlHTTPClient::curlCategory() && error.value() == 63)
        return "The update server sent more than an update may hold.";
    // Any other failure keeps the error's own description inside the sentence.
    return "The update server could not be reached (" + error.message() + ").";
}

HTTPRequest get(std::string url) {
    HTTPRequest request;
    request.method = "GET";
    request.url = std::move(url);
    return request;
}

// Plain ASCII ranges do not depend on the locale. A percent sign is not accepted, so "a%20b" is
// reduced to "a20b".
bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

// Writes `bytes` to a new file in `folder` and moves it to the first free name of `name`'s family.
std::expected<std::filesystem::path, std::error_code> save(const std::filesystem::path& folder, const std::string& name,
                                                           std::string_view bytes) {
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, error);
    if (error) return std::unexpected(error);
    // Created in the target folder so that the final move stays on one file system. mkostemp
    // replaces the X's in place, so the string then holds the real name.
    std::string temporary = (folder / ".corvane-update-XXXXXX").string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(std::error_code(errno, std::generic_category()));
    const int written = writeAll(fd, bytes);
    // close can report a write error that surfaced late, so its result counts as much as that of
    // writeAll.
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (written != 0 || closed != 0) {
        ::unlink(temporary.c_str());
        // The write error comes first, as it is the earlier cause.
        return std::unexpected(std::error_code(written ? written : closed, std::generic_category()));
    }
    ::chmod(temporary.c_str(), 0644);
    // "Corvane-1.2.tar.xz" numbers as "Corvane-1.2-2.tar.xz".
    auto dot = name.find(".tar.");
    // Without ".tar." the last dot starts the extension: "a.b.zip" numbers as "a.b-2.zip".
    if (dot == std::string::npos) dot = name.rfind('.');
    // A leading dot belongs to the name and starts no extension.
    if (dot == 0) dot = std::string::npos;
    // With no dot found, substr takes the whole name and the number goes at its end.
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    auto moved = FreeFileName::moveAside(temporary, [&](int k) {
        return folder / (k == 1 ? name : stem + "-" + std::to_string(k) + extension);
    });
    // A failed move must not leave the temporary file behind in the downloads folder.
    if (!moved) ::unlink(temporary.c_str());
    return moved;
}

}  // namespace

CurlHTTPClient::Options UpdateCheck::feedClientOptions(std::string caFile) {
    CurlHTTPClient::Options options;
    options.timeout = feedTimeout;
    options.maxResponseBytes = maxFeedBytes;
    options.caFile = std::move(caFile);
    return options;
}

CurlHTTPClient::Options UpdateCheck::archiveClientOptions(std::string caFile) {
    CurlHTTPClient::Options options;
    options.timeout = archiveTimeout;
    options.maxResponseBytes = maxArchiveBytes;
    // The total limit is 15 minutes, so a separate idle limit lets a stalled transfer end much
    // sooner.
    options.idleTimeout = std::chrono::seconds(60);
    options.caFile = std::move(caFile);
    return options;
}

UpdateCheck::UpdateCheck(HTTPClient& feeds, HTTPClient& archives, Options options)
    : feeds_(feeds), archives_(archives), options_(std::move(options)) {}

asio::awaitable<std::expected<std::optional<Appcast::Item>, std::string>> UpdateCheck::find() {
    auto answer = co_await feeds_.send(get(options_.feedURL));
    if (!answer) co_return std::unexpected(transportFailure(answer.error()));
    if (answer->status != 200)
        co_return std::unexpected("The update feed answered with status " + std::to_string(answer->status) + ".");
    const auto appcast = Appcast::parse(answer->body);
    if (!appcast) co_return std::unexpected(std::string("The update feed could not be read."));
    const Appcast::Item* newest = appcast->newestAbove(options_.currentVersion);
    // Being up to date is a success with an empty optional, so callers must test for it apart from
    // an error.
    if (!newest) co_return std::optional<Appcast::Item>();
    // Copies the item out, since `newest` is a pointer obtained from the local appcast, which ends
    // with this coroutine.
    co_return std::optional<Appcast::Item>(*newest);
}

// The item is taken by value so that the coroutine owns it while suspended; a reference could
// dangle by the time the answer arrives.
asio::awaitable<std::expected<std::filesystem::path, std::string>> UpdateCheck::download(Appcast::Item item) {
    // The address comes from the feed, so it is checked before any request goes out.
    const auto url = URLComponents::parse(item.url);
    if (!url || !url->scheme() || *url->scheme() != "https")
        co_return std::unexpected(std::string("The update's download address is not https."));
    auto answer = co_await archives_.send(get(item.url));
    if (!answer) co_return std::unexpected(transportFailure(answer.error()));
    if (answer->status != 200)
        co_return std::unexpected("The update download answered with status " + std::to_string(answer->status) + ".");
    // The length is optional in the feed. Comparing it first gives a cut-off download a clearer
    // message than a failed signature would.
    if (item.length && *item.length != answer->body.size())
        co_return std::unexpected(std::string("The downloaded update is not the size the feed announced."));
    // Checks the same bytes in memory that are saved next, so this has to stay ahead of save.
    if (!ArchiveSignature::verify(options_.publicKey, item.edSignature, answer->body))
        co_return std::unexpected(std::string("The downloaded update is not signed by Tandrel; it was discarded."));
    // The returned path can differ from archiveFileName, because save adds a number when the name
    // is taken.
    auto saved = save(options_.downloads, archiveFileName(item), answer->body);
    if (!saved) co_return std::unexpected("The update could not be saved (" + saved.error().message() + ").");
    co_return *saved;
}

std::string UpdateCheck::archiveFileName(const Appcast::Item& item) {
    std::string_view path;
    const auto url = URLComponents::parse(item.url);
    if (url) path = url->percentEncodedPath();
    const auto slash = path.rfind('/');
    // Keeps what follows the last slash: "/files/v2/Corvane-1.2.tar.xz" leaves
    // "Corvane-1.2.tar.xz". A path without a slash is used whole.
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    std::string name;
    for (const char c : path)
        if (isNameCharacter(c)) name += c;
    while (!name.empty() && name.front() == '.') name.erase(name.begin());
    // Reached when the address does not parse, its path ends in a slash or no usable character
    // remains. Display version "1.2 beta" then gives "Corvane-1.2beta.update".
    if (name.empty()) {
        name = "Corvane-";
        for (const char c : item.displayVersion)
            if (isNameCharacter(c)) name += c;
        name += ".update";
    }
    return name;
}

}  // namespace corvane
