/*
 * Converts between raw bytes and quoted-printable text, in one pass each way and with no shared
 * state. The decoder turns escapes into bytes and copies the stretches between them whole. The
 * encoder works line by line and sends each literal or escape through one helper that decides on
 * soft breaks. Both work on bytes and pay no heed to character boundaries.
 */
#include "MIME/QuotedPrintable.h"

#include <cstring>

#include "Support/Hex.h"

namespace corvane::QuotedPrintable {
std::string decode(std::string_view bytes, bool header) {
    std::string out;
    out.reserve(bytes.size());
    const char* const data = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = data[i];
        if (c == '=') {
            std::size_t j = i + 1;
            while (j < n && (data[j] == ' ' || data[j] == '\t')) ++j;
            if (j < n && data[j] == '\n') {  // soft line break
                i = j + 1;
                continue;
            }
            if (j + 1 < n && data[j] == '\r' && data[j + 1] == '\n') {
                i = j + 2;
                continue;
            }
            if (!header && j == n) break;  // a dangling "=" ends the body
            if (i + 2 < n) {
                const int high = hexDigitValue(data[i + 1]);
                const int low = hexDigitValue(data[i + 2]);
                if (high >= 0 && low >= 0) {
                    // "=5F" gives 5 * 16 + 15 = 95, an underscore; output is not scanned again, so
                    // header mode does not turn it into a space.
                    out.push_back(static_cast<char>(high * 16 + low));
                    i += 3;
                    continue;
                }
            }
            // For "=4G" only the "=" is written here; the next round copies "4G" as ordinary text.
            out.push_back('=');
            ++i;
            continue;
        }
        if (header) {
            if (c == '_') {
                out.push_back(' ');
                ++i;
                continue;
            }
            std::size_t j = i + 1;
            while (j < n && data[j] != '=' && data[j] != '_') ++j;
            out.append(data + i, j - i);
            i = j;
        } else {
            const void* next = std::memchr(data + i, '=', n - i);
            const std::size_t j = next ? static_cast<std::size_t>(static_cast<const char*>(next) - data) : n;
            out.append(data + i, j - i);
            i = j;
        }
    }
    return out;
}

std::string encode(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 16);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();

    std::size_t lineLength = 0;
    auto addChunk = [&](const char* chunk, std::size_t length) {
        // One column is held back for the "=" of a soft break: 72 + 3 = 75 fits, 73 + 3 = 76
        // breaks first. An escape comes as one chunk, so a break never splits it.
        if (lineLength + length >= 76) {
            out.append("=\r\n");
            lineLength = 0;
        }
        out.append(chunk, length);
        lineLength += length;
    };

    std::size_t i = 0;
    while (true) {
        // One source line: up to CR LF, CR or LF (all read as one line end).
        std::size_t end = i;
        while (end < n && p[end] != '\r' && p[end] != '\n') ++end;
        for (std::size_t k = i; k < end; ++k) {
            const unsigned char b = p[k];
            const bool last = k + 1 == end;
            // A space or tab at the end of a source line is escaped, because mail transports may
            // strip trailing white space.
            if ((b >= 0x21 && b <= 0x7E && b != '=') || ((b == ' ' || b == '\t') && !last)) {
                const char literal = static_cast<char>(b);
                addChunk(&literal, 1);
            } else {
                const char escape[3] = {'=', hexDigit(b >> 4, HexCase::upper), hexDigit(b, HexCase::upper)};
                addChunk(escape, 3);
            }
        }
        // For "a\n" the last round sees an empty line and stops here, so no second CR LF is
        // written.
        if (end == n) break;
        i = end + ((p[end] == '\r' && end + 1 < n && p[end + 1] == '\n') ? 2 : 1);
        out.append("\r\n");
        lineLength = 0;
    }
    return out;
}

}  // namespace corvane::QuotedPrintable
