#pragma once
// The state of one compose window and the values derived from it; the window's adapter and views
// read and change it on the main thread. Attachments are held by shared pointer and compared by
// identity, so a keystroke, a snapshot or an autosave never copies their bytes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compose/AttachmentMention.h"
#include "Compose/MailTemplate.h"
#include "MIME/OutgoingAttachment.h"
#include "MailStore/core/ComposeDraft.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

class DraftJournalStore;
class MailStore;

// What the attachment reader hands back for a batch of files.
struct ComposeAttachmentReadResult {
    std::vector<std::shared_ptr<const OutgoingAttachment>> loaded;
    std::vector<std::string> failed;
    std::vector<std::string> tooLarge;
};

class ComposeView {
public:
    using Attachment = std::shared_ptr<const OutgoingAttachment>;

    // The editable content at one moment: only for telling whether anything changed since the last
    // save. Reply data, the saved flag, the template, the send time and the reminder never count.
    // The content is shared: every snapshot taken while the draft stays the same holds one copy,
    // so a window with a body of megabytes doesn't copy it at each look.
    struct Snapshot {
        std::shared_ptr<const ComposeDraft::Content> content;
        std::vector<Uuid> attachmentIDs;
        friend bool operator==(const Snapshot& a, const Snapshot& b) {
            const bool sameContent =
                a.content == b.content || (a.content && b.content && *a.content == *b.content);
            return sameContent && a.attachmentIDs == b.attachmentIDs;
        }
    };

    // The header fields that can hold the keyboard focus.
    enum class Field { to, cc, bcc, subject };

    // The outcome of the latest draft save.
    struct SaveState {
        enum class Kind { idle, saving, saved, noDraftsMailbox, failed };
        Kind kind = Kind::idle;
        Date savedAt{};  // for saved
        static SaveState saved(Date at) { return {Kind::saved, at}; }
        friend bool operator==(const SaveState& a, const SaveState& b) {
            return a.kind == b.kind && (a.kind != Kind::saved || a.savedAt == b.savedAt);
        }
    };

    // The written part and the quoted tail of a body: the tail starts at the first line that is
    // the signature separator "-- ", begins with ">", is an "On … wrote:" line or starts a
    // forwarded message.
    struct QuotedSplit {
        std::string written;
        std::string tail;
        friend bool operator==(const QuotedSplit&, const QuotedSplit&) = default;
    };
    static QuotedSplit quotedTextStart(std::string_view text);
    // The part of the authored text a rewrite sends, and so the only part it may replace: from the
    // start up to the provider's limit, and never past an inline image, which can't be sent.
    static std::string rewritableText(std::string_view authored);

    // What the window runs through; the store and the journal outlive every window. Without a
    // store the window only holds its state (the lifecycle operations need one).
    struct Services {
        std::shared_ptr<MailStore> store;
        std::shared_ptr<DraftJournalStore> journal;
        std::function<void()> dismiss = [] {};
        // The editor: hand a pending edit to the draft now; close the template pop-up.
        std::function<void()> flushEditor = [] {};
        std::function<void()> dismissTemplatePopup = [] {};
        // The text the person wrote above the quote and the signature, as the editor shows it
        // (empty: the draft's body is searched instead).
        std::function<std::string()> authoredText = [] { return std::string(); };
        // Spoken to assistive technologies without moving the focus.
        std::function<void(const std::string&)> announce = [](const std::string&) {};
        // The sender just used, for the From menu's recents.
        std::function<void(const std::optional<Uuid>&, const std::optional<std::string>&)>
            recordRecentSender = [](const std::optional<Uuid>&, const std::optional<std::string>&) {};
        // Swaps the old identity's signature for the new one in the editor's body, keeping the
        // rest of the text and its formatting; false without an editor (the draft's body is then
        // changed as text).
        std::function<bool(const std::optional<std::string>&, const std::optional<std::string>&)> replaceSignature =
            [](const std::optional<std::string>&, const std::optional<std::string>&) { return false; };
        // A state change the views should show.
        std::function<void()> changed = [] {};
    };

    // The one banner above the send bar, if any.
    struct Banner {
        enum class Kind { forgottenAttachment, recipientProblems, error };
        Kind kind;
        std::string text;
        friend bool operator==(const Banner&, const Banner&) = default;
    };

    ComposeView(ComposeDraft draft, std::vector<Attachment> attachments = {},
                std::optional<Date> sendAt = std::nullopt, std::optional<int> followUpDays = std::nullopt);
    ComposeView(Services services, ComposeDraft draft, std::vector<Attachment> attachments = {},
                std::optional<Date> sendAt = std::nullopt, std::optional<int> followUpDays = std::nullopt);
    ~ComposeView();
    ComposeView(const ComposeView&) = delete;
    ComposeView& operator=(const ComposeView&) = delete;

    // --- Lifecycle (main thread) ---------------------------------------------------------------
    // Once, when the window first shows: the account, a Message-ID, handed-over attachments, the
    // unedited starting point, the first focus and a template's blanks.
    void prepareOnFirstAppearance();
    // After every change of the content: a save 4 s after the last one.
    void scheduleAutosave();
    // Stores the draft in the account's Drafts mailbox when it changed (or when asked to).
    void saveDraft(bool explicitRequest);
    // Closes at once when there is nothing to lose, else asks.
    void requestDiscard();
    // Ends the window and removes the draft here and on the server.
    void discard();
    // The window went away: one last save of unsaved content.
    void saveOnDisappear();

    static constexpr auto kAutosaveDelay = std::chrono::seconds(4);

