/*
 * Implements the queries on an owned IMAP value and the conversions from its text to numbers. Each
 * query tries the variant's cases in turn and yields nothing when none fits. Atoms hold finished
 * text, while strings hold raw bytes that pass through the text rule on the way out. The static
 * helpers work on plain views and need no value.
 */
#include "Protocols/IMAPValue.h"

#include <cstring>
#include <limits>

#include "MIME/Charset.h"
#include "Support/Text.h"

namespace corvane {

const std::vector<IMAPValue>* IMAPValue::listItems() const {
    const List* list = as<List>();
    return list ? &list->items : nullptr;
}

std::optional<std::string> IMAPValue::stringValue() const {
    if (const Atom* atom = as<Atom>()) return atom->text;
    if (const String* string = as<String>()) return decodeText(string->bytes);
    return std::nullopt;
}

std::optional<std::string_view> IMAPValue::textView(std::string& scratch) const {
    if (const Atom* atom = as<Atom>()) return std::string_view(atom->text);
    const String* string = as<String>();
    if (string == nullptr) return std::nullopt;
    if (text::isASCII(string->bytes) || text::isValidUtf8(string->bytes)) return std::string_view(string->bytes);
    // Only this fallback writes to scratch; the returns above leave it untouched and refer to the
    // value's own storage.
    scratch = Charset::decodeWindows1252(string->bytes);
    return std::string_view(scratch);
}

std::optional<std::string> IMAPValue::bytes() const {
    if (const Atom* atom = as<Atom>()) return atom->text;
    if (const String* string = as<String>()) return string->bytes;
    return std::nullopt;
}

std::optional<std::int64_t> IMAPValue::intValue() const {
    if (const Atom* atom = as<Atom>()) return readInt64(atom->text);
    return std::nullopt;
}

std::string IMAPValue::description() const {
    if (const Atom* atom = as<Atom>()) return atom->text;
    if (const String* string = as<String>()) return "\"" + decodeText(string->bytes) + "\"";
    if (const List* list = as<List>()) {
        std::string out = "(";
        for (std::size_t i = 0; i < list->items.size(); ++i) {
            if (i > 0) out += ' ';
            // Nested lists recurse, so the call depth follows the depth of the value.
            out += list->items[i].description();
        }
        out += ')';
        return out;
    }
    return "NIL";
}

std::string IMAPValue::decodeText(std::string_view bytes) {
    if (text::isASCII(bytes)) return std::string(bytes);
    if (text::isValidUtf8(bytes)) return std::string(bytes);
    return Charset::decodeWindows1252(bytes);
}

std::string IMAPValue::uppercased(std::string_view text) { return text::uppercased(text); }

std::optional<std::int64_t> IMAPValue::readInt64(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulated as a negative number so that the minimum value fits.
    std::int64_t value = 0;
    // For "-42" or "42" the value goes 0, -4, -42, and the sign is applied at the end. The
    // builtins report overflow at either step, so an overlong number is refused instead of
    // wrapping.
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, c - '0', &value)) {
            return std::nullopt;
        }
    }
    if (negative) return value;
    // "9223372036854775808" without a minus reaches the minimum exactly, which has no positive
    // counterpart; negating it would overflow.
    if (value == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    return -value;
}

std::optional<std::uint32_t> IMAPValue::readUInt32(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so the value before the next step is at most 4294967295 and
        // ten times that fits easily in 64 bits. "4294967296" fails on its last digit.
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace corvane
