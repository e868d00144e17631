#pragma once
// A message window's route as the views pass it: {accountID, mailbox, uid, messageID when known}
// and nothing else, so that two requests for one message compare equal.
#include <optional>

#include <QVariantMap>

#include "Triage/MessageRoute.h"

namespace corvane {

class MailStore;
struct MessageSummary;

struct MessageRouteMap {
    static QVariantMap of(const MessageRoute& route);
    // The map of the message's window route; empty when the store cannot place the message.
    static QVariantMap forSummary(const MessageSummary& summary, const MailStore& store);
    // The route a map names, read as the route's keyed form: none without a valid account id, a
    // mailbox's text and a uid from 0 to 4294967295.
    static std::optional<MessageRoute> parse(const QVariantMap& route);
};

}  // namespace corvane
