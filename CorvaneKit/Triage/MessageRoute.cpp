#include "Triage/MessageRoute.h"

#include <limits>
#include <utility>

#include "Support/HashCombine.h"

namespace corvane {

MessageRoute::MessageRoute(Uuid accountID, std::string mailbox, std::uint32_t uid,
                           std::optional<std::string> messageID)
    : accountID(accountID), mailbox(std::move(mailbox)), uid(uid), messageID(std::move(messageID)) {}

JsonDocument MessageRoute::userInfo() const {
    JsonDocument document;
    document.writer()
        .object()
        .set("account", accountID)
        .set("mailbox", mailbox)
        .set("uid", uid)
        .set("messageID", messageID);
    return document;
}

std::optional<MessageRoute> MessageRoute::fromUserInfo(const JsonReader& userInfo) {
    const auto account = userInfo.member("account");
    if (!account) return std::nullopt;
    const auto accountText = account->string();
    if (!accountText) return std::nullopt;
    const auto accountID = Uuid::parse(*accountText);
    if (!accountID) return std::nullopt;

    const auto mailboxValue = userInfo.member("mailbox");
    if (!mailboxValue) return std::nullopt;
    auto mailbox = mailboxValue->string();
    if (!mailbox) return std::nullopt;

    const auto uidValue = userInfo.member("uid");
    if (!uidValue) return std::nullopt;
    const auto uid = uidValue->unsignedInteger(std::numeric_limits<std::uint32_t>::max());
    if (!uid) return std::nullopt;

    std::optional<std::string> messageID;
    if (const auto value = userInfo.member("messageID"))
        if (auto text = value->string()) messageID = std::move(*text);
    return MessageRoute(*accountID, std::move(*mailbox), static_cast<std::uint32_t>(*uid),
                        std::move(messageID));
}

void JsonCodec<MessageRoute>::write(const JsonWriter& out, const MessageRoute& route) {
    out.object()
        .set("accountID", route.accountID)
        .set("mailbox", route.mailbox)
        .set("uid", route.uid)
        .set("messageID", route.messageID);
}

JsonResult<MessageRoute> JsonCodec<MessageRoute>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    MessageRoute route;
    object.required("accountID", route.accountID)
        .required("mailbox", route.mailbox)
        .required("uid", route.uid)
        .optional("messageID", route.messageID);
    return object.result(std::move(route));
}

}  // namespace corvane

std::size_t std::hash<corvane::MessageRoute>::operator()(const corvane::MessageRoute& route) const noexcept {
    using corvane::hashCombine;
    std::size_t seed = std::hash<corvane::Uuid>{}(route.accountID);
    hashCombine(seed, std::hash<std::string>{}(route.mailbox));
    hashCombine(seed, std::hash<std::uint32_t>{}(route.uid));
    hashCombine(seed, route.messageID ? 1 : 0);
    if (route.messageID) hashCombine(seed, std::hash<std::string>{}(*route.messageID));
    return seed;
}
