/*
 * Reads calendar text into a component tree and handles the text forms of values in both
 * directions. parse first undoes the folds, then feeds each line through ICalProperty::fromLine
 * and keeps a stack of open components. The remaining functions work on single values or lines and
 * share no state.
 */
#include "Calendar/ICalendar.h"

#include <utility>

#include "Support/Text.h"

namespace corvane {

namespace ICalendar {

std::vector<std::string> unfold(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(pos, end - pos);
        // CR LF is one line end; a lone CR or LF is one too.
        pos = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        // Empty lines vanish before the fold test, so a continuation after a blank line still
        // joins the last text line.
        if (piece.empty()) continue;
        if ((piece.front() == ' ' || piece.front() == '\t') && !lines.empty()) {
            // Joining raw bytes also restores a multi-byte character that a fold had split.
            lines.back().append(piece.substr(1));
        } else {
            lines.emplace_back(piece);
        }
    }
    return lines;
}

std::optional<ICalComponent> parse(std::string_view text) {
    std::vector<ICalComponent> open;
    std::optional<ICalComponent> root;

    // Takes the innermost component off the stack and hands it to its parent. With no parent left
    // it becomes the root, unless a root exists already; later top-level components are dropped.
    auto close = [&] {
        ICalComponent done = std::move(open.back());
        open.pop_back();
        if (!open.empty()) {
            open.back().components.push_back(std::move(done));
        } else if (!root) {
            root = std::move(done);
        }
    };

    for (const std::string& line : unfold(text)) {
        auto property = ICalProperty::fromLine(line);
        if (!property) continue;
        if (property->name == "BEGIN") {
            // Checked before the push: with 16 components open, the next BEGIN refuses the whole
            // text.
            if (open.size() >= maximumDepth) return std::nullopt;
            open.emplace_back(text::uppercased(property->value));
        } else if (property->name == "END") {
            // END closes the innermost open component whatever its value says, and is ignored when
            // none is open.
            if (!open.empty()) close();
        } else if (!open.empty()) {
            open.back().properties.push_back(std::move(*property));
        }
    }
    while (!open.empty()) close();
    return root;
}

std::string unescapeText(std::string_view value) {
    if (value.find('\\') == std::string_view::npos) return std::string(value);
    std::string out;
    out.reserve(value.size());
    // A single pass consumes each escaped pair as a unit, so two backslashes followed by n give
    // one backslash and an n, not a line feed.
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\') {
            if (++i == value.size()) break;
            c = value[i];
            if (c == 'n' || c == 'N') c = '\n';
        }
        out += c;
    }
    return out;
}

std::string escapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ';': out += "\\;"; break;
        case ',': out += "\\,"; break;
        case '\n': out += "\\n"; break;
        case '\r': break;
        default: out += c;
        }
    }
    return out;
}

std::string quoteParameter(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    bool needsQuotes = false;
    for (const char c : value) {
        if (c == '\r') continue;
        // fromLine treats every double quote as a delimiter, so one inside the value could not be
        // read back.
        const char written = c == '"' ? '\'' : c == '\n' ? ' ' : c;
        // Tests the replaced character, so a line feed that became a space also leads to quoting.
        needsQuotes = needsQuotes || written == ';' || written == ':' || written == ',' || written == ' ';
        out += written;
    }
    return needsQuotes ? "\"" + out + "\"" : out;
}

std::string foldLine(std::string_view line) {
    constexpr std::size_t firstLimit = 75;
    if (line.size() <= firstLimit) return std::string(line);
    std::string out;
    // Each fold adds three octets for up to 74 of text, which is roughly one in 24.
    out.reserve(line.size() + line.size() / 24);
    std::size_t count = 0, limit = firstLimit;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t start = pos;
        text::nextScalar(line, pos);
        const std::size_t octets = pos - start;
        // Measures the whole scalar before writing it, so it moves to the next line rather than
        // being split. 200 ASCII octets give lines with 75, 74 and 51 octets of text.
        if (count + octets > limit) {
            out += "\r\n ";
            count = 0;
            limit = firstLimit - 1;
        }
        out.append(line.substr(start, octets));
        count += octets;
    }
    return out;
}

// The result holds views, so the text behind value must outlive it. "=FREQ=DAILY" gives FREQ and
// DAILY; "A=B=C" gives A and "B=C".
std::vector<std::pair<std::string_view, std::string_view>> rulePieces(std::string_view value) {
    std::vector<std::pair<std::string_view, std::string_view>> pieces;
    for (const std::string_view piece : text::nonEmptyPieces(value, ';')) {
        const std::size_t keyStart = piece.find_first_not_of('=');
        if (keyStart == std::string_view::npos) continue;
        const std::size_t equals = piece.find('=', keyStart);
        if (equals == std::string_view::npos || equals + 1 == piece.size()) continue;
        pieces.emplace_back(piece.substr(keyStart, equals - keyStart), piece.substr(equals + 1));
    }
    return pieces;
}

// Copies keys and values into strings, so unlike the result of rulePieces the map does not depend
// on value. "freq=DAILY;FREQ=WEEKLY" leaves WEEKLY under FREQ.
std::map<std::string, std::string> ruleParts(std::string_view value) {
    std::map<std::string, std::string> parts;
    for (const auto& [key, part] : rulePieces(value))
        parts[text::uppercased(text::trimWhitespace(key))] = std::string(text::trimWhitespace(part));
    return parts;
}

}  // namespace ICalendar

}  // namespace corvane

