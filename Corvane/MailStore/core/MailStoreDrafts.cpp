// Drafts: a mailto: link followed inside a message becomes a new draft, and a draft is saved to the
// account's Drafts mailbox on the server, replacing the copy an earlier save left there.
#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

#include <memory>
#include <tuple>

#include "Compose/AccountIdentities.h"
#include "MIME/MessageComposer.h"
#include "MIME/OutgoingMessage.h"
#include "MailStore/core/MailStore.h"
#include "Protocols/MailErrorText.h"
#include "Support/Clock.h"
#include "Support/Text.h"
#include "Support/URLComponents.h"

namespace corvane {

// Supplies drafts with their starting content and carries them to the Drafts mailbox.
// saveDraftOnServer makes its checks and takes its copies from the store first, then a background
// coroutine turns the copies into raw message bytes through outgoingMessage, and the session
// replaces the stored draft. The completion step goes back to the store only through a weak
// pointer. The caller's done gets true for a saved draft, false when the save could not be
// started, and a text when it was refused or failed.
std::optional<std::string> MailStore::signature(const std::optional<Uuid>& account) const {
    if (!account) return std::nullopt;
    if (const MailAccount* record = findAccount(*account)) return record->signature;
    return std::nullopt;
}

ComposeDraft MailStore::composeDraft(std::string_view mailtoURL) {
    ComposeDraft draft = newDraft();
    const auto components = URLComponents::parse(mailtoURL);
    // A link that cannot be parsed still gives a usable new draft, just without anything from the
    // link.
    if (!components) return draft;
    const std::string path = text::percentDecodedOrAsWritten(components->percentEncodedPath());
    draft.to = text::percentDecoded(path).value_or(path);
    for (const auto& item : components->queryItems().value_or(std::vector<URLComponents::QueryItem>{})) {
        // Field names match in any ASCII case, so "Subject" and "subject" are the same field.
        // Names not listed below are ignored.
        const std::string name = text::asciiLowercased(item.name);
        const std::string value = item.value.value_or("");
        // Recipients from the query join those in the path: path "ann" with to=bob gives "ann,
        // bob". A repeated cc, bcc or subject replaces the earlier value instead.
        if (name == "to")
            draft.to = draft.to.empty() ? value : draft.to + ", " + value;
        else if (name == "cc")
            draft.cc = value;
        else if (name == "bcc")
            draft.bcc = value;
        else if (name == "subject")
            draft.subject = value;
        else if (name == "body")
            writeNewBody(draft, value);
    }
    return draft;
}

// Works only from its arguments, because saveDraftOnServer runs it on the background executor,
// where the store's own state must not be read.
OutgoingMessage MailStore::outgoingMessage(const ComposeDraft& draft, const MailAccount& account,
                                           std::vector<OutgoingAttachment> attachments, Date now) {
    // The same choice of sender as for a queued item: the matching identity, or else the account's
    // first.
    auto identity = AccountIdentities::identityMatching(account, draft.identityEmail);
    if (!identity) identity = AccountIdentities::allIdentities(account).front();
    OutgoingMessage message;
    message.from = MailAddress(identity->name.empty() ? std::nullopt : std::optional<std::string_view>(identity->name),
                               identity->email);
    message.to = MailAddress::parseList(draft.to);
    message.cc = MailAddress::parseList(draft.cc);
    message.bcc = MailAddress::parseList(draft.bcc);
    // A rich or Markdown draft keeps its HTML (and with it its inline images) on the server too,
    // and its text unwrapped: the draft is opened and edited again from it.
    auto parts = draft.bodyParts(true);
    message.body = std::move(parts.text);
    message.htmlBody = std::move(parts.html);
    message.subject = draft.subject;
    message.inReplyTo = draft.inReplyTo;
    message.references = draft.references;
    message.messageID = draft.messageID.value_or("");
    // The time is passed in, taken from the store's clock when the save was asked for, not when
    // the message is built.
    message.date = now;
    message.attachments = attachmentsForBody(std::move(attachments), message.htmlBody);
    message.replyTo = identity->replyToAddresses();
    // The identity's always-Bcc addresses stay apart from message.bcc, which holds only what the
    // draft itself lists.
    message.envelopeBcc = identity->alwaysBccAddresses();
    // A draft without a format is recorded as "plain".
    message.draftFormat = std::string(draft.format ? draft.format->rawValue() : "plain");
    return message;
}

void MailStore::saveDraftOnServer(const ComposeDraft& draft, std::vector<OutgoingAttachment> attachments,
                                  std::function<void(std::expected<bool, std::string>)> done) {
    // The first account stands in only when the draft names none. A named account that is not
    // found ends in done(false) below, so the draft is not filed under another account.
    const std::optional<Uuid> accountID =
        draft.accountID ? draft.accountID : (accounts_.empty() ? std::nullopt : std::optional(accounts_.front().id));
    const MailAccount* account = accountID ? findAccount(*accountID) : nullptr;
    if (account == nullptr) return done(false);
    // Checked before a session is asked for: an account whose IMAP settings do not pass gets the
    // reason as text, and no save is started.
    if (auto secure = account->imap.requireSecure(); !secure) {
        done(std::unexpected(MailErrorText::message(secure.error())));
        return;
    }
    auto current = session(account->id);
    if (!current) return done(false);
    const auto drafts = specialMailbox(SpecialUse::drafts, account->id);
    // The message ID is required because replaceDraft is given it along with the new copy. Without
    // one, or without a Drafts mailbox, nothing is sent.
    if (!drafts || !draft.messageID) return done(false);

    const MailboxRef draftsRef{account->id, drafts->path};
    auto background = env_.background;
    // The operation may outlast the store, so its callbacks hold the store weakly; the session and
    // the built data are held by shared pointers.
    std::weak_ptr<MailStore> weak = weak_from_this();
    // Copies of the draft, the account and the (shared) attachment bytes go to the background,
    // where the message and its body parts are built.
    auto build = std::make_shared<const std::tuple<ComposeDraft, MailAccount, std::vector<OutgoingAttachment>, Date>>(
        draft, *account, std::move(attachments), env_.clock->now());
    runDraftOperation(
        draft.messageID,
        [current, build, draftsRef, background]() -> asio::awaitable<std::expected<void, std::string>> {
            auto compose = [build]() -> asio::awaitable<std::string> {
                // The tuple order is draft, account, attachments, time, matching outgoingMessage's
                // parameters.
                const OutgoingMessage message =
                    outgoingMessage(std::get<0>(*build), std::get<1>(*build), std::get<2>(*build), std::get<3>(*build));
                std::string raw = MessageComposer::compose(message, {}, true, true);
                co_return raw;
            };
            auto composing = asio::co_spawn(background, std::move(compose), asio::use_awaitable);
            std::string raw = co_await std::move(composing);
            const std::string messageID = std::get<0>(*build).messageID.value_or("");
            auto replace = current->replaceDraft(std::move(raw), messageID, draftsRef.path);
            auto replaced = co_await std::move(replace);
            if (!replaced) co_return std::unexpected(MailErrorText::message(replaced.error()));
            co_return std::expected<void, std::string>{};
        },
        [weak, draftsRef, done](std::expected<void, std::string> outcome) {
            // A failed save changes neither the list nor the badge; only the caller hears of it.
            if (!outcome) return done(std::unexpected(outcome.error()));
            auto self = weak.lock();
            // The list is reloaded only if this Drafts mailbox is still the selected one; the user
            // may have moved on while the save ran.
            if (self && self->selectedMailbox_ == draftsRef) self->refreshSelected();
            // The Drafts badge counts the mailbox: a saved copy (new or replacing) is counted now.
            if (self)
                StoreTask::spawn(self->env_.main, [weak, draftsRef](TaskHandle) -> asio::awaitable<void> {
                    auto self = weak.lock();
                    if (!self) co_return;
                    auto counting = self->refreshCounts(draftsRef.accountID, {draftsRef.path});
                    self.reset();
                    co_await std::move(counting);
                });
            // Does not wait for the count started above, and is called even when the store is gone
            // by now.
            done(true);
        });
}

}  // namespace corvane
