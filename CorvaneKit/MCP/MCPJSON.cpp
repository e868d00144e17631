/*
 * Parses JSON text into MCPJSON values, writes them back in compact or indented form, and converts
 * and hashes them. Reader is a strict recursive descent parser that moves one position over the
 * text; a failure at any depth fails the whole document. Writer walks a value and appends to one
 * buffer, which encode throws away for "null" when some part can't be written. Each Reader or
 * Writer is made for a single pass, since neither resets its position or buffer.
 */
#include "MCP/MCPJSON.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "Support/HashCombine.h"
#include "Support/Hex.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// --- Reading ---------------------------------------------------------------------------------

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<MCPJSON> document() {
        skipSpace();
        MCPJSON value;
        if (!readValue(value, 0)) return std::nullopt;
        skipSpace();
        // Only white space may follow the value, so "1 2" is refused rather than read as 1.
        if (pos_ != text_.size()) return std::nullopt;
        return value;
    }

    // The text of the last member named `key` of a top-level object, exactly as written; nothing
    // when the document doesn't read or has no such member.
    std::optional<std::string_view> memberText(std::string_view key) {
        // Walks the top-level object itself instead of calling readObject, because a parsed value
        // no longer knows which stretch of text it came from.
        skipSpace();
        if (atEnd() || peek() != '{') return std::nullopt;
        ++pos_;
        std::optional<std::string_view> found;
        skipSpace();
        if (!atEnd() && peek() == '}') return std::nullopt;
        while (true) {
            skipSpace();
            if (atEnd() || peek() != '"') return std::nullopt;
            std::string name;
            if (!readString(name)) return std::nullopt;
            skipSpace();
            if (atEnd() || text_[pos_++] != ':') return std::nullopt;
            skipSpace();
            // Taken after the white space, and readValue stops right behind the value, so the
            // slice has no padding: for the key "id", {"id": 1.0 } gives "1.0", fraction kept.
            const std::size_t start = pos_;
            MCPJSON value;
            // Starts at depth 1 because the value already lies inside the outer object; document()
            // reaches its members at the same depth, so both accept the same nesting.
            if (!readValue(value, 1)) return std::nullopt;
            // Compares the name after its escapes are decoded. A later member of the same name
            // overwrites the slice, in line with readObject keeping the last value.
            if (name == key) found = text_.substr(start, pos_ - start);
            skipSpace();
            if (atEnd()) return std::nullopt;
            const char c = text_[pos_++];
            if (c == '}') break;
            if (c != ',') return std::nullopt;
        }
        skipSpace();
        if (pos_ != text_.size()) return std::nullopt;
        return found;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    // Callers check atEnd first; there is no bounds check here.
    char peek() const { return text_[pos_]; }

    void skipSpace() {
        while (!atEnd()) {
            const char c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            ++pos_;
        }
    }

    bool literal(std::string_view word) {
        // Near the end substr returns a shorter piece, which simply doesn't match. The position
        // moves only on a match.
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // depth is the number of arrays and objects around the value. On failure out may already hold
    // something, as with "nul", which sets null and then returns false, so callers must drop it.
    bool readValue(MCPJSON& out, std::size_t depth) {
        if (atEnd()) return false;
        switch (peek()) {
            case 'n':
                out = nullptr;
                return literal("null");
            case 't':
                out = true;
                return literal("true");
            case 'f':
                out = false;
                return literal("false");
            case '"': {
                std::string text;
                if (!readString(text)) return false;
                out = std::move(text);
                return true;
            }
            case '[':
                return readArray(out, depth + 1);
            case '{':
                return readObject(out, depth + 1);
            default:
                return readNumber(out);
        }
    }

    bool readArray(MCPJSON& out, std::size_t depth) {
        // Each level of nesting is a level of recursion, so this limit bounds the stack that a
        // hostile or broken text can use. The outermost container has depth 1: maxDepth nested
        // containers are read, one more is refused.
        if (depth > MCPJSON::maxDepth) return false;
        ++pos_;  // [
        MCPJSON::Array elements;
        skipSpace();
        // The empty array is settled before the loop, so inside the loop a value must follow each
        // comma and "[1,]" fails.
        if (!atEnd() && peek() == ']') {
            ++pos_;
            out = std::move(elements);
            return true;
        }
        while (true) {
            skipSpace();
            MCPJSON element;
            if (!readValue(element, depth)) return false;
            elements.push_back(std::move(element));
            skipSpace();
            if (atEnd()) return false;
            const char c = text_[pos_++];
            if (c == ']') break;
            if (c != ',') return false;
        }
        out = std::move(elements);
        return true;
    }

    bool readObject(MCPJSON& out, std::size_t depth) {
        if (depth > MCPJSON::maxDepth) return false;
        ++pos_;  // {
        MCPJSON::Object members;
        skipSpace();
        if (!atEnd() && peek() == '}') {
            ++pos_;
            out = std::move(members);
            return true;
        }
        while (true) {
            skipSpace();
            // Reached again after each comma, so {"a":1,} fails here: a closing brace is no key.
            if (atEnd() || peek() != '"') return false;
            std::string key;
            if (!readString(key)) return false;
            skipSpace();
            if (atEnd() || text_[pos_++] != ':') return false;
            skipSpace();
            MCPJSON value;
            if (!readValue(value, depth)) return false;
            // A repeated key keeps its last value.
            members.insert_or_assign(std::move(key), std::move(value));
            skipSpace();
            if (atEnd()) return false;
            const char c = text_[pos_++];
            if (c == '}') break;
            if (c != ',') return false;
        }
        out = std::move(members);
        return true;
    }

    bool readHex4(char32_t& out) {
        // Can't wrap around, because the position never passes the end of the text.
        if (text_.size() - pos_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigitValue(text_[pos_++]);
            if (digit < 0) return false;
            out = out * 16 + static_cast<char32_t>(digit);
        }
        return true;
    }

    // Starts on the opening quote and appends to out, so callers pass an empty string.
    bool readString(std::string& out) {
        ++pos_;  // "
        while (true) {
            // Copy the plain run up to the next quote, backslash or control character at once.
            const std::size_t start = pos_;
            while (!atEnd()) {
                // Compared as unsigned: where char is signed, bytes of non-ASCII text would be
                // negative and count as control characters.
                const auto c = static_cast<unsigned char>(peek());
                if (c == '"' || c == '\\' || c < 0x20) break;
                ++pos_;
            }
            out.append(text_.data() + start, pos_ - start);
            if (atEnd()) return false;
            const char c = text_[pos_++];
            // Checked once over the finished text, which covers the raw bytes copied in runs;
            // escapes are already whole scalars by then.
            if (c == '"') return text::isValidUtf8(out);
            if (c != '\\') return false;  // a raw control character
            if (atEnd()) return false;
            switch (text_[pos_++]) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    char32_t unit = 0;
                    if (!readHex4(unit)) return false;
                    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low surrogate alone
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        char32_t low = 0;
                        // A high surrogate must be followed at once by an escaped low one. D83D
                        // then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                        if (!literal("\\u") || !readHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    }
                    text::appendScalar(out, unit);
                    break;
                }
                default:
                    return false;
            }
        }
    }

    bool readNumber(MCPJSON& out) {
        const std::size_t start = pos_;
        if (!atEnd() && peek() == '-') ++pos_;
        if (atEnd()) return false;
        // A leading zero stands alone. "01" ends as a number after the 0, and the caller then
        // fails on the 1 left over.
        if (peek() == '0') {
            ++pos_;
        } else if (peek() >= '1' && peek() <= '9') {
            while (!atEnd() && peek() >= '0' && peek() <= '9') ++pos_;
        } else {
            return false;
        }
        // Stays true only without a fraction or exponent, so 1 becomes an integer while 1.0 and
        // 1e2 become doubles.
        bool whole = true;
        if (!atEnd() && peek() == '.') {
            whole = false;
            ++pos_;
            const std::size_t digits = pos_;
            while (!atEnd() && peek() >= '0' && peek() <= '9') ++pos_;
            if (pos_ == digits) return false;
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            whole = false;
            ++pos_;
            if (!atEnd() && (peek() == '+' || peek() == '-')) ++pos_;
            const std::size_t digits = pos_;
            while (!atEnd() && peek() >= '0' && peek() <= '9') ++pos_;
            if (pos_ == digits) return false;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        // A whole number outside the 64-bit range falls through and is read as a double:
        // 9223372036854775807 stays an integer, 9223372036854775808 does not.
        if (whole) {
            std::int64_t integer = 0;
            const auto [end, error] = std::from_chars(first, last, integer);
            if (error == std::errc() && end == last) {
                out = integer;
                return true;
            }
        }
        double number = 0;
        // from_chars ignores the locale, so the decimal point is "." whatever the user's settings.
        const auto [end, error] = std::from_chars(first, last, number);
        // A number too large for a double (1e400) is refused rather than read as infinity, which
        // could not be written back.
        if (error != std::errc() || end != last || !std::isfinite(number)) return false;
        out = number;
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// --- Writing ---------------------------------------------------------------------------------

class Writer {
public:
    explicit Writer(bool pretty) : pretty_(pretty) {}

    // False when a double is not finite or a text is not UTF-8.
    bool write(const MCPJSON& value, std::size_t indent) {
        // indent counts nesting levels, not spaces. After a false return the buffer holds a
        // partial text that must not be used.
        switch (value.kind()) {
            case MCPJSON::Kind::null:
                out_ += "null";
                return true;
            case MCPJSON::Kind::boolean:
                out_ += *value.ifBool() ? "true" : "false";
                return true;
            case MCPJSON::Kind::integer: {
                // The longest 64-bit integer, -9223372036854775808, takes 20 characters, so
                // to_chars can't run out of room.
                char buffer[24];
                const auto result = std::to_chars(buffer, buffer + sizeof buffer, *value.ifInt());
                out_.append(buffer, result.ptr);
                return true;
            }
            case MCPJSON::Kind::number:
                return writeDouble(*value.ifDouble());
            case MCPJSON::Kind::string:
                return writeString(*value.ifString());
            case MCPJSON::Kind::array: {
                const auto& elements = *value.ifArray();
                if (elements.empty()) {
                    out_ += "[]";
                    return true;
                }
                out_ += '[';
                bool first = true;
                for (const auto& element : elements) {
                    // The comma goes out before the line break, so in pretty form it ends the
                    // previous element's line.
                    if (!first) out_ += ',';
                    first = false;
                    newline(indent + 1);
                    if (!write(element, indent + 1)) return false;
                }
                newline(indent);
                out_ += ']';
                return true;
            }
            case MCPJSON::Kind::object: {
                const auto& members = *value.ifObject();
                if (members.empty()) {
                    out_ += "{}";
                    return true;
                }
                out_ += '{';
                bool first = true;
                for (const auto& [key, member] : members) {
                    if (!first) out_ += ',';
                    first = false;
                    newline(indent + 1);
                    if (!writeString(key)) return false;
                    out_ += pretty_ ? " : " : ":";
                    if (!write(member, indent + 1)) return false;
                }
                newline(indent);
                out_ += '}';
                return true;
            }
        }
        return false;
    }

    // Moves the text out, so it is to be called once, after write has succeeded.
    std::string take() { return std::move(out_); }

private:
    void newline(std::size_t indent) {
        if (!pretty_) return;
        out_ += '\n';
        out_.append(indent * 2, ' ');
    }

    bool writeDouble(double number) {
        // JSON has no form for infinity or NaN.
        if (!std::isfinite(number)) return false;
        char buffer[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double; 24 characters are enough for it.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        const std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
        // For 3.0 the digits are "3" and become "3.0"; for 1e300 they are "1e+300", where the "e"
        // already marks a double.
        out_ += digits;
        // A whole double keeps a fraction so that it reads back as a double.
        if (digits.find_first_of(".e") == std::string_view::npos) out_ += ".0";
        return true;
    }

    // False when the text is not well-formed UTF-8: JSON text is Unicode, and a repaired copy
    // would be a different value.
    bool writeString(std::string_view text) {
        if (!text::isValidUtf8(text)) return false;
        out_ += '"';
        // Start of the stretch not yet copied. For a"b the quote at index 1 flushes "a" and sets
        // run to 2, and the append after the loop adds "b".
        std::size_t run = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            out_.append(text.data() + run, i - run);
            run = i + 1;
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\b':
                    out_ += "\\b";
                    break;
                case '\f':
                    out_ += "\\f";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                default:
                    out_ += "\\u00";
                    appendHexByte(out_, c, HexCase::lower);
            }
        }
        out_.append(text.data() + run, text.size() - run);
        out_ += '"';
        return true;
    }

    bool pretty_;
    std::string out_;
};

std::string encode(const MCPJSON& value, bool pretty) {
    Writer writer(pretty);
    // One bad part costs the whole text: an array of a thousand numbers with a single NaN is
    // written as "null", not as an array with a gap.
    if (!writer.write(value, 0)) return "null";
    return writer.take();
}

}  // namespace

