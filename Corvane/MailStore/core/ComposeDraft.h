#pragma once
// The draft of one compose window, as far as the store reads and writes it (the compose window
// owns the rest of the record).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/ComposeFormat.h"
#include "Compose/RichDocument.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct ComposeDraft {
    Uuid id;
    std::optional<Uuid> accountID;
    std::string to;
    std::string cc;
    std::string bcc;
    std::string subject;
    std::string body;
    std::optional<std::string> inReplyTo;
    std::vector<std::string> references;
    std::optional<std::string> messageID;
    std::optional<std::string> identityEmail;
    std::optional<ComposeFormat> format;
    std::optional<std::string> replyMailbox;  // the answered message's mailbox path
    std::optional<std::uint32_t> replyUID;    // and its UID there
    bool savedAsDraft = false;                // a Drafts copy exists
    bool hasPendingAttachments = false;       // the store holds attachments for the window to take
    std::optional<Uuid> templateID;
    std::optional<RichDocument> rich;  // the rich format's document

    // The text and optional HTML to send: rich gives the plain text alone when the document has
    // no formatting, else the text (wrapped at 78 columns unless `unwrapped`) and an HTML
    // document; Markdown the wrapped source and its rendered HTML; plain the body alone.
    struct BodyParts {
        std::string text;
        std::optional<std::string> html;
    };
    BodyParts bodyParts(bool unwrapped) const;

    // What the person edits: equal contents mean nothing to save. The reply context, the ids and
    // the flags never count, nor a rich document left over after a switch to another format.
    struct Content {
        std::optional<Uuid> accountID;
        std::string to;
        std::string cc;
        std::string bcc;
        std::string subject;
        std::string body;
        std::optional<ComposeFormat> format;
        std::optional<RichDocument> rich;  // only while the format is rich
        std::optional<std::string> identityEmail;
        friend bool operator==(const Content&, const Content&) = default;
    };
    Content content() const;

    friend bool operator==(const ComposeDraft&, const ComposeDraft&) = default;
};

// One object keyed by the field names; absent optional fields are left out, never null. Reading
// requires id, to, cc, bcc, subject, body, references, savedAsDraft and hasPendingAttachments;
// a mistyped or malformed value anywhere fails the whole draft; unknown keys are ignored. Shared
// by the draft journal and the AI apps' drafts file.
template <>
struct JsonCodec<ComposeDraft> {
    static void write(const JsonWriter& out, const ComposeDraft& draft);
    static JsonResult<ComposeDraft> read(const JsonReader& in);
};

}  // namespace corvane
