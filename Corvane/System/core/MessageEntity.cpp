/*
 * Turns a message summary into the plain entity that scripts handle, and turns an entity's id back
 * into a route. Both directions must agree on the id's form: an app link, then optionally "#" and
 * the percent-encoded Message-ID.
 */
#include "System/core/MessageEntity.h"

#include "Accounts/MessageSummary.h"
#include "Support/Text.h"
#include "Surfaces/CorvaneLink.h"

namespace corvane {

MessageEntity MessageEntity::make(const Uuid& accountID, const MessageSummary& summary) {
    MessageEntity entity;
    entity.id = CorvaneLink::message(accountID, std::string(summary.mailbox.view()), summary.uid).url().string();
    // A "#" inside a Message-ID is escaped too, so it can't be taken for the separator. Without a
    // Message-ID the id is the bare link.
    if (summary.messageID && !summary.messageID->empty())
        entity.id += "#" + text::percentEncoded(*summary.messageID, [](unsigned char c) {
            return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '@';
        });
    entity.subject = summary.subject.empty() ? "(no subject)" : std::string(summary.subject);
    entity.sender = summary.senderName();
    entity.date = summary.date;
    entity.isUnread = !summary.isSeen();
    return entity;
}

std::optional<MessageRoute> MessageEntity::route(std::string_view id) {
    const auto hash = id.find('#');
    const auto link = CorvaneLink::fromString(id.substr(0, hash));
    if (!link) return std::nullopt;
    // A valid link to another place, such as the inbox, is no message.
    const auto* message = std::get_if<CorvaneLink::Message>(&link->place());
    if (!message) return std::nullopt;
    std::optional<std::string> messageID;
    // A bare link gives a route without a Message-ID, but a "#" followed by nothing or by
    // undecodable text is refused.
    if (hash != std::string_view::npos) {
        messageID = text::percentDecoded(id.substr(hash + 1));
        if (!messageID || messageID->empty()) return std::nullopt;
    }
    return MessageRoute(message->accountID, message->mailbox, message->uid, std::move(messageID));
}

std::optional<MessageRoute> MessageEntity::route() const { return route(id); }

}  // namespace corvane