MCPJSON MCPJSON::array(std::initializer_list<MCPJSON> elements) { return MCPJSON(Array(elements)); }

MCPJSON MCPJSON::object(std::initializer_list<std::pair<std::string_view, MCPJSON>> members) {
    Object object;
    // A key given twice keeps its last value, as in parsing. The elements of an initializer_list
    // are const, so the values are copied.
    for (const auto& [key, value] : members) object.insert_or_assign(std::string(key), value);
    return MCPJSON(std::move(object));
}

const MCPJSON* MCPJSON::operator[](std::string_view key) const {
    const Object* members = ifObject();
    // nullptr means either not an object or no such member. A member holding JSON null gives a
    // valid pointer to a null value, so callers that treat both alike must test for it. The
    // pointer refers into this value and must not outlive it.
    if (members == nullptr) return nullptr;
    const auto found = members->find(key);
    return found == members->end() ? nullptr : &found->second;
}

std::optional<std::string> MCPJSON::stringValue() const {
    // No conversion is made: the number 5 gives nullopt, not "5".
    if (const auto* text = ifString()) return *text;
    return std::nullopt;
}

std::optional<MCPJSON::Array> MCPJSON::arrayValue() const {
    if (const auto* elements = ifArray()) return *elements;
    return std::nullopt;
}

