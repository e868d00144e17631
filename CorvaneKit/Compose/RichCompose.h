#pragma once
// The small decisions between a received or stored message and the body a person starts
// writing: which format a stored draft was written in, the starting documents of a new message,
// a reply and a forward (with the signature under its separator), and the two body parts of a
// rich document. Pure functions.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/ComposeFormat.h"

namespace corvane {

struct ParsedMessage;
struct QuotedOriginal;
struct RichDocument;
struct RichParagraph;

struct RichCompose {
    struct BodyParts {
        std::string text;  // plain text wrapped at 78 columns
        std::string html;  // a complete HTML document
        friend bool operator==(const BodyParts&, const BodyParts&) = default;
    };

    // The X-Corvane-Format header when it names a format (spaces and tabs around it and letter
    // case ignored); else rich when the message has an HTML body (even an empty one), else plain.
    static ComposeFormat format(const ParsedMessage& message);
    // "-- " and one paragraph per line of the trimmed signature, its lines read as inline
    // Markdown; empty for a missing or blank signature.
    static std::vector<RichParagraph> signatureParagraphs(const std::optional<std::string>& signature);
    // One empty paragraph, or two and the signature paragraphs.
    static RichDocument newDocument(const std::optional<std::string>& signature);
    // A new message that starts with a text given as plain text (a link's body): one paragraph per
    // line, read as nothing but text, with the signature paragraphs where the plain-text
    // signature rule puts the block (below the text, above a text that begins with two line
    // breaks, alone for a blank text).
    static RichDocument newDocument(std::string_view text, const std::optional<std::string>& signature);
    // Two empty paragraphs, the signature paragraphs and one more empty paragraph when there is a
    // signature, then the quoted original.
    static RichDocument replyDocument(const QuotedOriginal& quoting,
                                      const std::optional<std::string>& signature);
    static BodyParts bodyParts(const RichDocument& document);
    // "<html><body>" + fragment + "</body></html>".
    static std::string htmlDocument(std::string_view fragment);
    // The html, head and body tags removed (whole names, any case); what lies between them stays.
    static std::string stripDocumentWrapper(std::string_view html);
};

}  // namespace corvane
