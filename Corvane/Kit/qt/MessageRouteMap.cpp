#include "Kit/qt/MessageRouteMap.h"

#include <string>

#include "Kit/core/MessageWindowRoute.h"
#include "Support/Uuid.h"

namespace corvane {

QVariantMap MessageRouteMap::of(const MessageRoute& route) {
    QVariantMap map{{QStringLiteral("accountID"), QString::fromStdString(route.accountID.string())},
                    {QStringLiteral("mailbox"), QString::fromStdString(route.mailbox)},
                    {QStringLiteral("uid"), route.uid}};
    if (route.messageID) map.insert(QStringLiteral("messageID"), QString::fromStdString(*route.messageID));
    return map;
}

QVariantMap MessageRouteMap::forSummary(const MessageSummary& summary, const MailStore& store) {
    const auto route = MessageWindowRoute::of(summary, store);
    return route ? of(*route) : QVariantMap();
}

std::optional<MessageRoute> MessageRouteMap::parse(const QVariantMap& route) {
    const auto account = Uuid::parse(route.value(QStringLiteral("accountID")).toString().toStdString());
    if (!account || !route.contains(QStringLiteral("uid"))) return std::nullopt;
    std::optional<std::string> messageID;
    if (const auto id = route.value(QStringLiteral("messageID")).toString(); !id.isEmpty())
        messageID = id.toStdString();
    return MessageRoute(*account, route.value(QStringLiteral("mailbox")).toString().toStdString(),
                        route.value(QStringLiteral("uid")).toUInt(), messageID);
}

}  // namespace corvane
