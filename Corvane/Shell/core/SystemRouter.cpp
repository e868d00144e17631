/*
 * Turns URLs into typed requests and queues them until a performer exists. Parsing may run beside
 * the main loop and touches no member; the queue itself changes in enqueue() and flush(), and
 * requests reach the performer through a posted flush.
 */
#include "Shell/core/SystemRouter.h"

#include "Support/Text.h"
#include "Support/URLComponents.h"
#include "Surfaces/CorvaneLink.h"

namespace corvane {

namespace {

// The local path of a "file:" URL; empty for anything else.
std::string filePath(std::string_view url) {
    // Only a "file:" URL is read as one: the others may be megabytes long.
    if (text::asciiLowercased(url.substr(0, 5)) != "file:") return {};
    auto components = URLComponents::parse(url);
    if (!components || text::asciiLowercased(components->scheme().value_or("")) != "file") return {};
    if (auto host = components->host(); host && !host->empty() && *host != "localhost") return {};
    return text::percentDecoded(components->percentEncodedPath()).value_or("");
}

// The request an app link makes.
SystemRouter::Request linkRequest(const CorvaneLink& link) {
    return std::visit(
        [](const auto& place) -> SystemRouter::Request {
            using Place = std::decay_t<decltype(place)>;
            if constexpr (std::is_same_v<Place, CorvaneLink::Inbox>) {
                return SystemRouter::ShowInbox{};
            } else if constexpr (std::is_same_v<Place, CorvaneLink::Message>) {
                return SystemRouter::RevealMessage{place.accountID, place.mailbox, place.uid};
            } else {
                return SystemRouter::Compose{place, {}};
            }
        },
        link.place());
}

}  // namespace

SystemRouter::SystemRouter(Post post, Post read)
    : post_(std::move(post)), read_(std::move(read)), self_(std::make_shared<SystemRouter*>(this)) {}

SystemRouter::~SystemRouter() { *self_ = nullptr; }

std::vector<SystemRouter::Request> SystemRouter::requestsOf(const std::vector<std::string>& urls) {
    std::vector<Request> requests;
    std::vector<std::string> files;
    // For file a, a mailto link and file b, the result is the mailto's message first, then one
    // message with both a and b attached.
    for (const auto& url : urls) {
        if (auto link = CorvaneLink::fromString(url)) {
            requests.push_back(linkRequest(*link));
        } else if (auto path = filePath(url); !path.empty()) {
            files.push_back(std::move(path));
        } else if (auto mailto = MailtoRequest::fromString(url)) {
            requests.push_back(Compose{std::move(*mailto), {}});
        }
    }
    if (!files.empty()) requests.push_back(Compose{MailtoRequest{}, std::move(files)});
    return requests;
}

void SystemRouter::open(std::vector<std::string> urls) {
    openFrom([urls = std::move(urls)]() mutable { return std::move(urls); });
}

void SystemRouter::openFrom(std::function<std::vector<std::string>()> makeURLs) {
    if (!read_) {
        for (auto& request : requestsOf(makeURLs())) enqueue(std::move(request));
        return;
    }
    // The job carries copies of post and self, not the router, so it can still finish after the
    // router has ended.
    read_([makeURLs = std::move(makeURLs), post = post_, self = self_]() mutable {
        auto requests = requestsOf(makeURLs());
        // The router pointer is read inside the posted function, on the main loop, not where the
        // links are parsed.
        post([self, requests = std::move(requests)]() mutable {
            if (SystemRouter* router = *self)
                for (auto& request : requests) router->enqueue(std::move(request));
        });
    });
}

void SystemRouter::submit(const CorvaneLink& link) { enqueue(linkRequest(link)); }

void SystemRouter::compose(MailtoRequest fields, std::vector<std::string> files) {
    enqueue(Compose{std::move(fields), std::move(files)});
}

void SystemRouter::registerPerformer(Performer performer) {
    performer_ = std::move(performer);
    if (!pending_.empty()) scheduleFlush();
}

void SystemRouter::enqueue(Request request) {
    pending_.push_back(std::move(request));
    if (performer_) scheduleFlush();
}

void SystemRouter::scheduleFlush() {
    // One posted flush takes everything queued before it runs, so ten requests in one turn need
    // one post.
    if (flushScheduled_) return;
    flushScheduled_ = true;
    post_([this] { flush(); });
}

void SystemRouter::flush() {
    // Lowered before performing: a request queued by the performer must be able to schedule the
    // next flush, or it would stay waiting.
    flushScheduled_ = false;
    if (!performer_) return;
    // A performed request may route more links; those wait for the next turn.
    auto requests = std::move(pending_);
    // A moved-from vector has no guaranteed content, so it is emptied before new requests are
    // added.
    pending_.clear();
    for (auto& request : requests) performer_(std::move(request));
}

}  // namespace corvane
