/*
 * Derives a whole RenderedMessage from one HTML string, chosen at the start of the render and left
 * unchanged after that. Quote folding and link marking work on copies that become the displayed
 * bodies, while the design class, the remote-content test and the link checks read the unmarked
 * string. A message without HTML takes a plain path through the same steps. The attachment list
 * comes last among the detectors it depends on, since it needs both the invitation and the
 * secure-message result.
 */
#include "Reader/ReaderRender.h"

#include <string_view>

#include "Calendar/CalendarInvite.h"
#include "Codes/OneTimeCode.h"
#include "MIME/HTMLSanitizer.h"
#include "MIME/HTMLText.h"
#include "MIME/InlineImages.h"
#include "MIME/MessageHTML.h"
#include "MIME/ParsedMessage.h"
#include "MIME/QuoteFolder.h"
#include "Reader/DarkModeReformatter.h"
#include "Reader/HTMLDesignDetector.h"
#include "Reader/HTMLQuoteFolder.h"
#include "Reader/LinkGuard.h"
#include "Trust/LinkInspector.h"
#include "Trust/SecureMessageDetector.h"

namespace corvane::ReaderRender {
namespace {

// Shared by render and listedAttachments so both apply the same filter; render passes in the
// secure-message result it already has instead of detecting twice.
std::vector<MailAttachment> listed(const ParsedMessage& message, const std::optional<SecureMessageInfo>& secureInfo,
                                   bool inviteFound) {
    std::vector<MailAttachment> attachments = SecureMessageDetector::listedAttachments(message, secureInfo);
    if (inviteFound)
        std::erase_if(attachments, [](const MailAttachment& attachment) {
            // Both tests must hold: a calendar part named "meeting.ics" stays listed, one named
            // "attachment-2.ics" goes, and "attachment-2.pdf" stays unless it counts as a calendar
            // part.
            return ICalendar::isCalendarAttachment(attachment) && attachment.filename.starts_with("attachment-");
        });
    return attachments;
}

}  // namespace

std::vector<MailAttachment> listedAttachments(const ParsedMessage& message, bool inviteFound) {
    return listed(message, SecureMessageDetector::detect(message), inviteFound);
}

std::optional<SignInLink> checkedSignInLink(const SignInLink& link, const std::set<std::string>& knownDomains) {
    const std::optional<LinkInspection> inspection = LinkInspector::inspect(link.url.string(), knownDomains);
    if (!inspection) return std::nullopt;
    // Only a severe warning drops the link; a milder one lets it through unchanged.
    if (inspection->warning && inspection->warning->isSevere()) return std::nullopt;
    return link;
}

RenderedMessage render(const ParsedMessage& message, std::optional<std::string_view> shieldedHTML,
                       const icu::Calendar& calendar, const std::set<std::string>& knownDomains) {
    RenderedMessage rendered;

    // The HTML as the sender wrote it, made safe.
    std::optional<std::string> html;
    // An empty shielded string counts as absent. Sanitising runs before the inline images are
    // resolved, so the sanitizer sees the message's own markup without the embedded image data.
    if (shieldedHTML && !shieldedHTML->empty())
        html = std::string(*shieldedHTML);
    else if (message.htmlBody)
        html = InlineImages::resolve(HTMLSanitizer::sanitize(*message.htmlBody), message.attachments);

    // Folded and marked, in page and embedded form.
    if (html) {
        std::optional<std::string> folded = HTMLQuoteFolder::fold(*html);
        // When folding returns nothing, the unfolded HTML is marked instead, so both forms below
        // always have a body.
        const std::string marked = LinkInspector::markRiskyLinks(folded ? *folded : *html, knownDomains);
        rendered.bodyHTML = MessageHTML::body(message, false, marked, true);
        rendered.embeddedHTML = MessageHTML::body(message, true, marked, true);
    } else {
        // Without HTML the order turns round: the body must be built first, because there is no
        // markup to mark until then.
        rendered.bodyHTML = LinkInspector::markRiskyLinks(MessageHTML::body(message, false, std::nullopt, true), knownDomains);
        rendered.embeddedHTML =
            LinkInspector::markRiskyLinks(MessageHTML::body(message, true, std::nullopt, true), knownDomains);
    }

    // The plain text and its quote.
    rendered.plainText = message.plainText();
    QuoteFolder::PlainSplit split = QuoteFolder::foldPlain(rendered.plainText);
    rendered.visiblePlainText = std::move(split.visible);
    rendered.quotedPlainText = std::move(split.quoted);

    // Design and the colour-free variants, judged on the sender's HTML.
    if (html) {
        rendered.design = HTMLDesignDetector::classify(*html);
        if (rendered.design == HTMLDesign::simple) {
            // The variants start from the finished bodies, so they keep the folds and link marks;
            // other designs get none.
            rendered.neutralHTML = DarkModeReformatter::neutralize(rendered.bodyHTML);
            rendered.neutralEmbeddedHTML = DarkModeReformatter::neutralize(rendered.embeddedHTML);
        }
    }

    // The invitation, the secure-message state, remote content and the listed attachments.
    rendered.invite = ICalendar::inviteIn(message, calendar);
    rendered.secureInfo = SecureMessageDetector::detect(message);
    rendered.hasRemoteContent = html && HTMLText::hasRemoteContent(*html);
    // Must follow the two detections above, whose results it takes.
    rendered.attachments = listed(message, rendered.secureInfo, rendered.invite.has_value());

    // Mismatched links, the one-time code and a checked sign-in link.
    if (html) rendered.mismatchedLinks = LinkGuard::mismatches(*html);
    rendered.code = OneTimeCode::best(rendered.plainText, message.subject);
    if (const auto found = SignInLink::find(message.subject, rendered.plainText,
                                            html ? std::optional<std::string_view>(*html) : std::nullopt))
        rendered.signInLink = checkedSignInLink(*found, knownDomains);

    // Whether a quote was folded away, and whether the body is HTML.
    rendered.hasQuotedText = QuoteFolder::hasFoldedQuote(rendered.bodyHTML);
    rendered.isHTML = html.has_value();
    return rendered;
}

}  // namespace corvane::ReaderRender
