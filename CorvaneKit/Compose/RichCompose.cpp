/*
 * Builds the starting documents for new messages and replies, and turns a finished document into
 * its plain and HTML bodies. The document builders share one helper that makes the signature
 * paragraphs, and each places them differently around the user's text or the quote. Nothing is
 * kept between calls.
 */
#include "Compose/RichCompose.h"

#include "Compose/MarkdownRenderer.h"
#include "Compose/PlainTextWrapper.h"
#include "Compose/RichDocument.h"
#include "Compose/RichHTMLWriter.h"
#include "Compose/RichPlainText.h"
#include "MIME/MessageHTML.h"
#include "MIME/ParsedMessage.h"
#include "Support/Text.h"

namespace corvane {

ComposeFormat RichCompose::format(const ParsedMessage& message) {
    // A header value that names no known format is ignored, and the choice then falls to whether
    // the message has an HTML body.
    if (const auto header = message.headers.first("X-Corvane-Format"))
        if (const auto named =
                ComposeFormat::fromRawValue(text::lowercased(text::trimSpacesAndTabs(*header))))
            return *named;
    return message.htmlBody ? ComposeFormat::rich : ComposeFormat::plain;
}

// An empty result means there is no signature, and the callers test for that. A null signature and
// one of only white space both give it, so "-- " never stands alone.
std::vector<RichParagraph> RichCompose::signatureParagraphs(const std::optional<std::string>& signature) {
    if (!signature) return {};
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(*signature);
    if (trimmed.empty()) return {};
    std::vector<RichParagraph> paragraphs{RichParagraph::fromText("-- ")};
    for (const std::string_view line : text::splitLinesAtLFOrCRLF(trimmed)) {
        RichParagraph paragraph;
        paragraph.runs = MarkdownRenderer::runs(line);
        paragraphs.push_back(std::move(paragraph));
    }
    return paragraphs;
}

RichDocument RichCompose::newDocument(const std::optional<std::string>& signature) {
    const std::vector<RichParagraph> lines = signatureParagraphs(signature);
    RichDocument document;
    document.blocks.emplace_back(RichParagraph());
    if (lines.empty()) return document;
    // Separates the signature from the paragraph above: "Ann" gives four blocks, two empty ones,
    // "-- " and "Ann".
    document.blocks.emplace_back(RichParagraph());
    for (const RichParagraph& line : lines) document.blocks.emplace_back(line);
    return document;
}

RichDocument RichCompose::newDocument(std::string_view text, const std::optional<std::string>& signature) {
    const std::vector<RichParagraph> lines = signatureParagraphs(signature);
    // Blank text survives only without a signature; with one, the layout of an empty new message
    // replaces it.
    if (text::trimWhitespaceAndNewlines(text).empty())
        return lines.empty() ? RichDocument::fromPlainText(text) : newDocument(signature);
    if (lines.empty()) return RichDocument::fromPlainText(text);
    RichDocument document;
    if (text.starts_with("\n\n")) {
        // The block (two empty lines, the signature) stands above the text, which keeps its own
        // two line breaks after it.
        document.blocks.emplace_back(RichParagraph());
        document.blocks.emplace_back(RichParagraph());
        for (const RichParagraph& line : lines) document.blocks.emplace_back(line);
        // The break between the last signature line and the next block stands for the first of the
        // two line feeds, so only the second is passed on.
        for (auto& block : RichDocument::fromPlainText(text.substr(1)).blocks)
            document.blocks.push_back(std::move(block));
        return document;
    }
    document = RichDocument::fromPlainText(text);
    document.blocks.emplace_back(RichParagraph());
    for (const RichParagraph& line : lines) document.blocks.emplace_back(line);
    return document;
}

RichDocument RichCompose::replyDocument(const QuotedOriginal& quoting,
                                        const std::optional<std::string>& signature) {
    const std::vector<RichParagraph> lines = signatureParagraphs(signature);
    RichDocument document;
    document.blocks.emplace_back(RichParagraph());
    document.blocks.emplace_back(RichParagraph());
    if (!lines.empty()) {
        for (const RichParagraph& line : lines) document.blocks.emplace_back(line);
        document.blocks.emplace_back(RichParagraph());
    }
    // The quote is the last block. It is the third without a signature, and the sixth with the
    // signature "Ann", which adds "-- ", "Ann" and an empty paragraph.
    document.blocks.emplace_back(quoting);
    return document;
}

RichCompose::BodyParts RichCompose::bodyParts(const RichDocument& document) {
    // Both bodies come from the same document, so they must be built again after an edit. Only the
    // plain one is wrapped.
    return BodyParts{PlainTextWrapper::wrap(RichPlainText::text(document), PlainTextWrapper::kMailWidth),
                     htmlDocument(RichHTMLWriter::html(document))};
}

std::string RichCompose::htmlDocument(std::string_view fragment) {
    std::string out;
    // 26 is the 12 characters of the opening tags plus the 14 of the closing tags. The fragment
    // goes in unescaped, so it must already be HTML.
    out.reserve(fragment.size() + 26);
    out += "<html><body>";
    out += fragment;
    out += "</body></html>";
    return out;
}

std::string RichCompose::stripDocumentWrapper(std::string_view html) {
    std::string out(html);
    // Each pass works on the result of the one before, and closing tags need their own entries
    // with the slash.
    for (const std::string_view tag : {"html", "/html", "body", "/body", "head", "/head"})
        out = MessageHTML::removeTags(out, tag);
    return out;
}

}  // namespace corvane
