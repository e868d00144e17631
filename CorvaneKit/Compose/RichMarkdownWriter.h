#pragma once
// Writes a rich document as Markdown, for a rich body switched to the Markdown format: one line
// per paragraph, "> " per quote level, "#" headings, "- " and "N. " items indented two spaces per
// level, fenced code blocks, and "**", "_", "~~", backticks and link brackets inline. Underline
// and sizes have no Markdown form and are dropped.
#include <string>
#include <string_view>

namespace corvane {

struct RichDocument;
struct RichRun;

struct RichMarkdownWriter {
    // Lines joined with "\n", no final line feed.
    static std::string markdown(const RichDocument& document);
    // One run's inline Markdown; markers never enclose the spaces at a run's edges.
    static std::string inlineMarkdown(const RichRun& run);
    // A backslash before each of * _ ` ~ [ ] and the backslash.
    static std::string escape(std::string_view text);
    // Markdown source that reads back as `text` itself, line for line and unformatted: the
    // inline markers and "<" escaped anywhere, a quote, heading or list marker at a line's start.
    // Web addresses go as they are (they read as links with their own text); a "•" bullet has no
    // escape and stays a bullet.
    static std::string literal(std::string_view text);
};

}  // namespace corvane
