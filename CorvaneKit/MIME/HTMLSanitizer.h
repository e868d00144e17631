#pragma once
// Makes message HTML safe to show: one forward scan over the scalars (no tree, no regular
// expressions) that removes comments, declarations, scripting and embedding elements with their
// content, event-handler and tracking attributes, dangerous URLs and dangerous CSS, and writes
// every surviving tag back in a normalised form (lower-case names, double-quoted values).
#include <string>
#include <string_view>
#include <unordered_set>

namespace corvane::HTMLSanitizer {

// Elements dropped together with their content (script, iframe, svg, ...).
const std::unordered_set<std::string_view>& removedWithContent();
// Tag keys dropped on their own ("base", "link", "meta", "/script", ...); end tags as "/name".
const std::unordered_set<std::string_view>& removedTags();
// Attributes whose values are URLs (href, src, srcset, ...).
const std::unordered_set<std::string_view>& urlAttributes();

std::string sanitize(std::string_view html);

// CSS that can run code or bind behaviour: "expression(", "javascript:", "-moz-binding",
// "behavior:". Judged on the text with HTML character references and CSS escapes resolved and
// CSS comments removed, so encoded spellings are caught too. A url() is never dangerous by itself.
bool isDangerousCSS(std::string_view css);

// A javascript:, vbscript:, livescript:, data:text/html, data:application or data:image/svg URL,
// judged after decoding character references and removing controls and spaces.
bool isDangerousURL(std::string_view value);

// Character references resolved as a browser resolves them in an attribute value: numeric ones
// with or without ";" and of any length, and every named one that stands for ASCII punctuation or
// white space besides the common ones (so "&Tab;", "&colon;" and "&#10" are read as a browser
// reads them).
std::string decodeReferencesFully(std::string_view s);

// Lower-case letters, digits, "-", ".", ":" and "_" only; not empty.
bool isSafeAttributeName(std::string_view name);

}  // namespace corvane::HTMLSanitizer
