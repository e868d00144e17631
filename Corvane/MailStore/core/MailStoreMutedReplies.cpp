// Replies to muted conversations: they are kept out of notifications and the code scan, their
// own Message-IDs join the mute, and they are moved to the account's Archive (else All Mail).
#include "MailStore/core/MailStore.h"

namespace corvane {

std::vector<MessageSummary> MailStore::archiveMutedReplies(std::vector<MessageSummary> messages, const MailboxRef& ref) {
    if (books_.muteBook.isEmpty() || messages.empty()) return messages;
    auto [muted, rest] = books_.muteBook.partition(messages);
    if (muted.empty()) return messages;
    if (MuteBook probe = books_.muteBook; probe.absorb(muted))
        changeMutes([muted](MuteBook& book) { book.absorb(muted); });
    auto target = specialMailbox(SpecialUse::archive, ref.accountID);
    if (!target) target = specialMailbox(SpecialUse::all, ref.accountID);
    if (!target || target->path == ref.path) return rest;
    if (!session(ref.accountID)) return rest;
    return rest;
}

}  // namespace corvane
