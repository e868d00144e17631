#include "MIME/MailAddress.h"

#include <algorithm>

#include "MIME/EncodedWord.h"
#include "Support/CharacterWalk.h"
#include "Support/ControlCharacters.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Byte offset of a character within s (characters are views into s).
std::size_t offsetIn(std::string_view s, std::string_view character) {
    return static_cast<std::size_t>(character.data() - s.data());
}

// Most characters are one byte: those go in without a call.
inline void appendCharacter(std::string& out, std::string_view c) {
    if (c.size() == 1) out.push_back(c.front());
    else out.append(c);
}

bool containsCharacter(std::string_view s, std::string_view wanted) {
    if (s.find(wanted) == std::string_view::npos) return false;
    bool found = false;
    forEachCharacter(s, [&](std::string_view c) { found = found || c == wanted; });
    return found;
}

// Replaces every occurrence of from by to, left to right, without rescanning the output.
std::string replacingAll(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    for (std::size_t hit; (hit = s.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
        out.append(s.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(s.substr(pos));
    return out;
}

// A text that begins and ends with a double quote and is longer than one character loses both.
std::string_view strippingQuotes(std::string_view s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return s;
    std::string_view first, last;
    std::size_t count = 0;
    forEachCharacter(s, [&](std::string_view c) {
        if (count++ == 0) first = c;
        last = c;
    });
    if (count > 1 && first == "\"" && last == "\"") return s.substr(1, s.size() - 2);
    return s;
}

// Backslash-quote becomes a quote, then a pair of backslashes becomes one.
std::string unescaped(std::string_view s) {
    return replacingAll(replacingAll(s, "\\\"", "\""), "\\\\", "\\");
}

// The characters that may stand unquoted in a display name besides letters and digits.
bool isAtomOrSpace(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view(" !#$%&'*+-/=?^_{|}~`").find(c) != std::string_view::npos;
}

}  // namespace

MailAddress::MailAddress(std::optional<std::string_view> name, std::string_view email)
    : email(text::trimWhitespaceAndNewlines(email)) {
    if (name) {
        auto trimmed = text::trimWhitespaceAndNewlines(*name);
        if (!trimmed.empty()) this->name = std::string(trimmed);
    }
}

bool MailAddress::looksValid(std::string_view address) {
    // Pieces between at signs, empty ones dropped: exactly two.
    std::vector<std::string_view> pieces;
    std::size_t pieceStart = 0;
    bool space = false, angle = false;
    auto closePiece = [&](std::size_t end) {
        if (end > pieceStart) pieces.push_back(address.substr(pieceStart, end - pieceStart));
    };
    forEachCharacter(address, [&](std::string_view c) {
        if (c == "@") {
            closePiece(offsetIn(address, c));
            pieceStart = offsetIn(address, c) + 1;
        } else if (c == " ") {
            space = true;
        } else if (c == "<" || c == ">") {
            angle = true;
        }
    });
    closePiece(address.size());
    if (pieces.size() != 2 || !containsCharacter(pieces[1], ".")) return false;
    return !space && !containsControlCharacters(address) && !angle;
}

std::string MailAddress::domain() const {
    std::optional<std::size_t> afterAt;
    forEachCharacter(email, [&](std::string_view c) {
        if (c == "@") afterAt = offsetIn(email, c) + 1;
    });
    if (!afterAt) return {};
    return text::lowercased(std::string_view(email).substr(*afterAt));
}

std::string MailAddress::displayString() const {
    if (!name) return email;
    return *name + " <" + email + ">";
}

std::string MailAddress::recipientText() const {
    if (!name || name->empty()) return email;
    if (name->find_first_of(",;\"<>@()") == std::string::npos) return *name + " <" + email + ">";
    std::string quoted = *name;
    for (char& c : quoted)
        if (c == '"') c = '\'';
    return "\"" + quoted + "\" <" + email + ">";
}

std::string MailAddress::rfc5322() const {
    if (!name) return email;
    const std::string& n = *name;
    if (EncodedWord::needsEncoding(n)) return EncodedWord::encodeIfNeeded(n) + " <" + email + ">";
    if (!std::all_of(n.begin(), n.end(), isAtomOrSpace)) {
        std::string quoted = replacingAll(replacingAll(n, "\\", "\\\\"), "\"", "\\\"");
        return "\"" + quoted + "\" <" + email + ">";
    }
    return n + " <" + email + ">";
}

std::vector<std::string> MailAddress::splitList(std::string_view value) {
    // Each piece is the stretch of the value between two separators, cut out whole at its end.
    std::vector<std::string> pieces;
    std::size_t pieceStart = 0;
    bool currentHasColon = false;
    bool inQuotes = false, escaped = false;
    int angleDepth = 0, commentDepth = 0;
    auto noteColon = [&](std::string_view c) {
        if (c == ":") currentHasColon = true;
    };
    forEachCharacter(value, [&](std::string_view c) {
        if (inQuotes) {
            if (escaped) {
                escaped = false;
            } else if (c == "\\") {
                escaped = true;
            } else if (c == "\"") {
                inQuotes = false;
            }
            noteColon(c);
            return;
        }
        if (c == "\"") {
            inQuotes = true;
        } else if (c == "<") {
            ++angleDepth;
        } else if (c == ">") {
            angleDepth = std::max(0, angleDepth - 1);
        } else if (c == "(") {
            ++commentDepth;
        } else if (c == ")") {
            commentDepth = std::max(0, commentDepth - 1);
        } else if (angleDepth == 0 && commentDepth == 0 &&
                   (c == "," || (c == ";" && !currentHasColon))) {
            const std::size_t at = offsetIn(value, c);
            pieces.emplace_back(value.substr(pieceStart, at - pieceStart));
            pieceStart = at + c.size();
            currentHasColon = false;
            return;
        }
        noteColon(c);
    });
    pieces.emplace_back(value.substr(pieceStart));
    return pieces;
}

std::string MailAddress::removingComments(std::string_view input, bool preferComment) {
    std::string main, comment;
    main.reserve(input.size());
    bool inQuotes = false;
    int depth = 0;
    forEachCharacter(input, [&](std::string_view c) {
        if (c == "\"" && depth == 0) {
            inQuotes = !inQuotes;
            appendCharacter(main, c);
        } else if (inQuotes) {
            appendCharacter(main, c);
        } else if (c == "(") {
            if (depth++ > 0) appendCharacter(comment, c);
        } else if (c == ")") {
            if (depth > 1) appendCharacter(comment, c);
            if (depth > 0) --depth;
            else appendCharacter(main, c);
        } else {
            appendCharacter(depth > 0 ? comment : main, c);
        }
    });
    std::string result(text::trimWhitespace(main));
    if (preferComment && result.empty()) return comment;
    return result;
}

std::optional<std::size_t> MailAddress::groupColonIndex(std::string_view input) {
    std::optional<std::size_t> result;
    bool inQuote = false, done = false;
    int depth = 0;
    forEachCharacter(input, [&](std::string_view c) {
        if (done) return;
        if (inQuote) {
            if (c == "\"") inQuote = false;
        } else if (c == "\"") {
            inQuote = true;
        } else if (c == "(") {
            ++depth;
        } else if (c == ")") {
            depth = std::max(0, depth - 1);
        } else if (c == "<") {
            done = true;
        } else if (c == ":" && depth == 0) {
            result = offsetIn(input, c);
            done = true;
        }
    });
    return result;
}

std::optional<MailAddress> MailAddress::parse(std::string_view input) {
    std::optional<std::size_t> lastOpen, lastClose, firstParen, lastParen;
    forEachCharacter(input, [&](std::string_view c) {
        std::size_t at = offsetIn(input, c);
        if (c == "<") lastOpen = at;
        else if (c == ">") lastClose = at;
        else if (c == "(") {
            if (!firstParen) firstParen = at;
        } else if (c == ")") {
            lastParen = at;
        }
    });

    MailAddress value;
    if (lastOpen && lastClose && *lastOpen < *lastClose) {
        auto address = text::trimWhitespaceAndNewlines(input.substr(*lastOpen + 1, *lastClose - *lastOpen - 1));
        if (address.empty()) return std::nullopt;
        std::string name = removingComments(text::trimWhitespaceAndNewlines(input.substr(0, *lastOpen)), true);
        name = EncodedWord::decode(unescaped(strippingQuotes(name)));
        value = MailAddress(name, address);
    } else {
        std::optional<std::string> comment;
        if (firstParen && lastParen && *firstParen < *lastParen) {
            comment = EncodedWord::decode(input.substr(*firstParen + 1, *lastParen - *firstParen - 1));
        }
        std::string address = removingComments(input, false);
        if (text::trimWhitespaceAndNewlines(address).empty()) return std::nullopt;
        address = unescaped(strippingQuotes(address));
        value = comment ? MailAddress(std::string_view(*comment), address) : MailAddress(std::nullopt, address);
    }

    if (containsControlCharacters(value.email) || containsCharacter(value.email, "<") ||
        containsCharacter(value.email, ">")) {
        return std::nullopt;
    }
    if (value.name && containsControlCharacters(*value.name)) {
        std::string cleaned = replacingControlCharacters(*value.name);
        value = MailAddress(std::string_view(cleaned), value.email);
    }
    return value;
}

std::vector<MailAddress> MailAddress::parseList(std::string_view input) {
    std::vector<MailAddress> result;
    for (const std::string& raw : splitList(input)) {
        std::string_view piece = text::trimWhitespaceAndNewlines(raw);
        if (piece.empty()) continue;
        if (auto colon = groupColonIndex(piece); colon && piece.substr(0, *colon).find('<') == std::string_view::npos) {
            // A group: its display name is dropped, its members remain.
            piece = text::trimWhitespace(piece.substr(*colon + 1));
        }
        if (!piece.empty() && piece.back() == ';') {
            piece = text::trimWhitespace(piece.substr(0, piece.size() - 1));
        }
        if (piece.empty()) continue;
        if (auto address = parse(piece)) result.push_back(std::move(*address));
    }
    return result;
}

void JsonCodec<MailAddress>::write(const JsonWriter& out, const MailAddress& address) {
    out.object().set("name", address.name).set("email", address.email);
}

JsonResult<MailAddress> JsonCodec<MailAddress>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    MailAddress address;
    object.optional("name", address.name).required("email", address.email);
    return object.result(std::move(address));
}

}  // namespace corvane

std::size_t std::hash<corvane::MailAddress>::operator()(const corvane::MailAddress& a) const noexcept {
    std::size_t h = std::hash<std::string>{}(a.email);
    std::size_t n = a.name ? std::hash<std::string>{}(*a.name) + 1 : 0;
    return corvane::hashCombined(h, n);
}
