/*
 * Turns message bytes into a tree by cutting views out of them, without copying a body. The
 * recursive parse first separates header block and body, settles the content type, and then either
 * splits the body at its delimiter lines and descends into each piece, or keeps it raw in a leaf.
 * Splitting and the check for delimiter lines share one line scanner, so both agree on what counts
 * as a delimiter. Malformed input has no error path: a missing boundary, delimiter or header end
 * falls back to a leaf, an unclosed part or an empty body.
 */
#include "MIME/MIMEParser.h"

#include <cstring>

namespace corvane::MIMEParser {
namespace {

// Returns an offset from the start of `bytes`, not from `from`. Callers may pass an offset equal
// to the size, as after a line feed that ends the input; the check answers npos before any pointer
// is formed.
std::size_t findByte(std::string_view bytes, char byte, std::size_t from) {
    if (from >= bytes.size()) return std::string_view::npos;
    const void* hit = std::memchr(bytes.data() + from, byte, bytes.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data())
               : std::string_view::npos;
}

// CR counts as white space because lines are cut at LF, so a CRLF line still carries its CR here.
// An empty text passes.
bool onlyLinearWhiteSpace(std::string_view bytes) {
    for (const char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\r') return false;
    }
    return true;
}

enum class Delimiter { none, part, close };

// The text after the delimiter decides. With "--x", the line "--x \r" is a part delimiter and
// "--x--" the close one, while "--xy" and "--x--y" are ordinary text. This keeps a boundary that
// merely begins with another one from matching it.
Delimiter classify(std::string_view line, std::string_view delimiter) {
    if (line.size() < delimiter.size() || line.compare(0, delimiter.size(), delimiter) != 0)
        return Delimiter::none;
    std::string_view rest = line.substr(delimiter.size());
    if (rest.starts_with("--")) {
        return onlyLinearWhiteSpace(rest.substr(2)) ? Delimiter::close : Delimiter::none;
    }
    return onlyLinearWhiteSpace(rest) ? Delimiter::part : Delimiter::none;
}

// The first delimiter line at or after `from` (a line start): where it begins, where the next line
// begins (the body's size after the last line) and its kind; kind none when there is no more.
struct DelimiterLine {
    std::size_t start = 0;
    std::size_t next = 0;
    Delimiter kind = Delimiter::none;
};

DelimiterLine nextDelimiterLine(std::string_view body, std::string_view delimiter, std::size_t from) {
    // Only a line that begins with "--" can be one, so the search goes from dash to dash, and a
    // line whose first byte is not such a dash is left at once for the next: a base64 body has no
    // dash, and a text's lines, rules of dashes among them, cost a search or two each.
    std::size_t dash = findByte(body, '-', from);
    while (dash != std::string_view::npos) {
        // `from` must be a line start, since a dash found there is accepted without looking at the
        // byte before it. For a later dash, that byte exists and must be a line feed.
        const bool lineStart = dash == from || body[dash - 1] == '\n';
        const std::size_t lf = findByte(body, '\n', dash);
        const std::size_t lineEnd = lf == std::string_view::npos ? body.size() : lf;
        if (lineStart) {
            const Delimiter kind = classify(body.substr(dash, lineEnd - dash), delimiter);
            if (kind != Delimiter::none) return {dash, lf == std::string_view::npos ? body.size() : lf + 1, kind};
        }
        // The rest of this line cannot hold a line start, so the search resumes at its line feed.
        // On a last line without one, lineEnd is the body's size and the search ends.
        dash = findByte(body, '-', lineEnd);
    }
    return {body.size(), body.size(), Delimiter::none};
}

}  // namespace

std::pair<std::string_view, std::string_view> splitHeaderBlock(std::string_view entity) {
    // An entity that begins with an empty line has no headers. The loop below looks for an empty
    // line after a line feed and would miss this one.
    if (entity.starts_with('\n')) return {entity.substr(0, 0), entity.substr(1)};
    if (entity.starts_with("\r\n")) return {entity.substr(0, 0), entity.substr(2)};
    for (std::size_t lf = findByte(entity, '\n', 0); lf != std::string_view::npos;
         lf = findByte(entity, '\n', lf + 1)) {
        if (lf + 1 < entity.size() && entity[lf + 1] == '\n')
            return {entity.substr(0, lf), entity.substr(lf + 2)};
        if (lf + 2 < entity.size() && entity[lf + 1] == '\r' && entity[lf + 2] == '\n') {
            // In "A: b\r\n\r\nhi" the line feed at 5 is followed by CR LF, so the headers are
            // bytes 0 to 4, including the CR, and the body starts at 8.
            return {entity.substr(0, lf), entity.substr(lf + 3)};
        }
    }
    return {entity, entity.substr(entity.size())};
}

std::vector<std::string_view> splitParts(std::string_view body, std::string_view boundary) {
    std::vector<std::string_view> parts;
    if (body.empty()) return parts;
    std::string delimiter = "--";
    delimiter += boundary;

    bool open = false;
    std::size_t partStart = 0;
    for (DelimiterLine line = nextDelimiterLine(body, delimiter, 0); line.kind != Delimiter::none;
         line = nextDelimiterLine(body, delimiter, line.next)) {
        if (open) {
            // The line break before the delimiter belongs to the delimiter.
            std::size_t partEnd = line.start;
            // For boundary "x", "--x\r\na\r\n--x--" has partStart 5 and a delimiter at 8; dropping
            // LF and CR leaves partEnd 6 and the part "a". The comparisons with partStart matter
            // when two delimiter lines are adjacent: without them the length would wrap below
            // zero.
            if (partEnd > partStart && body[partEnd - 1] == '\n') --partEnd;
            if (partEnd > partStart && body[partEnd - 1] == '\r') --partEnd;
            parts.push_back(body.substr(partStart, partEnd - partStart));
        }
        if (line.kind == Delimiter::close) return parts;
        open = true;
        partStart = line.next;
    }
    // Without a close delimiter, the text after the last part delimiter still becomes a part, with
    // its final line break kept.
    if (open && partStart < body.size()) parts.push_back(body.substr(partStart));
    return parts;
}

bool holdsDelimiterLine(std::string_view body, std::string_view boundary) {
    std::string delimiter = "--";
    delimiter += boundary;
    return nextDelimiterLine(body, delimiter, 0).kind != Delimiter::none;
}

MIMEPart parse(std::string_view entity, std::string_view defaultContentType, int depth) {
    MIMEPart part;
    const auto [headerBlock, body] = splitHeaderBlock(entity);
    part.headers = MessageHeaders::parse(headerBlock);

    if (const std::string* const contentType = part.headers.find("Content-Type")) {
        part.contentType = HeaderParameters::parse(*contentType);
        // A value without a slash is replaced by the default, but the parameters already parsed,
        // such as a charset, stay.
        if (part.contentType.value.find('/') == std::string::npos)
            part.contentType.value = defaultContentType;
    } else {
        part.contentType.value = defaultContentType;
    }

    // Depths 0 to 19 are split, which also bounds the recursion. The comparison is case-sensitive
    // and relies on the lower-cased value.
    if (part.contentType.value.starts_with("multipart/") && depth < maxDepth) {
        const auto boundary = part.contentType.params.find("boundary");
        if (boundary != part.contentType.params.end() && !boundary->second.empty()) {
            const auto pieces = splitParts(body, boundary->second);
            // A multipart without pieces falls through and keeps its whole body as a leaf, so no
            // content is lost.
            if (!pieces.empty()) {
                const std::string_view childDefault =
                    part.contentType.value == "multipart/digest" ? "message/rfc822" : "text/plain";
                part.children.reserve(pieces.size());
                for (const auto piece : pieces)
                    part.children.push_back(parse(piece, childDefault, depth + 1));
                return part;
            }
        }
    }
    part.rawBody = body;
    return part;
}

MIMEPart parse(std::string_view message) { return parse(message, "text/plain", 0); }

}  // namespace corvane::MIMEParser
