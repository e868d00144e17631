/*
 * Converts mailbox names between modified UTF-7 and UTF-8. Decoding walks the name by characters
 * and hands each run between "&" and "-" to a base64 and UTF-16 step; encoding walks it by scalars
 * and gathers UTF-16 units until a printable ASCII character or the end of the name closes the
 * run.
 */
#include "Accounts/ModifiedUTF7.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "MIME/Base64Lenient.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane::ModifiedUTF7 {

namespace {

std::string decodeRun(std::string run) {
    // Modified base64 writes "," where ordinary base64 has "/", so the character is put back
    // before decoding.
    std::replace(run.begin(), run.end(), ',', '/');
    return text::utf8FromUTF16BigEndian(std::string_view(Base64Lenient::decode(run)));
}

// Writes the gathered units as one run, high byte first, and empties the buffer for the next.
// U+00E9 becomes bytes 00 E9, base64 "AOk=", and with the padding dropped "&AOk-".
void flush(std::string& out, std::vector<std::uint16_t>& pending) {
    // Without this check each printable character would put an empty "&-" in front of itself,
    // which decodes as an ampersand.
    if (pending.empty()) return;
    std::string bytes;
    bytes.reserve(pending.size() * 2);
    for (const std::uint16_t unit : pending) {
        bytes.push_back(static_cast<char>(unit >> 8));
        bytes.push_back(static_cast<char>(unit & 0xFF));
    }
    std::string encoded = Base64Lenient::encode(bytes);
    while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
    std::replace(encoded.begin(), encoded.end(), '/', ',');
    out += '&';
    out += encoded;
    out += '-';
    pending.clear();
}

}  // namespace

std::string decode(std::string_view name) {
    // Walked by characters, so an "&" or "-" carrying a combining mark is not a delimiter.
    std::vector<std::string_view> characters;
    forEachCharacter(name, [&](std::string_view c) { characters.push_back(c); });
    if (std::find(characters.begin(), characters.end(), "&") == characters.end()) return std::string(name);

    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < characters.size();) {
        if (characters[i] != "&") {
            out += characters[i];
            ++i;
            continue;
        }
        const auto dash = std::find(characters.begin() + static_cast<std::ptrdiff_t>(i) + 1, characters.end(), "-");
        if (dash == characters.end()) {
            // Unterminated: keep the rest as it stands.
            const std::size_t offset = static_cast<std::size_t>(characters[i].data() - name.data());
            // The characters must be views into name itself, since the byte offset comes from
            // subtracting their pointers.
            out += name.substr(offset);
            break;
        }
        const std::size_t end = static_cast<std::size_t>(dash - characters.begin());
        // Nothing stands between "&" and "-", which is the escape for a literal ampersand.
        if (end == i + 1) {
            out += '&';
        } else {
            std::string run;
            for (std::size_t k = i + 1; k < end; ++k) run += characters[k];
            out += decodeRun(std::move(run));
        }
        i = end + 1;
    }
    return out;
}

std::string encode(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::vector<std::uint16_t> pending;
    for (std::size_t pos = 0; pos < name.size();) {
        const char32_t scalar = text::nextScalar(name, pos);
        if (scalar >= 0x20 && scalar <= 0x7E) {
            // Closes an open run before the character goes out, which keeps the output in the
            // order of the name.
            flush(out, pending);
            if (scalar == '&')
                out += "&-";
            else
                out += static_cast<char>(scalar);
        } else if (scalar > 0xFFFF) {
            // Above U+FFFF a scalar takes two units. U+1F600 gives v = 0xF600, so the units are
            // 0xD83D and 0xDE00.
            const char32_t v = scalar - 0x10000;
            pending.push_back(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            pending.push_back(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            pending.push_back(static_cast<std::uint16_t>(scalar));
        }
    }
    // A name that ends in a run has no later printable character to close it.
    flush(out, pending);
    return out;
}

}  // namespace corvane::ModifiedUTF7
