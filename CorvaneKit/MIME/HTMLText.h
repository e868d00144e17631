#pragma once
// Small converters from message HTML to plain text, and back to escaped HTML. None of them
// builds a tree: each is a forward scan with a few fixed tables, linear in its input, and none
// fails on any input (malformed markup passes through as described per function).
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::HTMLText {

// Readable plain text from an HTML document: style, script, head and title elements removed,
// tags stripped with their line structure kept, entities decoded, lines trimmed, runs of blank
// lines collapsed to one, and the whole trimmed.
std::string toPlainText(std::string_view html);

// Removes every element whose start tag begins (ignoring case) with "<" + name, up to and
// including the next "</" + name + ">", content included. A start without a matching end tag
// stops the removal there. "head" also matches a header element's start (a prefix match).
std::string removeElements(std::string_view html, std::string_view name);

// Drops the tags, turns source line breaks into spaces, collapses runs of spaces and tabs, and
// writes line breaks for br, li, p, div, headings and the other block tags. Entities stay encoded.
std::string stripTags(std::string_view html);

// Replaces numeric character references and the small table of named entities (names matched
// without regard to case). A reference is at most ten characters between "&" and ";".
// Replacements are not decoded again.
std::string decodeEntities(std::string_view text);

// A one-line preview of a plain text of at most maxLength characters plus "…": quoted lines are
// skipped, the text stops at a reply attribution ("On … wrote:"), white space runs become one space.
std::string snippet(std::string_view text, std::size_t maxLength);

// "&", "<", ">", quotation mark and apostrophe as "&amp;", "&lt;", "&gt;", "&quot;", "&#39;".
std::string escape(std::string_view text);
// A text for a double-quoted attribute value: "&", quotation mark, "<" and ">" as above; the
// apostrophe stays as it is.
std::string escapeAttributeValue(std::string_view value);

// True when the HTML would load something from the network: http(s) or protocol-relative
// src, background, srcset or poster attributes, CSS url() pointing at the web, or @import.
// data: and cid: sources and plain links do not count.
bool hasRemoteContent(std::string_view html);

}  // namespace corvane::HTMLText
