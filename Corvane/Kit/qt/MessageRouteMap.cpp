/*
 * Turns a message route into a map for the views and back. The way out writes the keys by hand,
 * and the way back goes through compact JSON and the route's own decoder, so the keys written here
 * must be the ones that decoder reads.
 */
#include "Kit/qt/MessageRouteMap.h"

#include <string>

#include <QJsonDocument>
#include <QJsonObject>

#include "Kit/core/MessageWindowRoute.h"
#include "Support/Uuid.h"

namespace corvane {

QVariantMap MessageRouteMap::of(const MessageRoute& route) {
    QVariantMap map{{QStringLiteral("accountID"), QString::fromStdString(route.accountID.string())},
                    {QStringLiteral("mailbox"), QString::fromStdString(route.mailbox)},
                    {QStringLiteral("uid"), route.uid}};
    // An unknown message id leaves the key out rather than storing an empty text.
    if (route.messageID) map.insert(QStringLiteral("messageID"), QString::fromStdString(*route.messageID));
    return map;
}

QVariantMap MessageRouteMap::forSummary(const MessageSummary& summary, const MailStore& store) {
    const auto route = MessageWindowRoute::of(summary, store);
    return route ? of(*route) : QVariantMap();
}

std::optional<MessageRoute> MessageRouteMap::parse(const QVariantMap& route) {
    // The map is the route's keyed form, so it reads as that form does: one reading of a route.
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(route)).toJson(QJsonDocument::Compact);
    // The view points into json, which has to live until the decoding is done.
    auto decoded = decodeJson<MessageRoute>(std::string_view(json.constData(), static_cast<std::size_t>(json.size())));
    if (!decoded) return std::nullopt;
    return std::move(*decoded);
}

}  // namespace corvane
