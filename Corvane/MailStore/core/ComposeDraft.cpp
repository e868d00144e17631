/*
 * Turns a compose draft into the three forms the rest of the program needs: the text and HTML to
 * send, the content compared to tell whether anything needs saving, and its JSON record. The body
 * to send comes from the rich document or from the body text, depending on the format. The JSON
 * codec carries the whole draft, including the reply context and flags that the compared content
 * leaves out.
 */
#include "MailStore/core/ComposeDraft.h"

#include "Compose/MarkdownRenderer.h"
#include "Compose/PlainTextWrapper.h"
#include "Compose/RichCompose.h"
#include "Compose/RichPlainText.h"

namespace corvane {

// A draft with no format counts as plain. A rich draft without its document leaves the switch and
// ends at the same last return, so its body text goes out without HTML.
ComposeDraft::BodyParts ComposeDraft::bodyParts(bool unwrapped) const {
    switch (format.value_or(ComposeFormat::plain)) {
        case ComposeFormat::rich: {
            // Without its document a rich draft has only its text.
            if (!rich) break;
            if (rich->isPlain()) return BodyParts{RichPlainText::text(*rich), std::nullopt};
            auto parts = RichCompose::bodyParts(*rich);
            // Unwrapping replaces only the text; the HTML is the same either way.
            return BodyParts{unwrapped ? RichPlainText::text(*rich) : std::move(parts.text),
                             std::move(parts.html)};
        }
        case ComposeFormat::markdown: {
            auto rendered = MarkdownRenderer::render(body);
            return BodyParts{unwrapped ? body : std::move(rendered.text), std::move(rendered.html)};
        }
        case ComposeFormat::plain:
            break;
    }
    return BodyParts{body, std::nullopt};
}

ComposeDraft::Content ComposeDraft::content() const {
    const bool isRich = format && *format == ComposeFormat::rich;
    // The initializer goes by position, and five neighbouring fields are strings, so the order
    // must match Content: swapping cc and bcc would still compile. A document left from an earlier
    // rich format becomes nullopt here, so it can't make two Markdown drafts differ.
    return Content{accountID,    to, cc, bcc, subject, body, format, isRich ? rich : std::nullopt,
                   identityEmail};
}

void JsonCodec<ComposeDraft>::write(const JsonWriter& out, const ComposeDraft& d) {
    JsonObjectWriter object = out.object();
    object.set("id", d.id)
        .set("accountID", d.accountID)
        .set("to", d.to)
        .set("cc", d.cc)
        .set("bcc", d.bcc)
        .set("subject", d.subject)
        .set("body", d.body)
        .set("inReplyTo", d.inReplyTo)
        .set("references", d.references)
        .set("replyMailbox", d.replyMailbox)
        .set("replyUID", d.replyUID)
        .set("messageID", d.messageID)
        .set("savedAsDraft", d.savedAsDraft)
        .set("hasPendingAttachments", d.hasPendingAttachments)
        .set("templateID", d.templateID)
        .set("format", d.format)
        .set("rich", d.rich)
        .set("identityEmail", d.identityEmail);
}

// The keys must match those of write. A field added later as required would make records saved
// without it fail to read, while an optional one keeps its default.
JsonResult<ComposeDraft> JsonCodec<ComposeDraft>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    ComposeDraft d;
    object.required("id", d.id)
        .optional("accountID", d.accountID)
        .required("to", d.to)
        .required("cc", d.cc)
        .required("bcc", d.bcc)
        .required("subject", d.subject)
        .required("body", d.body)
        .optional("inReplyTo", d.inReplyTo)
        .required("references", d.references)
        .optional("replyMailbox", d.replyMailbox)
        .optional("replyUID", d.replyUID)
        .optional("messageID", d.messageID)
        .required("savedAsDraft", d.savedAsDraft)
        .required("hasPendingAttachments", d.hasPendingAttachments)
        .optional("templateID", d.templateID)
        .optional("format", d.format)
        .optional("rich", d.rich)
        .optional("identityEmail", d.identityEmail);
    return object.result(std::move(d));
}

}  // namespace corvane
