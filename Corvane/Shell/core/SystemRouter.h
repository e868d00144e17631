#pragma once
// A window registers itself here (SystemRouterRegistration) once it can take the waiting requests.
// Where links from outside land: links and files handed to the app (at launch, by a second
// launch, from the desktop) become requests to open the inbox, reveal a message or compose. They
// may come before any window exists: requests wait in order until a window has registered the
// action that performs them, and are always performed from the main loop, never inside open().
// A link from another program may be megabytes long: with a reader, links are read beside the
// main loop, one open() after the other, and their requests join the queue in order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Support/Uuid.h"
#include "Surfaces/MailtoRequest.h"

namespace corvane {

class CorvaneLink;

class SystemRouter {
public:
    struct ShowInbox {
        friend bool operator==(const ShowInbox&, const ShowInbox&) = default;
    };
    struct RevealMessage {
        Uuid accountID;
        std::string mailbox;
        std::uint32_t uid = 0;
        friend bool operator==(const RevealMessage&, const RevealMessage&) = default;
    };
    struct Compose {
        MailtoRequest fields;
        std::vector<std::string> files;  // local paths to attach
        friend bool operator==(const Compose&, const Compose&) = default;
    };
    using Request = std::variant<ShowInbox, RevealMessage, Compose>;

    using Post = std::function<void(std::function<void()>)>;
    // Takes the request over: a link's body of megabytes moves on, never copied.
    using Performer = std::function<void(Request)>;

    // `post` runs a function later on the main loop, and may be called from any thread; `read`,
    // when given, runs a function beside the main loop, one after the other in the order given.
    explicit SystemRouter(Post post, Post read = nullptr);
    ~SystemRouter();
    SystemRouter(const SystemRouter&) = delete;
    SystemRouter& operator=(const SystemRouter&) = delete;

    // URLs in the order received: app links are submitted; `mailto:` links compose; file URLs
    // are gathered into one new message after the others; anything else is ignored.
    void open(std::vector<std::string> urls);
    // The same for URLs still in another form (a list from the bus): `makeURLs` makes them where
    // the links are read, so a long link is not converted on the main loop either.
    void openFrom(std::function<std::vector<std::string>()> makeURLs);
    void submit(const CorvaneLink& link);
    // A new message from a script: the request and files to attach, screened as links are.
    void compose(MailtoRequest fields, std::vector<std::string> files);

    // A window hands over what performs requests; waiting ones go to it on the next turn.
    void registerPerformer(Performer performer);

    std::size_t pendingCount() const { return pending_.size(); }

private:
    // What the URLs ask for, in order; touches nothing of the router.
    static std::vector<Request> requestsOf(const std::vector<std::string>& urls);
    void enqueue(Request request);
    void scheduleFlush();
    void flush();

    Post post_;
    Post read_;
    // Cleared when the router ends, so that a reading finished after it adds nothing.
    std::shared_ptr<SystemRouter*> self_;
    Performer performer_;
    std::vector<Request> pending_;
    bool flushScheduled_ = false;
};

}  // namespace corvane
