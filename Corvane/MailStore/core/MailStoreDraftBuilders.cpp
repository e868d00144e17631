// The drafts a compose window or the reply box opens: a new message, a reply or reply-all, a
// forward, and a saved draft reopened for editing. Each picks the account, the identity, the
// format, where the signature goes, the quoted original and the attachments that travel along.
#include "Compose/AccountIdentities.h"
#include "Compose/QuotedOriginal.h"
#include "Compose/RichCompose.h"
#include "Compose/RichHTMLReader.h"
#include "Compose/RichMarkdownWriter.h"
#include "Compose/RichPlainText.h"
#include "MIME/InlineImages.h"
#include "MIME/OutgoingAttachment.h"
#include "MIME/ParsedMessage.h"
#include "MIME/ReplyBuilder.h"
#include "MIME/Signature.h"
#include "MailStore/core/IdentityMemoryStore.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/RejectedAddresses.h"
#include "MailStore/core/ScreenedRequest.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"
#include "Support/Text.h"
#include "Surfaces/MailtoRequest.h"

namespace corvane {

namespace {

// A content ID makes the copy an image the HTML body can refer to; without one it travels as an
// ordinary attachment. The id is new, so it belongs to this draft alone.
OutgoingAttachment carriedAttachment(const MailAttachment& attachment, std::optional<std::string> contentID) {
    OutgoingAttachment carried;
    carried.id = Uuid::random();
    carried.filename = attachment.filename;
    carried.mimeType = attachment.mimeType;
    carried.data = SharedBytes(attachment.data);
    carried.contentID = std::move(contentID);
    return carried;
}

// The identity's address goes into the draft only when it is not the account's own.
std::optional<std::string> builderIdentityEmail(const MailAccount& account, const MailIdentity& identity) {
    // Compared without regard to ASCII case, so an identity that differs from the account's
    // address only in capitals counts as the account's own.
    if (text::asciiLowercased(identity.email) == text::asciiLowercased(account.email)) return std::nullopt;
    return identity.email;
}

// "Name <address>" as the person reads it; a name with a list separator, a quote, brackets or
// an at sign is quoted, or reading the field back would split it into bogus recipients.
std::string builderAddressField(const MailAddress& address) {
    if (!address.name || address.name->find_first_of(",;:\"\\<>()[]@") == std::string::npos)
        return address.displayString();
    std::string quoted = "\"";
    // Quotes and backslashes in the name get a backslash in front, or they would end the quoted
    // part early or swallow its closing quote. The name Doe, "Jo" becomes "Doe, \"Jo\"".
    for (const char c : *address.name) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\" <" + address.email + ">";
}

}  // namespace

// Builds the text of a recipient field. The comma is the separator, which is why each name goes
// through builderAddressField first; an empty list gives an empty field.
std::string MailStore::addressList(const std::vector<MailAddress>& addresses) {
    std::string joined;
    for (const auto& address : addresses) {
        if (!joined.empty()) joined += ", ";
        joined += builderAddressField(address);
    }
    return joined;
}

ComposeFormat MailStore::preferredComposeFormat() const {
    // The key the Writing settings pane sets.
    const auto stored = env_.defaults ? env_.defaults->text("composeFormat") : std::nullopt;
    // Missing defaults, a missing key and a value that names no format all end in the rich format.
    const auto format = stored ? ComposeFormat::fromRawValue(*stored) : std::nullopt;
    return format.value_or(ComposeFormat::rich);
}

// The attachments stay in the store under the draft's id, and the draft itself only carries the
// flag. The id must therefore be set before this call; an empty list stores nothing.
void MailStore::holdAttachments(ComposeDraft& draft, std::vector<OutgoingAttachment> attachments) {
    draft.hasPendingAttachments = !attachments.empty();
    if (draft.hasPendingAttachments) pendingAttachments_[draft.id] = std::move(attachments);
}

// The account and the format must be set before the body is written: the account supplies the
// signature and the format decides how text and signature are joined. Without a default account
// the draft is still made.
ComposeDraft MailStore::newDraft() {
    ComposeDraft draft;
    draft.id = Uuid::random();
    if (const auto account = defaultComposeAccount()) draft.accountID = account->id;
    draft.format = preferredComposeFormat();
    writeNewBody(draft, "");
    return draft;
}

ComposeDraft MailStore::newDraft(const MailtoRequest& request) {
    ComposeDraft draft = newDraft();
    fillIn(draft, request, signature(draft.accountID));
    return draft;
}

// Needs a draft whose format is already chosen. The addresses are joined as they come, without the
// quoting addressList does.
void MailStore::fillIn(ComposeDraft& draft, const MailtoRequest& request, const std::optional<std::string>& signature) {
    const auto joined = [](const std::vector<std::string>& addresses) {
        std::string field;
        for (const auto& address : addresses) field += (field.empty() ? "" : ", ") + address;
        return field;
    };
    draft.to = joined(request.to);
    draft.cc = joined(request.cc);
    draft.bcc = joined(request.bcc);
    draft.subject = request.subject;
    // Without a body the new message keeps its signature block as it is.
    if (!request.body.empty()) writeNewBody(draft, request.body, signature);
    draft.inReplyTo = request.inReplyTo;
    // The request names just the message being answered, so the reference chain starts with that
    // single id.
    if (request.inReplyTo) draft.references = {*request.inReplyTo};
}

// The body newDraft wrote, a bare signature, is replaced in either branch. The Markdown branch
// avoids writeNewBody because that escapes markup: **Hi** in a template has to stay bold instead
// of showing its asterisks.
ComposeDraft MailStore::newDraft(const MailTemplate& mailTemplate) {
    ComposeDraft draft = newDraft();
    draft.subject = mailTemplate.subject;
    // A template is the person's own writing: in Markdown its markup stays as they wrote it.
    if (draft.format == ComposeFormat::markdown)
        draft.body = Signature::apply(signature(draft.accountID), mailTemplate.body);
    else
        writeNewBody(draft, mailTemplate.body);
    draft.templateID = mailTemplate.id;
    return draft;
}

// The draft opens with whatever passed the screening, and the refused addresses are reported once
// it is filled in.
ComposeDraft MailStore::screenedDraft(const MailtoRequest& request) {
    ComposeDraft draft = newDraft();
    reportRefused(screenedInto(draft, request, signature(draft.accountID)));
    return draft;
}

// Fills the draft from the screened request and hands back what was refused; showing it is left to
// the caller.
std::vector<std::string> MailStore::screenedInto(ComposeDraft& draft, const MailtoRequest& request,
                                                 const std::optional<std::string>& signature) {
    ScreenedRequest screened = ScreenedRequest::screen(request);
    fillIn(draft, screened.request, signature);
    // A member of a local is not moved by a plain return, so the move is written out to avoid
    // copying the list.
    return std::move(screened.rejected);
}

void MailStore::reportRefused(const std::vector<std::string>& rejected) {
    if (rejected.empty()) return;
    // The log gets the number of refused addresses, not the addresses themselves.
    Logger("Router").info("Corvane: refused " + std::to_string(rejected.size()) + " address(es) from a link or shortcut");
    showError(RejectedAddresses{rejected}.description());
}

// Looks up the signature of the draft's account, so accountID must be set by now.
void MailStore::writeNewBody(ComposeDraft& draft, std::string_view text) const {
    writeNewBody(draft, text, signature(draft.accountID));
}

void MailStore::writeNewBody(ComposeDraft& draft, std::string_view text, const std::optional<std::string>& accountSignature) {
    // A rich document left from an earlier body would no longer match the text once the draft is
    // Markdown or plain.
    draft.rich.reset();
    // The text is what the person or the link wrote, never markup: the rich document holds it as
    // plain paragraphs, and Markdown escapes whatever would read as formatting.
    if (draft.format == ComposeFormat::rich) {
        draft.rich = RichCompose::newDocument(text, accountSignature);
        // In a rich draft the document is the source and body its plain text; they have to be
        // written together, in this order, to stay in step.
        draft.body = RichPlainText::text(*draft.rich);
    } else if (draft.format == ComposeFormat::markdown) {
        draft.body = Signature::apply(accountSignature, RichMarkdownWriter::literal(text));
    } else {
        draft.body = Signature::apply(accountSignature, text);
    }
}

// Carries over what a reply and a forward share. Format, identity, signature and rich document are
// not set here and are up to the caller. The mailbox and UID point back to the answered message
// and are empty for a forward.
ComposeDraft MailStore::answering(const Uuid& account, const ReplyBuilder::Draft& built,
                                  std::optional<std::string> mailbox, std::optional<std::uint32_t> uid) {
    ComposeDraft draft;
    draft.id = Uuid::random();
    draft.accountID = account;
    draft.to = addressList(built.to);
    draft.cc = addressList(built.cc);
    draft.subject = built.subject;
    draft.body = built.body;
    draft.inReplyTo = built.inReplyTo;
    draft.references = built.references;
    draft.replyMailbox = std::move(mailbox);
    draft.replyUID = uid;
    return draft;
}

// A reply with ready-made text: it uses the account's own address and signature instead of
// choosing an identity, and leaves the draft's format at its default. The text is put directly in
// front of the signature, so any line break wanted between them must come with it.
ComposeDraft MailStore::replyDraft(const MailAccount& account, const ParsedMessage& original, bool all,
                                   const std::string& mailbox, std::uint32_t uid, std::string_view text) {
    ComposeDraft draft =
        answering(account.id, ReplyBuilder::reply(original, all, {account.email}), mailbox, uid);
    // The signature goes above the quote, the text above both.
    draft.body = std::string(text) + Signature::apply(account.signature, draft.body);
    return draft;
}

// Gives no draft while the message is not parsed, when its mailbox cannot be resolved, or when the
// account is no longer there. The headers come from ReplyBuilder in each format; the body does so
// only outside the rich format.
std::optional<ComposeDraft> MailStore::answerDraft(const OpenMessage& message, bool forward, bool all) {
    if (!message.parsed) return std::nullopt;
    const auto source = ref(message.summary);
    if (!source) return std::nullopt;
    const MailAccount* account = findAccount(source->accountID);
    if (account == nullptr) return std::nullopt;
    const ParsedMessage& original = *message.parsed;

    // Replies start from the identity last used with the sender; forwards never do.
    std::optional<std::string> remembered;
    if (!forward && !original.from.empty())
        remembered = identityMemory().lastFrom(original.from.front().email);
    const MailIdentity identity = AccountIdentities::replyIdentity(*account, original, remembered);
    auto own = AccountIdentities::identityAddresses(*account);
    // The chosen identity's address is put first among the person's own addresses, which the reply
    // builder receives to tell them from the other recipients.
    own.insert(own.begin(), identity.email);
    const ReplyBuilder::Draft built =
        forward ? ReplyBuilder::forward(original) : ReplyBuilder::reply(original, all, own);

    // A forward does not answer the original.
    ComposeDraft draft = forward ? answering(account->id, built, std::nullopt, std::nullopt)
                                 : answering(account->id, built, source->path, message.summary.uid);
    draft.format = preferredComposeFormat();
    draft.identityEmail = builderIdentityEmail(*account, identity);
    // The rich quote is built from the original message itself, not from built.body, which is
    // already flat text. The plain body is then derived from the finished document.
    if (draft.format == ComposeFormat::rich) {
        draft.rich = RichCompose::replyDocument(
            forward ? QuotedOriginal::forwarding(original) : QuotedOriginal::replyingTo(original),
            identity.signature);
        draft.body = RichPlainText::text(*draft.rich);
    } else {
        // The quote follows two line breaks: the signature goes above it.
        draft.body = Signature::apply(identity.signature, built.body);
    }
    // Attachments travel only with a forward; a reply ends here.
    if (!forward) return draft;

    std::vector<OutgoingAttachment> attachments;
    for (const auto& attachment : original.visibleAttachments())
        attachments.push_back(carriedAttachment(attachment, {}));
    // Only a rich body can show images in place, so for the other formats the visible attachments
    // are all that is carried.
    if (draft.format == ComposeFormat::rich && original.htmlBody) {
        // The inline images the forwarded HTML shows travel with it.
        const auto shown = InlineImages::referencedContentIDs(*original.htmlBody);
        // Goes through the complete attachment list, since visibleAttachments need not include
        // inline parts. Both sides of the comparison use normalized ids, and the normalized form
        // is kept on the copy so that the body's references find it.
        for (const auto& attachment : original.attachments) {
            if (!attachment.contentID) continue;
            auto normalized = InlineImages::normalize(*attachment.contentID);
            if (shown.contains(normalized))
                attachments.push_back(carriedAttachment(attachment, std::move(normalized)));
        }
    }
    holdAttachments(draft, std::move(attachments));
    return draft;
}

std::optional<ComposeDraft> MailStore::replyDraft(const OpenMessage& message, bool all) {
    return answerDraft(message, false, all);
}

std::optional<ComposeDraft> MailStore::forwardDraft(const OpenMessage& message) {
    return answerDraft(message, true, false);
}

// Turns the open message back into a draft. Unlike a reply, it takes over the recipients, Bcc
// included, the subject and the threading headers as they are, and adds no signature, since the
// saved text is used as written.
std::optional<ComposeDraft> MailStore::draftForEditing() {
    if (!openMessage_ || !openMessage_->parsed) return std::nullopt;
    const auto source = ref(openMessage_->summary);
    if (!source) return std::nullopt;
    const ParsedMessage& original = *openMessage_->parsed;

    ComposeDraft draft;
    draft.id = Uuid::random();
    draft.accountID = source->accountID;
    draft.to = addressList(original.to);
    draft.cc = addressList(original.cc);
    draft.bcc = addressList(original.bcc());
    draft.subject = original.subject;
    draft.inReplyTo = original.inReplyTo;
    draft.references = original.references;
    // The draft gets a new local id but keeps the Message-ID of the saved one. A message without
    // that header is not marked as saved.
    draft.messageID = original.messageID;
    draft.savedAsDraft = original.messageID.has_value();
    std::string text = original.plainText();
    // Line ends become a single \n: for "a\r\nb" the \r at index 1 is erased, the search goes on
    // from there and the text ends as "a\nb". A \r with no \n after it stays.
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
    // The format follows the saved message and not the preferred one, so reopening a draft does
    // not convert it.
    draft.format = RichCompose::format(original);
    // Collects the images the rich body still shows. It stays empty for the other formats, so no
    // attachment keeps its content ID there.
    std::set<std::string> kept;
    if (draft.format == ComposeFormat::rich) {
        draft.rich = original.htmlBody
                         ? RichHTMLReader::document(RichCompose::stripDocumentWrapper(*original.htmlBody))
                         : RichDocument::fromPlainText(text);
        draft.body = RichPlainText::text(*draft.rich);
        // Read from the parsed document instead of the HTML, so an image that did not make it into
        // the document is not counted as shown.
        for (const auto& id : draft.rich->imageContentIDs()) kept.insert(InlineImages::normalize(id));
    } else {
        draft.body = text;
    }
    // The From address is kept as an identity only when it differs from the account's own and
    // matches an identity the account has. In other cases identityEmail stays empty.
    if (const MailAccount* account = findAccount(source->accountID); account && !original.from.empty()) {
        const std::string& from = original.from.front().email;
        if (text::asciiLowercased(from) != text::asciiLowercased(account->email) &&
            AccountIdentities::identityMatching(*account, from))
            draft.identityEmail = from;
    }

    std::vector<OutgoingAttachment> attachments;
    for (const auto& attachment : original.attachments) {
        // An attachment with a content ID has three ways to go: shown in the body, it keeps the
        // ID; inline but not shown, it is dropped; not inline, it falls through and is carried as
        // an ordinary file without the ID.
        if (attachment.contentID) {
            auto normalized = InlineImages::normalize(*attachment.contentID);
            if (kept.contains(normalized)) {
                attachments.push_back(carriedAttachment(attachment, std::move(normalized)));
                continue;
            }
            // An inline part the body no longer shows.
            if (attachment.isInline) continue;
        }
        attachments.push_back(carriedAttachment(attachment, {}));
    }
    // Called after the loop and with draft.id set, because the list is stored whole under that id.
    holdAttachments(draft, std::move(attachments));
    return draft;
}

}  // namespace corvane
