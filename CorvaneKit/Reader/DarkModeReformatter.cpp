#include "Reader/DarkModeReformatter.h"

#include <algorithm>
#include <vector>

#include "Reader/HTMLDesignDetector.h"
#include "Trust/TagEndIndex.h"
#include "Support/Text.h"
#include "Trust/HTMLTagScanner.h"

namespace corvane::DarkModeReformatter {
namespace {

bool isASCIILetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isTagSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& set, std::string_view name) {
    return std::find(set.begin(), set.end(), name) != set.end();
}

// A raw attribute value (as written, entities not decoded) between double quotes. Only a double
// quote inside needs escaping: the value was single-quoted or unquoted. HTMLText's escapes would
// encode its "&" a second time and change what the value means.
void appendQuoted(std::string& out, std::string_view value) {
    out += '"';
    for (const char c : value) {
        if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    out += '"';
}

// The style without its colour declarations, or empty when nothing else is left.
std::string withoutColors(std::string_view style) {
    std::string kept;
    for (const std::string_view declaration : text::nonEmptyPieces(style, ';')) {
        std::string_view property = declaration;
        while (!property.empty() && property.front() == ':') property.remove_prefix(1);
        property = property.substr(0, property.find(':'));
        if (contains(colorProperties, text::lowercased(text::trimWhitespace(property)))) continue;
        const std::string_view trimmed = text::trimWhitespace(declaration);
        if (trimmed.empty()) continue;
        if (!kept.empty()) kept += "; ";
        kept += trimmed;
    }
    return kept;
}

// Whether an attribute without a value range was written with an explicit empty value.
bool hadEmptyValue(std::string_view tag, std::size_t offset) {
    if (offset == 0 || offset > tag.size()) return false;
    for (std::size_t k = offset; k-- > 0;) {
        if (isTagSpace(tag[k])) continue;
        return tag[k] == '=' || tag[k] == '"' || tag[k] == '\'';
    }
    return false;
}

void rewriteTag(std::string& out, std::string_view tag, const std::vector<PrivacyShield::Attribute>& attributes) {
    out += '<';
    out += HTMLDesignDetector::tagName(tag, 1);
    for (const PrivacyShield::Attribute& attribute : attributes) {
        if (contains(colorAttributes, attribute.name)) continue;
        if (attribute.name == "style") {
            const std::string kept = withoutColors(attribute.value);
            if (kept.empty()) continue;
            out += " style=";
            appendQuoted(out, kept);
        } else if (!attribute.valueRange.empty()) {
            out += ' ';
            out += attribute.name;
            out += '=';
            appendQuoted(out, attribute.value);
        } else if (hadEmptyValue(tag, attribute.valueRange.lower)) {
            out += ' ';
            out += attribute.name;
            out += "=\"\"";
        } else {
            out += ' ';
            out += attribute.name;
        }
    }
    out += tag.size() >= 2 && tag[tag.size() - 2] == '/' ? " />" : ">";
}

}  // namespace

std::string neutralize(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    TagEndIndex ends(html);
    const std::size_t n = html.size();
    std::size_t copiedUpTo = 0;  // bytes before this are in `out`
    std::size_t p = 0;
    while (p < n) {
        if (html[p] != '<' || p + 1 >= n || !isASCIILetter(html[p + 1])) {
            ++p;
            continue;
        }
        const std::optional<std::size_t> close = ends.tagEnd(p + 1);
        if (!close) {
            ++p;  // an unterminated start tag is copied as it stands
            continue;
        }
        const std::string_view tag = html.substr(p, *close + 1 - p);
        const std::vector<PrivacyShield::Attribute> attributes = PrivacyShield::Attribute::parse(tag);
        const bool rewrite = std::any_of(attributes.begin(), attributes.end(), [](const auto& attribute) {
            return attribute.name == "style" || contains(colorAttributes, attribute.name);
        });
        if (rewrite) {
            out.append(html.substr(copiedUpTo, p - copiedUpTo));
            rewriteTag(out, tag, attributes);
            copiedUpTo = *close + 1;
        }
        p = *close + 1;
    }
    out.append(html.substr(copiedUpTo));
    return text::repairUtf8(out);
}

}  // namespace corvane::DarkModeReformatter
