#pragma once
// The cards between a message's header and its body: the invitation card, then the one-time code
// card, or the sign-in link card when the message has no code. They belong to the focused message of the reader and stand
// only once its render is there; in a conversation, only once no message of it is loading, so the
// cards never flash up for one message while the others arrive.
#include <optional>
#include <string>
#include <string_view>

#include "Calendar/CalendarInvite.h"
#include "Codes/SignInLink.h"
#include "Reading/core/ReaderRenderer.h"

namespace corvane {

struct ReaderCards {
    std::optional<CalendarInvite> invite;
    std::optional<std::string> code;
    std::optional<SignInLink> signInLink;

    // `entry` is the focused message's render (none yet: no cards); `loading` is whether any
    // message of the reader is still loading.
    static ReaderCards make(const ReaderRenderer::Entry* entry, bool loading);

    // The link card's text: the link's host, or the whole link when it has none.
    static std::string linkTitle(const SignInLink& link);
    // "Open <host> in your browser", naming "the link" when there is no host.
    static std::string linkHelp(const SignInLink& link);
    // Links handed out from a card: web pages and mail addresses only.
    static bool opensOutside(std::string_view url);
};

}  // namespace corvane
