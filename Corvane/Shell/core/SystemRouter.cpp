#include "Shell/core/SystemRouter.h"

#include "Support/Text.h"
#include "Support/URLComponents.h"
#include "Surfaces/CorvaneLink.h"

namespace corvane {

namespace {

// The local path of a "file:" URL; empty for anything else.
std::string filePath(std::string_view url) {
    auto components = URLComponents::parse(url);
    if (!components || text::asciiLowercased(components->scheme().value_or("")) != "file") return {};
    if (auto host = components->host(); host && !host->empty() && *host != "localhost") return {};
    return text::percentDecoded(components->percentEncodedPath()).value_or("");
}

}  // namespace

void SystemRouter::open(const std::vector<std::string>& urls) {
    std::vector<std::string> files;
    for (const auto& url : urls) {
        if (auto link = CorvaneLink::fromString(url)) {
            submit(*link);
        } else if (auto path = filePath(url); !path.empty()) {
            files.push_back(std::move(path));
        } else if (auto mailto = MailtoRequest::fromString(url)) {
            enqueue(Compose{std::move(*mailto), {}});
        }
    }
    if (!files.empty()) enqueue(Compose{MailtoRequest{}, std::move(files)});
}

void SystemRouter::submit(const CorvaneLink& link) {
    std::visit(
        [this](const auto& place) {
            using Place = std::decay_t<decltype(place)>;
            if constexpr (std::is_same_v<Place, CorvaneLink::Inbox>) {
                enqueue(ShowInbox{});
            } else if constexpr (std::is_same_v<Place, CorvaneLink::Message>) {
                enqueue(RevealMessage{place.accountID, place.mailbox, place.uid});
            } else {
                enqueue(Compose{place, {}});
            }
        },
        link.place());
}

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
    if (flushScheduled_) return;
    flushScheduled_ = true;
    post_([this] { flush(); });
}

void SystemRouter::flush() {
    flushScheduled_ = false;
    if (!performer_) return;
    // A performed request may route more links; those wait for the next turn.
    auto requests = std::move(pending_);
    pending_.clear();
    for (const auto& request : requests) performer_(request);
}

}  // namespace corvane
