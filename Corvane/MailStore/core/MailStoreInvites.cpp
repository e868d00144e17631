// Answering a calendar invitation from the reader: the iMIP reply goes to the organizer through
// the account that owns the address it is sent from, and the answer is remembered for the card.
#include <algorithm>

#include "Calendar/IMIPMessage.h"
#include "MailStore/core/BoundedDefaults.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"
#include "Protocols/MailErrorText.h"
#include "Support/Clock.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr std::string_view inviteResponsesKey = "readerInviteResponses";
constexpr std::string_view unreachable = "Corvane can't reach this account right now (password needed or offline).";

bool sameAddress(std::string_view left, std::string_view right) {
    return text::lowercased(text::trimWhitespaceAndNewlines(left)) == text::lowercased(text::trimWhitespaceAndNewlines(right));
}

}  // namespace

asio::awaitable<std::expected<void, std::string>> MailStore::replyToInvite(CalendarInvite invite,
                                                                          CalendarInvite::Response response,
                                                                          MessageSummary message,
                                                                          std::optional<std::string> messageID) {
    if (!invite.organizer) co_return std::unexpected(std::string("The invitation has no organizer to reply to."));
    std::optional<MailAccount> account = this->account(message);
    if (!account) account = defaultComposeAccount();
    if (!account) co_return std::unexpected(std::string(unreachable));

    std::vector<std::string> own{account->email};
    for (const auto& address : accountAddresses()) own.push_back(address);
    const auto guest = invite.attendee(own);
    // The reply is sent from the guest's address: when another account owns that address, the
    // reply goes out through that account, never from one account's server in another's name.
    if (guest && !sameAddress(guest->email, account->email)) {
        const auto owner = std::ranges::find_if(accounts_, [&](const MailAccount& candidate) {
            return sameAddress(candidate.email, guest->email);
        });
        if (owner != accounts_.end()) account = *owner;
    }
    auto current = session(account->id);
    if (!current) co_return std::unexpected(std::string(unreachable));

    std::optional<std::string> name;
    if (!account->name.empty()) {
        name = account->name;
    } else if (guest && guest->name && !guest->name->empty()) {
        name = guest->name;
    }
    const MailAddress from(name, guest ? guest->email : account->email);
    const MailAddress organizer(invite.organizer->name, invite.organizer->email);
    const auto built = IMIPMessage::reply(from, organizer, invite, response,
                                          messageID ? std::optional<std::string_view>(*messageID) : std::nullopt,
                                          env_.clock->now(), "");
    if (!built) co_return std::unexpected(built.error().message());

    std::weak_ptr<MailStore> weak = weak_from_this();
    auto sending = current->sendInvitationReply(*built, {invite.organizer->email});
    auto sent = co_await std::move(sending);
    if (!sent) co_return std::unexpected(MailErrorText::message(sent.error()));
    auto self = weak.lock();
    if (!self) co_return std::expected<void, std::string>{};

    // In the one stored form the invitation card reads back.
    BoundedDefaults::setEntry(*self->env_.defaults, std::string(CalendarInvite::rawValue(response)),
                              invite.uid, inviteResponsesKey);

    const std::string verb = response == CalendarInvite::Response::accept  ? "Accepted"
                             : response == CalendarInvite::Response::maybe ? "Tentatively Accepted"
                                                                           : "Declined";
    self->showUndoToast(verb + ": " + (invite.summary.empty() ? std::string("invitation") : invite.summary),
                        "calendar.badge.checkmark", nullptr);
    co_return std::expected<void, std::string>{};
}

}  // namespace corvane
