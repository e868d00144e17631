// A draft on its way into the Outbox and back: what its identity and compose format mean for the
// queued item (bodies, From, reply-to, always-Bcc, inline images, the Markdown source), and the
// format, document and identity a draft rebuilt from an item gets back.
#include "Compose/AccountIdentities.h"
#include "Compose/RichCompose.h"
#include "Compose/RichHTMLReader.h"
#include "Compose/RichPlainText.h"
#include "MIME/OutgoingAttachment.h"
#include "MailStore/core/IdentityMemoryStore.h"
#include "MailStore/core/MailStore.h"
#include "Support/Text.h"

namespace corvane {

// Maps a draft's identity and compose format onto an Outbox item and reads them back later.
// applyIdentity writes the format name, the bodies and, for Markdown, the source; restoreFormat
// picks its branch by that format name, so both must agree on what each format stores. identity
// and applyIdentity choose the sender through the same helper, so the two agree for a given
// account. The attachment rule here is also applied when a draft is saved to the server.
std::vector<OutgoingAttachment> MailStore::attachmentsForBody(std::vector<OutgoingAttachment> attachments,
                                                              const std::optional<std::string>& html) {
    // Without an HTML body nothing can show an inline image: they go out as ordinary attachments.
    if (!html)
        for (auto& attachment : attachments) attachment.contentID.reset();
    return attachments;
}

namespace {

// An identityEmail that matches nothing falls back to the account's first identity, so the caller
// gets a value as long as allIdentities is not empty.
MailIdentity draftIdentity(const MailAccount& account, const std::optional<std::string>& identityEmail) {
    auto identity = AccountIdentities::identityMatching(account, identityEmail);
    return identity ? *identity : AccountIdentities::allIdentities(account).front();
}

}  // namespace

std::optional<MailIdentity> MailStore::identity(const ComposeDraft& draft) const {
    // Only a draft that names no account falls back to the first one. A named account that is not
    // found gives nullopt, not another account's sender.
    const MailAccount* account = draft.accountID ? findAccount(*draft.accountID)
                                                 : (accounts_.empty() ? nullptr : &accounts_.front());
    if (account == nullptr) return std::nullopt;
    return draftIdentity(*account, draft.identityEmail);
}

OutboxItem MailStore::applyIdentity(const ComposeDraft& draft, OutboxItem item) {
    const MailAccount* account = findAccount(item.accountID);
    if (account == nullptr) return item;
    const std::optional<MailIdentity> identity = draftIdentity(*account, draft.identityEmail);
    auto parts = draft.bodyParts(false);
    item.body = std::move(parts.text);
    item.htmlBody = std::move(parts.html);
    // Runs after htmlBody is set, because whether the content IDs stay depends on it.
    item.attachments = attachmentsForBody(std::move(item.attachments), item.htmlBody);
    item.format = std::string(draft.format.value_or(ComposeFormat::plain).rawValue());
    if (draft.format == ComposeFormat::markdown) item.composeSource = draft.body;
    // fromAddress is written only when the sender differs from the account. Emails are compared
    // without ASCII case, names exactly: "Ann@" against "ann@" on the same domain with the same
    // name writes nothing.
    if (text::asciiLowercased(identity->email) != text::asciiLowercased(account->email) ||
        identity->name != account->name)
        item.fromAddress = MailAddress(identity->name.empty() ? std::nullopt : std::optional<std::string_view>(identity->name),
                                       identity->email);
    // An empty list is stored as nullopt, as with the always-Bcc list below.
    auto replyTo = identity->replyToAddresses();
    item.replyTo = replyTo.empty() ? std::nullopt : std::optional(std::move(replyTo));
    auto bcc = identity->alwaysBccAddresses();
    item.envelopeBcc = bcc.empty() ? std::nullopt : std::optional(std::move(bcc));
    std::vector<std::string> recipients;
    for (const auto& recipient : item.recipients()) recipients.push_back(recipient.email);
    identityMemory().remember(identity->email, recipients);
    return item;
}

IdentityMemoryStore& MailStore::identityMemory() {
    if (!identityMemory_)
        identityMemory_ =
            IdentityMemoryStore::create(env_.supportDirectory, env_.main, env_.background, env_.defaults);
    return *identityMemory_;
}

void MailStore::restoreFormat(const OutboxItem& item, ComposeDraft& draft) const {
    // A missing or unrecognised format name ends in the plain branch, which leaves draft.body as
    // the caller set it.
    const auto format = item.format ? ComposeFormat::fromRawValue(*item.format) : std::nullopt;
    if (format == ComposeFormat::markdown) {
        draft.format = ComposeFormat::markdown;
        // Without a stored Markdown source, the item's text body becomes the text to edit.
        draft.body = item.composeSource.value_or(item.body);
    } else if (format == ComposeFormat::rich) {
        draft.format = ComposeFormat::rich;
        draft.rich = item.htmlBody ? RichHTMLReader::document(RichCompose::stripDocumentWrapper(*item.htmlBody))
                                   : RichDocument::fromPlainText(item.body);
        draft.body = RichPlainText::text(*draft.rich);
    } else {
        // Set explicitly, so a format the draft already had does not survive.
        draft.format = ComposeFormat::plain;
    }
    const MailAccount* account = findAccount(item.accountID);
    if (item.fromAddress && account != nullptr &&
        text::asciiLowercased(item.fromAddress->email) != text::asciiLowercased(account->email))
        draft.identityEmail = item.fromAddress->email;
}

}  // namespace corvane
