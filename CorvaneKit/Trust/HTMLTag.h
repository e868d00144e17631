#pragma once
// The quick attribute reader of the link inspection and the reader's quote folding: a search of a
// tag's text, no parse (PrivacyShield::Attribute::parse in Trust/HTMLTagScanner.h is the parser).
#include <optional>
#include <string>
#include <string_view>

namespace corvane::HTMLTag {

// The value of `name="..."` in the text of a tag (or of its attribute part): letter case counts,
// the name must start the text or follow a space, tab or line feed, and only double-quoted
// values are found. The value comes back as written.
std::optional<std::string> attributeValue(std::string_view name, std::string_view tagText);

}  // namespace corvane::HTMLTag
