/*
 * Turns a saved mailbox's conditions into a predicate and hands it, with the account filter, to
 * SmartMailboxQuery, which walks the loaded lists. Listing and counting prepare the matcher in the
 * same way, so the unread number describes a subset of the messages listed. No result is kept
 * between calls; each one works only on the lists it is given. The JSON codec and the hash cover
 * the same five fields that equality compares.
 */
#include "Organize/SmartMailbox.h"

#include <array>

#include "Organize/ConditionMatcher.h"
#include "Support/HashCombine.h"

namespace corvane {

std::span<const std::string_view> SmartMailbox::symbolChoices() {
    // Static storage keeps the array alive after the call, which the returned span needs because
    // it only points at it.
    static constexpr std::array<std::string_view, 16> kChoices{
        "line.3.horizontal.decrease.circle",
        "tray",
        "folder",
        "person.crop.circle",
        "building.2",
        "chevron.left.forwardslash.chevron.right",
        "doc.text",
        "cart",
        "creditcard",
        "bell",
        "newspaper",
        "star",
        "flag",
        "paperclip",
        "calendar",
        "airplane",
    };
    return kChoices;
}

bool SmartMailbox::includes(const Uuid& accountID) const { return SmartMailboxQuery::includes(accountIDs, accountID); }

std::vector<MessageSummary> SmartMailbox::messages(const SmartMailboxQuery::AccountLists& lists,
                                                   const std::vector<Uuid>& order) const {
    // One matcher for the whole visit: the conditions are prepared once, not per message.
    const ConditionMatcher matcher(conditions);
    // Leaves before any account is visited, so the result for blank conditions does not rest on
    // what the matcher would answer for them.
    if (matcher.isEmpty()) return {};
    const auto matches = [&matcher](const MessageSummary& message, const Uuid& account) {
        ConditionMatcher::Message texts(message, account);
        return matcher.matches(texts);
    };
    return SmartMailboxQuery::messages(accountIDs, matches, lists, order);
}

std::int64_t SmartMailbox::unreadCount(const SmartMailboxQuery::AccountLists& lists,
                                       const std::vector<Uuid>& order) const {
    const ConditionMatcher matcher(conditions);
    // The same early exit as in messages(), so the count is 0 whenever the list is empty for lack
    // of conditions.
    if (matcher.isEmpty()) return 0;
    const auto matches = [&matcher](const MessageSummary& message, const Uuid& account) {
        ConditionMatcher::Message texts(message, account);
        return matcher.matches(texts);
    };
    return SmartMailboxQuery::unreadCount(accountIDs, matches, lists, order);
}

void JsonCodec<SmartMailbox>::write(const JsonWriter& out, const SmartMailbox& value) {
    out.object()
        .set("id", value.id)
        .set("name", value.name)
        .set("symbol", value.symbol)
        .set("accountIDs", value.accountIDs)
        .set("conditions", value.conditions);
}

JsonResult<SmartMailbox> JsonCodec<SmartMailbox>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    SmartMailbox value;
    object.required("id", value.id)
        .required("name", value.name)
        .required("symbol", value.symbol)
        .required("accountIDs", value.accountIDs)
        .required("conditions", value.conditions);
    return object.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::SmartMailbox>::operator()(const corvane::SmartMailbox& value) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(value.id);
    corvane::hashCombine(seed, std::hash<std::string>{}(value.name));
    corvane::hashCombine(seed, std::hash<std::string>{}(value.symbol));
    // The length goes in ahead of the ids, and the ids follow in list order. Equality compares the
    // vectors in order too, so the same accounts listed differently make unequal mailboxes that
    // may hash apart.
    corvane::hashCombine(seed, value.accountIDs.size());
    for (const auto& account : value.accountIDs) corvane::hashCombine(seed, std::hash<corvane::Uuid>{}(account));
    corvane::hashCombine(seed, std::hash<corvane::ConditionSet>{}(value.conditions));
    return seed;
}