    // --- Sending (main thread, never suspends) ---------------------------------------------------
    // Checks the recipients and, unless told to skip it, a mention of a missing attachment; then
    // hands the draft to the outbox and closes the window, or leaves it open with a banner.
    void send(bool archive, bool skipAttachmentCheck);
    // The attachment phrase of the written text when nothing is attached (a picture phrase is
    // answered by an inline image).
    std::optional<AttachmentMention::Match> forgottenAttachment() const;
    // The recipient banner's Edit: shows and focuses the field of the first problem.
    void editRecipientProblem();
    std::optional<Banner> banner() const;
    // The warning triangle's sentences of one recipient row ("to", "cc" or "bcc"), one a line:
    // only after a send found problems, and following the typing from then on; empty otherwise.
    std::string recipientProblems(std::string_view field) const;
    // Send and Send & Archive: not while sending, without an account, or while files are read.
    bool canSend() const;

    // --- The sender (main thread) ----------------------------------------------------------------
    // Sends from `accountID` as `identityEmail` (none: the account's own address): the body's
    // signature follows the new identity, and a saved draft's copy in the old account's Drafts is
    // removed (the next save writes it to the new account).
    void chooseSender(const std::optional<Uuid>& accountID, const std::optional<std::string>& identityEmail);
    // --- The body editor (main thread) -----------------------------------------------------------
    // Settles the body before the editor loads it: a draft without a format is plain; a rich draft
    // keeps its document only while the document's text is the body (else the body becomes an
    // unformatted document); attachments the rich body shows move to the inline images, and the
    // rest lose their content IDs.
    void settleBody();
    // The editor's latest body. Inline images the window already holds are kept (with their ids)
    // when their content ID and bytes are unchanged, so an unchanged image never counts as an edit.
    void editorChanged(std::string plain, std::optional<RichDocument> rich, std::vector<OutgoingAttachment> images);
    // The body is now in `format`; `leftImages` (the images a switch away from rich text took out
    // of the body) become ordinary attachments.
    void formatSwitched(ComposeFormat format, std::vector<OutgoingAttachment> leftImages);

    // --- Attachments (main thread) ---------------------------------------------------------------
    // `count` files were read: `loadingAttachments` goes down by it; unless the window finished,
    // the loaded ones are appended and the refused ones named in `error` (an add that refused
    // nothing leaves an older error). `byteCount` writes the size limit as the locale does.
    void finishAdding(ComposeAttachmentReadResult result, int count,
                      const std::function<std::string(std::uint64_t)>& byteCount);
    // The same for the files the window was opened with (handed in by another program): while the
    // window is still as it opened, they become part of that unedited start, so a window nobody
    // touched saves nothing to the server.
    void finishAddingStartingFiles(ComposeAttachmentReadResult result, int count,
                                   const std::function<std::string(std::uint64_t)>& byteCount);
    void removeAttachment(const Uuid& id);
    // Over 18 MiB of regular attachments: the strip warns that servers may refuse them.
    bool showsSizeWarning() const;
    // "Attaching…", "Attaching 2 files…"; empty while nothing loads.
    std::string loadingText() const;
    // The reminder chip: "1 day", else the number and " days".
    static std::string reminderText(int days);

    ComposeDraft draft;
    std::vector<Attachment> attachments;
    std::vector<Attachment> inlineImages;
    bool showBcc = false;
    bool showCc = false;
    bool sending = false;
    std::optional<std::string> error;
    bool confirmDiscard = false;
    bool dropTargeted = false;
    std::optional<Snapshot> lastSaved;
    SaveState saveState;
    bool finished = false;
    bool appeared = false;
    int loadingAttachments = 0;
    std::optional<Date> sendAt;
    bool showSendLater = false;
    std::optional<int> followUpDays;
    bool showReminder = false;
    bool rewriting = false;
    bool pendingArchive = false;
    bool showRecipientProblems = false;
    bool showFormat = false;
    bool showLink = false;
    std::optional<Field> focus;
    std::optional<MailTemplate> templateToFill;
    std::optional<AttachmentMention::Match> attachmentWarning;

    Snapshot currentSnapshot() const;
    // The content part of it: one shared copy while the draft stays the same.
    std::shared_ptr<const ComposeDraft::Content> currentContent() const;
    // Whether the window holds exactly `snapshot`, compared in place: a megabyte body is never
    // copied to find out.
    bool holds(const Snapshot& snapshot) const;
    bool holdsContent(const ComposeDraft::Content& content) const;
    // Regular attachments, then inline images: what saves and sends carry.
    std::vector<Attachment> allAttachments() const;
    bool hasContent() const;
    // Bytes of the regular attachments; inline images travel with the body.
    std::uint64_t attachmentBytes() const;
    // To, Cc and Bcc joined with U+0001: watched to check the recipients again.
    std::string recipientsKey() const;
    bool needsSave() const;
    // The subject, else "New Message".
    std::string title() const;
    // The subtitle: "", "Saving…", "Saved <time>", "Edited", "No Drafts mailbox", "Couldn't save";
    // `timeOfDay` gives the time in the person's short style.
    std::string statusText(const std::function<std::string(Date)>& timeOfDay) const;

private:
    // The content of the latest snapshot, handed out again while the draft still holds it.
    mutable std::shared_ptr<const ComposeDraft::Content> snapshotContent_;
    // The store's calls take attachments by value: copies of the records, which share the bytes.
    static std::vector<OutgoingAttachment> copies(const std::vector<Attachment>& attachments);

    Services services_;
    // Raised by every (re)scheduling and by the end of the window: a pending autosave whose number
    // is no longer current does nothing.
    std::uint64_t autosaveRound_ = 0;
    // Cleared when the window goes: work that finishes later checks it before touching the state.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace corvane
