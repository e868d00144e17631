/*
 * Percent-encodes text for links and converts line breaks between CR LF and LF. encoded() decides
 * scalar by scalar, whereas encodingNonASCII() goes by bytes and leaves an existing "%" alone, so
 * it can follow encoded() without escaping anything twice.
 */
#include "Surfaces/LinkEncoding.h"

#include <unicode/uchar.h>

#include <cstddef>

#include "Support/Text.h"

namespace corvane::LinkEncoding {

std::string encoded(std::string_view text, std::string_view alsoKept) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t scalar = text::nextScalar(text, pos);
        const std::string_view bytes = text.substr(start, pos - start);
        // nextScalar reads an ill-formed byte as U+FFFD, one byte long: that byte is encoded.
        const bool wellFormed = scalar != 0xFFFD || bytes == "\xEF\xBF\xBD";
        bool keep = false;
        // A scalar is kept or escaped as a whole. `alsoKept` is searched for ASCII characters, the
        // Unicode category decides for the rest: with nothing in `alsoKept`, "a €" becomes
        // "a%20%E2%82%AC".
        if (scalar < 0x80) {
            const char c = static_cast<char>(scalar);
            keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   alsoKept.find(c) != std::string_view::npos;
        } else if (wellFormed) {
            keep = (U_GET_GC_MASK(static_cast<UChar32>(scalar)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
        }
        if (keep) {
            out += bytes;
        } else {
            out += text::percentEncoded(bytes, [](unsigned char) { return false; });
        }
    }
    return out;
}

std::string encodingNonASCII(std::string_view text) {
    return text::percentEncoded(text, [](unsigned char byte) { return byte < 0x80; });
}

std::string crlfLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without this skip an existing CR LF would come out as CR CR LF, because the LF gets its
        // own CR below.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // the LF follows
        if (text[i] == '\n') out += '\r';
        out += text[i];
    }
    return out;
}

std::string lfLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Stepping over the LF makes the pair one break: CR CR LF gives two LFs, not three.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace corvane::LinkEncoding
