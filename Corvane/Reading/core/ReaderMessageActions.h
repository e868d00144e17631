#pragma once
// The actions a message's header offers, as closures its owner builds: a missing closure means the
// action is not offered. The message reader and the conversation's native rows build them with
// the same rules; the header only calls them.
#include <functional>
#include <optional>

#include "MailStore/core/OpenMessage.h"
#include "Triage/MessageRoute.h"

namespace corvane {

class MailStore;
class ReaderRenderer;

struct ReaderMessageActions {
    // How the actions open windows: a compose window with a reply (to all) or a forward of the
    // message, and the message window of a route.
    struct Windows {
        std::function<void(const OpenMessage&, bool all)> reply;
        std::function<void(const OpenMessage&)> forward;
        std::function<void(const MessageRoute&)> message;
    };

    std::function<void()> star;
    std::function<void()> reply;
    std::function<void()> replyAll;
    std::function<void()> forward;
    std::function<void()> openInWindow;
    std::function<void()> toggleQuotes;
    bool quotesShown = false;

    // `route` is the message window's (none in the main window): a window has its own star in its
    // toolbar and is the message's window already. Reply, Reply All and Forward need the body; the
    // quote toggle needs a render with quoted text. The star's new state is taken from the flag
    // as it is now.
    static ReaderMessageActions make(const OpenMessage& open, const std::optional<MessageRoute>& route,
                                     MailStore& store, ReaderRenderer& renderer, Windows windows);
};

}  // namespace corvane
