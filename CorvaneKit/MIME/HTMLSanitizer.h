#pragma once
// Makes message HTML safe to show: one forward scan over the scalars (no tree, no regular
// expressions) that removes comments, declarations, scripting and embedding elements with their
// content, event-handler and tracking attributes, dangerous URLs and dangerous CSS, and writes
// every surviving tag back in a normalised form (lower-case names, double-quoted values).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace corvane::HTMLSanitizer {

// Elements dropped together with their content (script, iframe, svg, ...).
const std::unordered_set<std::string_view>& removedWithContent();
// Tag keys dropped on their own ("base", "link", "meta", "/script", ...); end tags as "/name".
const std::unordered_set<std::string_view>& removedTags();
// Attributes whose values are URLs (href, src, srcset, ...): every attribute of URLPlace::all().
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

// The CSS escape whose backslash stands just before `at` (at is inside the text and holds no line
// break): up to six hex digits and one white space after them, or the one character there; its
// code point is appended to out (U+FFFD for zero, a surrogate or beyond Unicode). The position
// after it.
std::size_t appendCSSEscape(std::string_view css, std::size_t at, std::string& out);

// The URLs of a srcset value: each candidate's URL without its descriptors, in order (the
// parsing rules of srcset: candidates separated by commas, descriptors up to a comma outside
// parentheses).
std::vector<std::string_view> srcsetURLs(std::string_view srcset);

// Lower-case letters, digits, "-", ".", ":" and "_" only; not empty.
bool isSafeAttributeName(std::string_view name);

}  // namespace corvane::HTMLSanitizer
