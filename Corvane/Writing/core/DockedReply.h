#pragma once
// The reply written in the box under an open message: its draft (recipients, threading, sending
// account, one Message-ID for every copy), the body as the editor last reported it, and the
// attached files. The composed draft adds the signature and the quote of the answered message,
// which the box never shows. Every change is journaled like a compose window's draft, but only
// while the reply holds text or files; an autosave to the Drafts mailbox is skipped while nothing
// (attachments included) changed since the last one. A hand-off to a compose window writes or
// removes the journal copy before the window opens; a discard removes the server copy after any
// save of the same Message-ID still running (the store keeps those in order).
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compose/AttachmentMention.h"
#include "Compose/QuotedOriginal.h"
#include "Compose/RichDocument.h"
#include "Kit/core/QuickReplyCenter.h"
#include "MIME/OutgoingAttachment.h"
#include "MailStore/core/ComposeDraft.h"

namespace corvane {

class DraftJournalStore;
struct MailAccount;

class DockedReply {
public:
    // The body as the editor reports it.
    struct Body {
        std::string plain;
        std::optional<RichDocument> rich;
        std::vector<OutgoingAttachment> images;  // inline images, with their Content-IDs
    };
    // What the box does through the store and the app.
    struct Ports {
        // Saves to the Drafts mailbox; `done(true)` once the server holds it.
        std::function<void(const ComposeDraft&, std::vector<OutgoingAttachment>, std::function<void(bool)>)> saveOnServer;
        std::function<void(const ComposeDraft&)> removeFromServer;
        std::function<std::expected<void, std::string>(const ComposeDraft&, std::vector<OutgoingAttachment>, bool archive)>
            enqueueSend;
        std::function<void(const ComposeDraft&, std::vector<OutgoingAttachment>)> openComposeWindow;
        // Says a text to assistive technologies.
        std::function<void(const std::string&)> announce;
        std::shared_ptr<DraftJournalStore> journal;
    };

    explicit DockedReply(Ports ports);

    // A fresh reply: the draft's body emptied (the quote is added when composed), a Message-ID
    // made when it has none.
    // `domain` is the sending account's mail domain (the local one when empty).
    void start(ComposeDraft draft, QuotedOriginal quote, std::optional<std::string> signature, std::string_view domain);
    const std::optional<ComposeDraft>& draft() const { return draft_; }

    // The recipients. The chip reads "To", "Add recipients", "To Anna" or "To Anna, +2" (all
    // three lists counted, named by the first person's first name); its help is the lists as
    // typed, joined with "; ".
    enum class Field { to, cc, bcc };
    static std::string recipientSummary(const std::optional<ComposeDraft>& draft);
    std::string recipientSummary() const { return recipientSummary(draft_); }
    std::string recipientHelp() const;
    std::string field(Field which) const;
    void setField(Field which, std::string text);
    // Reply or reply to all: the answered message's recipients for that mode.
    void setReplyAll(bool all, std::string to, std::string cc);
    bool replyAll() const { return replyAll_; }
    // The reply moves to another message of the conversation (the one selected): its recipients,
    // subject, threading and quote come from `fresh`; the sender too while nothing is written.
    // The body, Bcc and Message-ID stay.
    void retarget(const ComposeDraft& fresh, QuotedOriginal quote);
    // The quote, made after the reply started (a large message's, made off the window's thread).
    void setQuote(QuotedOriginal quote) { quote_ = std::move(quote); }
    // No address: the account's own.
    void selectSender(const Uuid& accountID, std::optional<std::string> email);
    // More than one account, or one with two identities or more.
    static bool hasSeveralSenders(const std::vector<MailAccount>& accounts);

    // The unsent reply as the quick-reply center keeps it between visits, and back.
    QuickReplyCenter::Saved saved(std::string targetID) const;
    void restore(const QuickReplyCenter::Saved& saved);
    const Body& body() const { return body_; }
    // The signature the composed draft adds under the body.
    const std::optional<std::string>& signature() const { return signature_; }

    void bodyChanged(Body body);
    void addAttachments(std::vector<OutgoingAttachment> files);
    void removeAttachment(const Uuid& id);
    const std::vector<OutgoingAttachment>& attachments() const { return attachments_; }
    // Text other than white space, or an inline image.
    bool hasText() const;
    bool canSend() const { return draft_ && (hasText() || !attachments_.empty()); }

    // The draft to save, send or hand over: the body, then the signature and the quote.
    std::optional<ComposeDraft> composeDraft() const;
    // The attached files followed by the body's inline images.
    std::vector<OutgoingAttachment> allAttachments() const;

    // Saves to the Drafts mailbox unless nothing changed since the last save.
    void autosave();
    bool changedSinceSave() const;
    // "Saving…", "Saved", "Couldn't save", or empty.
    const std::string& status() const { return status_; }
    // Queues the reply once its recipients pass and no attachment it mentions is missing (unless
    // the check is skipped, or the person sends again over the warning); the error's text when
    // the outbox refused it. A queued reply starts the box afresh.
    enum class SendResult { nothing, blocked, refused, sent };
    SendResult send(bool archive, bool skipAttachmentCheck = false);
    const std::string& sendError() const { return sendError_; }
    // What stopped the last send, shown in the box's banner; the attachment warning wins.
    const std::optional<AttachmentMention::Match>& attachmentWarning() const { return attachmentWarning_; }
    bool pendingArchive() const { return pendingArchive_; }
    const std::optional<std::string>& recipientProblem() const { return recipientProblem_; }
    void dismissAttachmentWarning() { attachmentWarning_.reset(); }
    void dismissRecipientProblem() { recipientProblem_.reset(); }
    void openInComposeWindow();
    void discard();

private:
    // The composed content and the attachments' ids: what a save would write.
    struct ChangeKey {
        ComposeDraft::Content content;
        std::vector<Uuid> attachments;
        friend bool operator==(const ChangeKey&, const ChangeKey&) = default;
    };
    std::optional<ChangeKey> changeKey() const;
    void journal();
    void reset();

    Ports ports_;
    std::optional<ComposeDraft> draft_;
    QuotedOriginal quote_;
    std::optional<std::string> signature_;
    std::string domain_;
    Body body_;
    std::vector<OutgoingAttachment> attachments_;
    bool replyAll_ = false;
    std::optional<ChangeKey> lastSaved_;
    std::string status_;
    std::optional<AttachmentMention::Match> attachmentWarning_;
    bool pendingArchive_ = false;
    std::optional<std::string> recipientProblem_;
    std::string sendError_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for save completions
};

}  // namespace corvane
