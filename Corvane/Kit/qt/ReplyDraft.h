#pragma once
// Replies and forwards as the compose window opens them: the store builds the draft (account,
// identity, addressing, format, signature, quote and the attachments that travel along), and the
// fields carry it whole to the window, with its texts beside it for whoever reads them. A link's
// request travels the same way, for the store to build its new message.
#include <optional>
#include <string_view>

#include <QVariantMap>

namespace corvane {

class MailStore;
struct ComposeDraft;
struct MailtoRequest;
struct OpenMessage;

namespace ReplyDraft {

// Empty when the store can't build the draft (the message isn't loaded, or its account is gone).
// `opening` is text put at the top of the reply's body, above the signature and the quote.
QVariantMap reply(MailStore& store, const OpenMessage& message, bool all, std::string_view opening = {});
QVariantMap forward(MailStore& store, const OpenMessage& message);

// The draft under "draft", with its address fields, subject, plain body and reply context.
QVariantMap fields(const ComposeDraft& draft);
// The draft the fields carry; none for fields made by hand (a new message, a docked reply).
std::optional<ComposeDraft> carried(const QVariantMap& fields);

// A link's request (a mailto: link, the command line) for the compose window, which has the
// store build the new message from it.
QVariantMap linkFields(const MailtoRequest& request);
std::optional<MailtoRequest> linkRequest(const QVariantMap& fields);

}  // namespace ReplyDraft
}  // namespace corvane
