/*
 * Splits UTF-8 text into characters and hands each to a callback, in order, as a view into the
 * input. ASCII text takes a plain byte loop and other text an ICU character break iterator. If ICU
 * cannot be set up, the text is walked one scalar at a time, so the visitor still sees all of it.
 */
#include "Support/CharacterWalk.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include "Support/Text.h"

namespace corvane::detail {

void walkCharacters(std::string_view s, CharacterVisitor visit, void* context) {
    bool ascii = text::isASCII(s);
    if (ascii) {
        // In ASCII every byte is a character except the CR LF pair.
        for (std::size_t i = 0; i < s.size();) {
            std::size_t n = (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
            visit(context, s.substr(i, n));
            i += n;
        }
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = nullptr;
    UBreakIterator* it = nullptr;
    // ubrk reports int32_t offsets, so a longer text takes the scalar fallback.
    if (s.size() <= static_cast<std::size_t>(INT32_MAX)) {
        ut = utext_openUTF8(nullptr, s.data(), static_cast<int64_t>(s.size()), &status);
        it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_SUCCESS(status)) ubrk_setUText(it, ut, &status);
    } else {
        status = U_BUFFER_OVERFLOW_ERROR;
    }
    if (U_SUCCESS(status)) {
        // Boundaries over a UTF-8 UText are byte offsets, so they index s directly: "e" followed
        // by U+0301 gives one view of bytes 0 to 3.
        int32_t start = ubrk_first(it);
        for (int32_t end = ubrk_next(it); end != UBRK_DONE; start = end, end = ubrk_next(it)) {
            visit(context, s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
        }
    } else {
        // Without the break rules, fall back to scalars.
        for (std::size_t pos = 0; pos < s.size();) {
            std::size_t begin = pos;
            text::nextScalar(s, pos);
            visit(context, s.substr(begin, pos - begin));
        }
    }
    if (it) ubrk_close(it);
    if (ut) utext_close(ut);
}

}  // namespace corvane::detail
