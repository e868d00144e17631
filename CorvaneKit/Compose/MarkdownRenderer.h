#pragma once
// Reads Markdown source into a rich document, line by line, with a small fixed grammar: quotes,
// code fences, headings, bulleted and numbered items, emphasis, strikethrough, code spans, links
// and automatic links. Every line is its own paragraph; what does not fit the grammar stays
// literal text. Positions count user-perceived characters.
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct RichDocument;
struct RichRun;

struct MarkdownRenderer {
    // The two bodies of a Markdown message.
    struct Rendered {
        std::string text;  // the source itself, wrapped at 78 columns
        std::string html;  // a complete HTML document of the rendered source
        friend bool operator==(const Rendered&, const Rendered&) = default;
    };

    // Paragraph blocks only, one per source line.
    static RichDocument document(std::string_view source);
    // One line's inline Markdown as runs in normal form.
    static std::vector<RichRun> runs(std::string_view text);
    static Rendered render(std::string_view source);
};

}  // namespace corvane
