#pragma once
// The identities an account sends from, and the choice among them: the own identity first, then
// the stored aliases with plausible addresses; the identity for a given address (exact, +tag or
// catch-all); and the From of a reply or forward.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MailAccount.h"

namespace corvane {

struct ParsedMessage;

namespace AccountIdentities {

// Never empty: the own identity (the account's id, name, trimmed address and signature, with the
// reply-to, always-Bcc and catch-all of a stored identity of the same address), then every stored
// identity of another, plausible address, in stored order.
std::vector<MailIdentity> allIdentities(const MailAccount& account);
// The address of each of allIdentities, in order.
std::vector<std::string> identityAddresses(const MailAccount& account);
// The identity that sends as `address`: unchanged when the address differs only in case, carrying
// the given address for a +tag, blanks or a catch-all match; nullopt for an absent or empty address.
std::optional<MailIdentity> identityMatching(const MailAccount& account,
                                             std::optional<std::string_view> address);
// The From of a reply to or forward of `message`: the identity that sent it, else the one it was
// delivered to (exact, then catch-all), else the remembered From, else the account's own.
MailIdentity replyIdentity(const MailAccount& account, const ParsedMessage& message,
                           std::optional<std::string_view> rememberedFrom);

}  // namespace AccountIdentities

}  // namespace corvane
