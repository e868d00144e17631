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

// The character as its byte when it is one byte. Every delimiter of these grammars is ASCII, and
// a longer character (a delimiter with a mark joined to it among them) matches none of them.
inline char asByte(std::string_view c) { return c.size() == 1 ? c.front() : '\x80'; }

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
    // Where each byte is a character, those two quotes are the first and the last.
    if (detail::eachByteIsACharacter(s)) return s.substr(1, s.size() - 2);
    std::string_view first, last;
    std::size_t count = 0;
    forEachCharacter(s, [&](std::string_view c) {
        if (count++ == 0) first = c;
        last = c;
    });
    if (count > 1 && first == "\"" && last == "\"") return s.substr(1, s.size() - 2);
    return s;
}

// Backslash-quote becomes a quote, then a pair of backslashes becomes one. Text without a
// backslash is its own result; otherwise the result is written into storage.
std::string_view unescaped(std::string_view s, std::string& storage) {
    if (s.find('\\') == std::string_view::npos) return s;
    storage = replacingAll(replacingAll(s, "\\\"", "\""), "\\\\", "\\");
    return storage;
}

// Calls take(piece) for each raw piece of an address list (see splitList), as views into value.
template <class F>
void forEachListPiece(std::string_view value, F&& take) {
    std::size_t pieceStart = 0;
    bool currentHasColon = false;
    bool inQuotes = false, escaped = false;
    int angleDepth = 0, commentDepth = 0;
    // This step runs once per character of every address field: it goes inline in the walk.
    forEachCharacter(value, [&](std::string_view c) __attribute__((always_inline)) {
        const char b = asByte(c);
        if (inQuotes) {
            if (escaped) {
                escaped = false;
            } else if (b == '\\') {
                escaped = true;
            } else if (b == '"') {
                inQuotes = false;
            }
            currentHasColon = currentHasColon || b == ':';
            return;
        }
        switch (b) {
        case '"': inQuotes = true; break;
        case '<': ++angleDepth; break;
        case '>': angleDepth = std::max(0, angleDepth - 1); break;
        case '(': ++commentDepth; break;
        case ')': commentDepth = std::max(0, commentDepth - 1); break;
        case ':': currentHasColon = true; break;
        case ',':
        case ';':
            if (angleDepth == 0 && commentDepth == 0 && (b == ',' || !currentHasColon)) {
                const std::size_t at = offsetIn(value, c);
                take(value.substr(pieceStart, at - pieceStart));
                pieceStart = at + 1;
                currentHasColon = false;
            }
            break;
        default: break;
        }
    });
    take(value.substr(pieceStart));
}

// removingComments as a view where it can be one: text without parentheses has no comment to
// drop, and is only trimmed.
std::string_view withoutComments(std::string_view input, bool preferComment, std::string& storage) {
    if (input.find('(') == std::string_view::npos && input.find(')') == std::string_view::npos)
        return text::trimWhitespace(input);
    storage = MailAddress::removingComments(input, preferComment);
    return storage;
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

std::string MailAddress::shownName() const {
    return name && !text::trimWhitespaceAndNewlines(*name).empty() ? *name : email;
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
    std::vector<std::string> pieces;
    forEachListPiece(value, [&](std::string_view piece) { pieces.emplace_back(piece); });
    return pieces;
}

std::string MailAddress::removingComments(std::string_view input, bool preferComment) {
    std::string main, comment;
    main.reserve(input.size());
    bool inQuotes = false;
    int depth = 0;
    forEachCharacter(input, [&](std::string_view c) {
        const char b = asByte(c);
        if (b == '"' && depth == 0) {
            inQuotes = !inQuotes;
            appendCharacter(main, c);
        } else if (inQuotes) {
            appendCharacter(main, c);
        } else if (b == '(') {
            if (depth++ > 0) appendCharacter(comment, c);
        } else if (b == ')') {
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
    // Most pieces are a plain mailbox: without a colon there is nothing to look for.
    if (input.find(':') == std::string_view::npos) return result;
    bool inQuote = false, done = false;
    int depth = 0;
    forEachCharacter(input, [&](std::string_view c) {
        if (done) return;
        const char b = asByte(c);
        if (inQuote) {
            if (b == '"') inQuote = false;
        } else if (b == '"') {
            inQuote = true;
        } else if (b == '(') {
            ++depth;
        } else if (b == ')') {
            depth = std::max(0, depth - 1);
        } else if (b == '<') {
            done = true;
        } else if (b == ':' && depth == 0) {
            result = offsetIn(input, c);
            done = true;
        }
    });
    return result;
}

std::optional<MailAddress> MailAddress::parse(std::string_view input) {
    std::optional<std::size_t> lastOpen, lastClose, firstParen, lastParen;
    forEachCharacter(input, [&](std::string_view c) __attribute__((always_inline)) {
        const std::size_t at = offsetIn(input, c);
        switch (asByte(c)) {
        case '<': lastOpen = at; break;
        case '>': lastClose = at; break;
        case '(':
            if (!firstParen) firstParen = at;
            break;
        case ')': lastParen = at; break;
        default: break;
        }
    });

    MailAddress value;
    if (lastOpen && lastClose && *lastOpen < *lastClose) {
        auto address = text::trimWhitespaceAndNewlines(input.substr(*lastOpen + 1, *lastClose - *lastOpen - 1));
        if (address.empty()) return std::nullopt;
        std::string storage;
        const std::string_view bare =
            withoutComments(text::trimWhitespaceAndNewlines(input.substr(0, *lastOpen)), true, storage);
        std::string unescapedStorage;
        value = MailAddress(EncodedWord::decode(unescaped(strippingQuotes(bare), unescapedStorage)), address);
    } else {
        std::optional<std::string> comment;
        if (firstParen && lastParen && *firstParen < *lastParen) {
            comment = EncodedWord::decode(input.substr(*firstParen + 1, *lastParen - *firstParen - 1));
        }
        std::string storage;
        const std::string_view bare = withoutComments(input, false, storage);
        if (text::trimWhitespaceAndNewlines(bare).empty()) return std::nullopt;
        std::string unescapedStorage;
        const std::string_view address = unescaped(strippingQuotes(bare), unescapedStorage);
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
    // The pieces first, so that an ordinary list is allocated once at the size they give (a long
    // run of empty pieces reserves no more than a few dozen addresses).
    thread_local std::vector<std::string_view> pieces;
    pieces.clear();
    forEachListPiece(input, [&](std::string_view raw) { pieces.push_back(raw); });
    std::vector<MailAddress> result;
    result.reserve(std::min<std::size_t>(pieces.size(), 64));
    for (const std::string_view raw : pieces) {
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
    // A list of thousands of pieces leaves no lasting buffer behind.
    if (pieces.capacity() > 256) pieces = {};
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
