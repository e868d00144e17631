#include "Reading/core/ReaderMessageActions.h"

#include <memory>

#include "MailStore/core/MailStore.h"
#include "Reading/core/ReaderRenderer.h"
#include "Reading/core/ReaderThreadState.h"

namespace corvane {

ReaderMessageActions ReaderMessageActions::make(const OpenMessage& open,
                                                const std::optional<MessageRoute>& route, MailStore& store,
                                                ReaderRenderer& renderer, Windows windows) {
    ReaderMessageActions actions;
    // The closures outlive neither the store nor the renderer in practice, but a click can land
    // after the store is gone at quit: they hold it weakly.
    std::weak_ptr<MailStore> weak = store.weak_from_this();
    const bool flagged = open.summary.isFlagged();
    const auto id = open.id();
    if (!route) {
        actions.star = [weak, flagged, id] {
            if (auto mail = weak.lock()) mail->setFlag("\\Flagged", !flagged, {id});
        };
        if (auto own = ReaderThreadState::route(open.summary, store); own && windows.message)
            actions.openInWindow = [open = windows.message, own = *own] { open(own); };
    }
    // One copy of the message for every closure: its headers may be long (the views ask for the
    // actions at every redraw).
    const auto shared = std::make_shared<const OpenMessage>(open);
    if (open.parsed) {
        if (windows.reply) {
            actions.reply = [reply = windows.reply, shared] { reply(*shared, false); };
            actions.replyAll = [reply = windows.reply, shared] { reply(*shared, true); };
        }
        if (windows.forward) actions.forward = [forward = windows.forward, shared] { forward(*shared); };
    }
    if (const auto* entry = renderer.entry(open); entry && entry->render.hasQuotedText) {
        actions.toggleQuotes = [&renderer, shared] { renderer.toggleQuotes({*shared}); };
        actions.quotesShown = renderer.quotesShown(open);
    }
    return actions;
}

}  // namespace corvane
