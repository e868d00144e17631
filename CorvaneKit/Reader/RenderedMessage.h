#pragma once
// One message prepared for the reader: every piece of its body the reader, conversation and
// print pages and the reader cards show, worked out once when the message is opened. A plain
// value, copied into the reader's render cache.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Calendar/CalendarInvite.h"
#include "Codes/SignInLink.h"
#include "MIME/MailAttachment.h"
#include "Reader/HTMLDesign.h"
#include "Trust/LinkMismatch.h"
#include "Trust/SecureMessageInfo.h"

namespace corvane {

class URLComponents;

struct RenderedMessage {
    // The body for a page of its own: quoted text folded, risky links marked.
    std::string bodyHTML;
    // The same body as a fragment for another document (no style, title, html, head, body).
    std::string embeddedHTML;
    // Simple HTML mail only: the variants without the sender's colours, for dark pages.
    std::optional<std::string> neutralHTML;
    std::optional<std::string> neutralEmbeddedHTML;
    bool isHTML = false;
    HTMLDesign design = HTMLDesign::simple;
    // The HTML as sent would load something from the network.
    bool hasRemoteContent = false;
    std::vector<MailAttachment> attachments;
    // Links whose text names another site than the one they open, by LinkGuard::key.
    std::unordered_map<std::string, LinkMismatch> mismatchedLinks;
    std::optional<CalendarInvite> invite;
    // The best one-time code.
    std::optional<std::string> code;
    // A sign-in link that passed the link check.
    std::optional<SignInLink> signInLink;
    std::string plainText;
    // bodyHTML holds a folded quote block.
    bool hasQuotedText = false;
    std::string visiblePlainText;
    std::optional<std::string> quotedPlainText;
    std::optional<SecureMessageInfo> secureInfo;

    // The variant to show: the neutral one when asked for and the message is simple HTML with
    // such a variant, else the plain one; embedded or page form.
    const std::string& html(bool embedded, bool neutral) const;
    // The same, with every folded quote block open when quotes are to be shown.
    std::string html(bool embedded, bool neutral, bool showingQuotes) const;
    // The mismatch found for a clicked link, matched by its key.
    std::optional<LinkMismatch> mismatch(const URLComponents& url) const;
    std::optional<LinkMismatch> mismatch(std::string_view absoluteURL) const;

    friend bool operator==(const RenderedMessage&, const RenderedMessage&) = default;
};

}  // namespace corvane
