#pragma once
// Turns one parsed message into what the reader shows (a RenderedMessage): the body sanitised
// with its inline images embedded, quote-folded and link-marked, its design class and colour-free
// variants, the invitation, the one-time code, a checked sign-in link, mismatched links and the
// secure-mail information. A pure function of its arguments; runs on any thread.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unicode/uversion.h>

#include "Reader/RenderedMessage.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

struct ParsedMessage;

namespace ReaderRender {

// `shieldedHTML` is the privacy shield's HTML (already sanitised, images embedded); an absent or
// empty one means the message's own HTML body is sanitised here. `knownDomains` are trusted by
// the link inspector.
RenderedMessage render(const ParsedMessage& message, std::optional<std::string_view> shieldedHTML,
                       const icu::Calendar& calendar, const std::set<std::string>& knownDomains);

// The attachments to list: no cid-inline parts, no technical parts of a signed or encrypted
// message and, when an invitation was found, no nameless calendar parts.
std::vector<MailAttachment> listedAttachments(const ParsedMessage& message, bool inviteFound);

// The link when it is http(s) and carries no warning other than a brand in an unrelated domain.
std::optional<SignInLink> checkedSignInLink(const SignInLink& link, const std::set<std::string>& knownDomains);

}  // namespace ReaderRender
}  // namespace corvane
