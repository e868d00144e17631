#pragma once
// The readable plain text of a rich document, for the text/plain part of a rich message and the
// plain body a draft keeps beside its document: quote levels as "> ", bullets and numbers for
// list items, link targets after their text, image descriptions in brackets.
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct RichDocument;
struct RichRun;

struct RichPlainText {
    // Lines joined with "\n", no final line feed; not wrapped.
    static std::string text(const RichDocument& document);
    // Whether text(document) is `text`. A document without formatting (a body that came in as
    // plain text, perhaps megabytes of it) is compared in place, without building its text.
    static bool textIs(const RichDocument& document, std::string_view text);
    // text() wrapped at 78 columns.
    static std::string wrappedText(const RichDocument& document);
    // The runs' plain text: "[alt]" for an image with alt text, " <target>" after a linked text
    // that does not already show its target.
    static std::string paragraphText(const std::vector<RichRun>& runs);
};

}  // namespace corvane