std::optional<MCPJSON::Object> MCPJSON::objectValue() const {
    if (const auto* members = ifObject()) return *members;
    return std::nullopt;
}

std::optional<std::int64_t> MCPJSON::intValue() const {
    if (const auto* integer = ifInt()) return *integer;
    if (const auto* text = ifString()) return text::parseInteger(*text);
    // Accepts only whole doubles below 1e15 in size: 3.0 gives 3, while 3.5 and 1e15 give nullopt.
    // The size test must come before the cast, which is undefined for a double outside the
    // integer's range; it also stops infinity, which passes the rounding test.
    if (const auto* number = ifDouble()) {
        // std::round rounds halves away from zero; NaN fails both tests.
        if (std::round(*number) == *number && std::fabs(*number) < 1e15)
            return static_cast<std::int64_t>(*number);
    }
    return std::nullopt;
}

std::optional<bool> MCPJSON::boolValue() const {
    if (const auto* flag = ifBool()) return *flag;
    // Only these two exact spellings count; "True", "1" and the number 1 give nullopt.
    if (const auto* text = ifString()) {
        if (*text == "true") return true;
        if (*text == "false") return false;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> MCPJSON::stringArrayValue() const {
    // A lone string counts as a list of one.
    if (const auto* text = ifString()) return std::vector<std::string>{*text};
    if (const auto* elements = ifArray()) {
        std::vector<std::string> texts;
        for (const auto& element : *elements) {
            // Elements that aren't strings are dropped without failing the call: ["a", 1, "b"]
            // gives "a" and "b". An empty array gives an empty list, not nullopt.
            if (const auto* text = element.ifString()) texts.push_back(*text);
        }
        return texts;
    }
    return std::nullopt;
}

std::optional<MCPJSON> MCPJSON::parse(std::string_view text) { return Reader(text).document(); }

std::optional<std::string> MCPJSON::memberText(std::string_view document, std::string_view key) {
    const auto found = Reader(document).memberText(key);
    if (!found) return std::nullopt;
    // Copied because the found view points into the caller's document, which may be gone before
    // the result is used.
    return std::string(*found);
}

std::optional<MCPJSON> MCPJSON::parse(std::span<const std::uint8_t> data) {
    return parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::string MCPJSON::compactJSON() const { return encode(*this, false); }

std::string MCPJSON::prettyJSON() const { return encode(*this, true); }

std::size_t MCPJSON::hash() const {
    // The kind goes in first, so that the integer 1 and the double 1.0 start from different seeds.
    std::size_t seed = std::hash<std::size_t>{}(value_.index());
    switch (kind()) {
        case Kind::null:
            break;
        case Kind::boolean:
            hashCombine(seed, std::hash<bool>{}(*ifBool()));
            break;
        case Kind::integer:
            hashCombine(seed, std::hash<std::int64_t>{}(*ifInt()));
            break;
        case Kind::number: {
            const double number = *ifDouble();
            // 0.0 and -0.0 compare equal, so both are hashed as 0.0.
            hashCombine(seed, std::hash<double>{}(number == 0.0 ? 0.0 : number));
            break;
        }
        case Kind::string:
            hashCombine(seed, std::hash<std::string>{}(*ifString()));
            break;
        case Kind::array:
            // Combined one after another, so unlike members of an object, the order of elements
            // counts.
            for (const auto& element : *ifArray()) hashCombine(seed, element.hash());
            break;
        case Kind::object: {
            // Members are summed so the hash does not depend on their order.
            std::size_t members = 0;
            // Key and value are joined before summing, which ties each value to its key:
            // {"a":1,"b":2} and {"a":2,"b":1} add up different terms.
            for (const auto& [key, value] : *ifObject())
                members += hashCombined(std::hash<std::string>{}(key), value.hash());
            hashCombine(seed, members);
            break;
        }
    }
    return seed;
}

}  // namespace corvane
