#pragma once
// The compose window's fields for a reply to, or a forward of, a message the reader shows.
#include <optional>

#include <QVariantMap>

namespace corvane {

struct MailAccount;
struct OpenMessage;

namespace ReplyDraft {

// To the sender (its Reply-To is not known here, so the From address); with `all`, the other
// recipients in Cc, leaving out the account's own address. Both answer from the account the
// message is in, as the identity it was sent to, and a reply keeps the thread's references.
QVariantMap reply(const OpenMessage& message, bool all, const std::optional<MailAccount>& account);
QVariantMap forward(const OpenMessage& message, const std::optional<MailAccount>& account);

}  // namespace ReplyDraft
}  // namespace corvane
