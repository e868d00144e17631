/*
 * Keeps a reply in separate pieces (headers, typed body, quote, signature and files) and joins
 * them into one draft only when it is journaled, saved, sent or opened in a window. The state
 * comes from start or restore, and edits then pass through journal, which keeps or drops the local
 * copy. autosave compares a key of the joined draft with the key of the last save to see whether
 * anything changed. Sending, opening in a window and discarding end in reset, which prepares an
 * empty reply under a new id. Work outside the class goes through ports_, and each port is tested
 * before use.
 */
#include "Writing/core/DockedReply.h"

#include <algorithm>

#include "Accounts/MailAccount.h"
#include "Compose/AccountIdentities.h"
#include "Compose/ComposePreflight.h"
#include "Compose/RichCompose.h"
#include "Compose/RichPlainText.h"
#include "Compose/TemplateEngine.h"
#include "MIME/MailAddress.h"
#include "MIME/OutgoingMessage.h"
#include "Support/LinuxWording.h"
#include "Support/Text.h"
#include "Writing/core/DraftJournalStore.h"

namespace corvane {

namespace {

// Cuts line breaks only; spaces and tabs stay, so "\r\n Hi \n" becomes " Hi ". The result points
// into the caller's text and must not outlive it.
std::string_view trimmedLineBreaks(std::string_view text) {
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

DockedReply::DockedReply(Ports ports) : ports_(std::move(ports)) {}

// Any body in the draft is dropped, because composeDraft writes it anew from the pieces. Nothing
// is journaled here, so an unused reply leaves no copy behind.
void DockedReply::start(ComposeDraft draft, QuotedOriginal quote, std::optional<std::string> signature,
                        std::string_view domain) {
    draft.body.clear();
    draft.rich.reset();
    domain_ = std::string(domain);
    if (!draft.messageID) draft.messageID = OutgoingMessage::makeMessageID(domain);
    draft_ = std::move(draft);
    quote_ = std::move(quote);
    signature_ = std::move(signature);
    body_ = {};
    attachments_.clear();
    replyAll_ = false;
    lastSaved_.reset();
    status_.clear();
    attachmentWarning_.reset();
    recipientProblem_.reset();
}

// Names the first address found in To, Cc and Bcc, in that order, and counts the others: three
// addresses with a first name of "Ann" give "To Ann, +2". Without a first name it falls back to
// the full name, then to the address.
std::string DockedReply::recipientSummary(const std::optional<ComposeDraft>& draft) {
    if (!draft) return "To";
    std::vector<MailAddress> all;
    for (const std::string* list : {&draft->to, &draft->cc, &draft->bcc})
        for (MailAddress& a : MailAddress::parseList(*list)) all.push_back(std::move(a));
    if (all.empty()) return "Add recipients";
    const MailAddress& first = all.front();
    std::string label = TemplateEngine::nameParts(first.name, first.email).first;
    if (label.empty()) label = first.name.value_or("");
    if (label.empty()) label = first.email;
    std::string summary = "To " + label;
    if (all.size() > 1) summary += ", +" + std::to_string(all.size() - 1);
    return summary;
}

// Shows the fields as typed, without parsing. To "A, B", an empty Cc and Bcc "C" give "A, B; C".
std::string DockedReply::recipientHelp() const {
    std::string help;
    if (!draft_) return help;
    for (const std::string* list : {&draft_->to, &draft_->cc, &draft_->bcc}) {
        if (list->empty()) continue;
        if (!help.empty()) help += "; ";
        help += *list;
    }
    return help;
}

std::string DockedReply::field(Field which) const {
    if (!draft_) return {};
    switch (which) {
    case Field::to: return draft_->to;
    case Field::cc: return draft_->cc;
    case Field::bcc: return draft_->bcc;
    }
    return {};
}

void DockedReply::setField(Field which, std::string text) {
    if (!draft_) return;
    switch (which) {
    case Field::to: draft_->to = std::move(text); break;
    case Field::cc: draft_->cc = std::move(text); break;
    case Field::bcc: draft_->bcc = std::move(text); break;
    }
    // An edit answers the send's complaint about the recipients.
    recipientProblem_.reset();
    journal();
}

// The caller supplies the recipients that fit the choice; they overwrite To and Cc, while Bcc
// stays.
void DockedReply::setReplyAll(bool all, std::string to, std::string cc) {
    if (!draft_) return;
    draft_->to = std::move(to);
    draft_->cc = std::move(cc);
    replyAll_ = all;
    recipientProblem_.reset();
    journal();
}

// Points the reply at another message. The draft keeps its id, its typed text, its files and Bcc,
// so the journal goes on with the same entry.
void DockedReply::retarget(const ComposeDraft& fresh, QuotedOriginal quote) {
    if (!draft_) return;
    draft_->to = fresh.to;
    draft_->cc = fresh.cc;
    draft_->subject = fresh.subject;
    draft_->inReplyTo = fresh.inReplyTo;
    draft_->references = fresh.references;
    draft_->replyMailbox = fresh.replyMailbox;
    draft_->replyUID = fresh.replyUID;
    // A reply the person has started writing keeps its sender.
    if (!hasText()) {
        draft_->accountID = fresh.accountID;
        draft_->identityEmail = fresh.identityEmail;
    }
    quote_ = std::move(quote);
    journal();
}

void DockedReply::selectSender(const Uuid& accountID, std::optional<std::string> email) {
    if (!draft_) return;
    // The old account's Drafts would otherwise keep a copy nobody edits any more; the next save
    // writes the reply to the new account.
    if (draft_->savedAsDraft && draft_->accountID != accountID && ports_.removeFromServer) {
        // Must run while draft_ still names the old account, since that is where the copy lies.
        ports_.removeFromServer(*draft_);
        draft_->savedAsDraft = false;
        // With no last key the reply counts as changed, even though its text is the same.
        lastSaved_.reset();
    }
    draft_->accountID = accountID;
    draft_->identityEmail = std::move(email);
    journal();
}

// Two accounts are enough, and so is a single account with two identities.
bool DockedReply::hasSeveralSenders(const std::vector<MailAccount>& accounts) {
    if (accounts.size() > 1) return true;
    return std::ranges::any_of(accounts, [](const MailAccount& a) { return AccountIdentities::allIdentities(a).size() >= 2; });
}

// Takes the pieces unjoined, so that restore can put them back as they were. Status, warnings and
// the last key are not part of it.
QuickReplyCenter::Saved DockedReply::saved(std::string targetID) const {
    QuickReplyCenter::Saved saved;
    if (draft_) saved.draft = *draft_;
    saved.targetID = std::move(targetID);
    saved.all = replyAll_;
    saved.text = body_.plain;
    saved.rich = body_.rich;
    saved.attachments = attachments_;
    saved.inlineImages = body_.images;
    saved.quote = quote_;
    saved.signature = signature_;
    return saved;
}

void DockedReply::restore(const QuickReplyCenter::Saved& saved) {
    draft_ = saved.draft;
    quote_ = saved.quote;
    signature_ = saved.signature;
    body_ = {saved.text, saved.rich, saved.inlineImages};
    attachments_ = saved.attachments;
    replyAll_ = saved.all;
    // A reply already saved as a draft is not saved again until it changes.
    lastSaved_.reset();
    // changeKey reads the draft, body, quote, signature and files, so they all have to be restored
    // before this line.
    if (saved.draft.savedAsDraft) lastSaved_ = changeKey();
    status_.clear();
}

// A picture alone counts as text, white space does not. Attached files are not looked at, so
// callers that care about them test attachments_ too.
bool DockedReply::hasText() const {
    return !text::trimWhitespaceAndNewlines(body_.plain).empty() || !body_.images.empty();
}

void DockedReply::bodyChanged(Body body) {
    body_ = std::move(body);
    journal();
}

void DockedReply::addAttachments(std::vector<OutgoingAttachment> files) {
    // Moving the files out leaves the vector's length as it was, so the test for an empty list
    // below still tells whether any came in.
    for (OutgoingAttachment& file : files) attachments_.push_back(std::move(file));
    // A file attached answers the warning that one was mentioned.
    if (!files.empty()) attachmentWarning_.reset();
    journal();
}

void DockedReply::removeAttachment(const Uuid& id) {
    const auto removed = std::erase_if(attachments_, [&](const OutgoingAttachment& a) { return a.id == id; });
    if (removed > 0 && !attachments_.empty()) attachmentWarning_.reset();
    journal();
}

// Joins the pieces into a copy and leaves draft_ unchanged, so repeated calls do not add the
// signature or the quote twice. Both formats use the order typed text, signature, quote.
std::optional<ComposeDraft> DockedReply::composeDraft() const {
    if (!draft_) return std::nullopt;
    ComposeDraft draft = *draft_;
    if (draft.format == ComposeFormat::rich) {
        std::vector<RichBlock> blocks = body_.rich ? body_.rich->blocks : std::vector<RichBlock>{};
        while (!blocks.empty() && blocks.back().paragraph() && blocks.back().paragraph()->isEmpty()) blocks.pop_back();
        const auto signature = RichCompose::signatureParagraphs(signature_);
        if (!signature.empty()) {
            blocks.emplace_back(RichParagraph{});
            for (const RichParagraph& p : signature) blocks.emplace_back(p);
        }
        blocks.emplace_back(quote_);
        RichDocument document{std::move(blocks)};
        // The plain body is read from the same document, so both versions say the same. It has to
        // happen before the document is moved into the draft.
        draft.body = RichPlainText::text(document);
        draft.rich = std::move(document);
        return draft;
    }
    std::string body(trimmedLineBreaks(body_.plain));
    const std::string_view signature = signature_ ? text::trimWhitespaceAndNewlines(*signature_) : std::string_view();
    if (!signature.empty()) {
        if (!body.empty()) body += "\n\n";
        // The usual signature separator of mail, whose trailing space belongs to it. "Hi" with the
        // signature "Ann" gives "Hi\n\n-- \nAnn\n\n" and then the quote.
        body += "-- \n";
        body += signature;
    }
    body += "\n\n";
    body += quote_.plainText();
    draft.body = std::move(body);
    return draft;
}

// Files first, then the pictures in the body. changeKey lists ids in this order, so a new order
// also counts as a change.
std::vector<OutgoingAttachment> DockedReply::allAttachments() const {
    std::vector<OutgoingAttachment> all = attachments_;
    all.insert(all.end(), body_.images.begin(), body_.images.end());
    return all;
}

// Built from the joined draft, so a changed signature or quote counts as well as typed text.
// Attachments are compared by id, not by their data.
std::optional<DockedReply::ChangeKey> DockedReply::changeKey() const {
    const auto draft = composeDraft();
    if (!draft) return std::nullopt;
    ChangeKey key{draft->content(), {}};
    for (const OutgoingAttachment& a : allAttachments()) key.attachments.push_back(a.id);
    return key;
}

// Called after edits to keep a local copy under the draft's id. Headers alone are not worth a
// copy, but a file without text is.
void DockedReply::journal() {
    if (!ports_.journal || !draft_) return;
    // Only a reply with something in it is kept; an emptied one drops its copy.
    if (!hasText() && attachments_.empty()) {
        ports_.journal->remove(draft_->id);
        return;
    }
    const auto draft = composeDraft();
    DraftJournalStore::Attachments files;
    for (OutgoingAttachment& a : allAttachments()) files.push_back(std::make_shared<const OutgoingAttachment>(std::move(a)));
    ports_.journal->save(draft_->id, *draft, std::move(files));
}

bool DockedReply::changedSinceSave() const {
    if (!canSend()) return false;
    const auto key = changeKey();
    // An empty lastSaved_ differs from any key, so a reply that was never saved counts as changed.
    return key && key != lastSaved_;
}

void DockedReply::autosave() {
    if (!canSend() || !ports_.saveOnServer) return;
    const auto key = changeKey();
    if (!key || key == lastSaved_) return;
    ComposeDraft draft = *composeDraft();
    draft.savedAsDraft = true;
    // Marked before the outcome is known, so discard or a change of account during the save also
    // asks for the server copy to be removed.
    draft_->savedAsDraft = true;
    status_ = "Saving…";
    std::weak_ptr<bool> alive = alive_;
    ports_.saveOnServer(draft, allAttachments(), [this, alive, key, draft](bool saved) {
        // The reply box may be gone when the save ends, so nothing of it is touched before this
        // test.
        if (alive.expired()) return;
        status_ = saved ? "Saved" : "Couldn't save";
        if (!saved) return;
        // The key from the start of the save: words typed while it ran differ from it and lead to
        // another save.
        lastSaved_ = key;
        if (ports_.journal) ports_.journal->noteSavedOnServer(draft);
    });
}

// The checks run before anything is handed over, and a blocked or refused send leaves the reply in
// place for another try.
DockedReply::SendResult DockedReply::send(bool archive, bool skipAttachmentCheck) {
    sendError_.clear();
    const auto draft = composeDraft();
    if (!draft || !canSend()) return SendResult::nothing;
    const auto report = ComposePreflight::check(draft->to, draft->cc, draft->bcc);
    if (auto summary = report.summary()) {
        recipientProblem_ = *summary;
        if (ports_.announce) ports_.announce(*summary + " Nothing was sent.");
        return SendResult::blocked;
    }
    // Empty fields can pass the check without a problem, so the number of recipients is tested
    // separately.
    if (report.recipientCount == 0) {
        recipientProblem_ = "Add a recipient to send.";
        return SendResult::blocked;
    }
    // Sending again over the warning, or with a file attached, answers the check.
    if (!skipAttachmentCheck && !attachmentWarning_ && attachments_.empty()) {
        auto match = AttachmentMention::detect(body_.plain, std::nullopt);
        // A mention of a picture is satisfied by one in the body, but a mention of another kind of
        // file is not.
        if (match && !(match->refersToImage && !body_.images.empty())) {
            if (ports_.announce)
                ports_.announce("You wrote " + match->phrase + " but nothing is attached. Press " +
                                LinuxWording::spokenKeys("⌘↩") + " again to send anyway.");
            attachmentWarning_ = std::move(match);
            pendingArchive_ = archive;
            return SendResult::blocked;
        }
    }
    if (ports_.enqueueSend) {
        auto queued = ports_.enqueueSend(*draft, allAttachments(), archive);
        if (!queued) {
            sendError_ = queued.error();
            return SendResult::refused;
        }
    }
    // Comes before reset, which gives draft_ a new id; afterwards the old entry could no longer be
    // named.
    if (ports_.journal) ports_.journal->remove(draft_->id);
    reset();
    return SendResult::sent;
}

// Hands the joined draft to a full window under its present id. The reset afterwards gives the box
// another id, so the two do not share a journal entry.
void DockedReply::openInComposeWindow() {
    const auto draft = composeDraft();
    if (!draft) return;
    // The journal copy is settled before the window opens, so the window never restores an
    // older copy over the draft it is handed.
    if (ports_.journal) {
        if (hasText() || !attachments_.empty()) {
            journal();
            // journal only hands the copy to the store; this call has it written before the window
            // opens.
            ports_.journal->writeNow(draft_->id);
        } else {
            ports_.journal->remove(draft_->id);
        }
    }
    if (ports_.openComposeWindow) ports_.openComposeWindow(*draft, allAttachments());
    reset();
}

// Both removals need the old id and account, so they come before reset.
void DockedReply::discard() {
    if (!draft_) return;
    if (draft_->savedAsDraft && ports_.removeFromServer) ports_.removeFromServer(*draft_);
    if (ports_.journal) ports_.journal->remove(draft_->id);
    reset();
}

// Recipients, subject, quote and signature carry over to the next reply, while start clears the
// text, files and warnings. Clearing savedAsDraft keeps a later discard from asking for the
// removal of a server copy the new reply does not have.
void DockedReply::reset() {
    if (draft_) {
        // The next reply in this box is a new draft with a Message-ID of its own.
        ComposeDraft fresh = *draft_;
        fresh.id = Uuid::random();
        fresh.messageID.reset();
        fresh.savedAsDraft = false;
        start(std::move(fresh), quote_, signature_, domain_);
    }
}

}  // namespace corvane
