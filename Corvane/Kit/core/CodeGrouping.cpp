/*
 * Splits a code of six or more numeric characters into two halves for reading, and returns
 * anything else unchanged.
 */
#include "Kit/core/CodeGrouping.h"

#include <unicode/uchar.h>

#include "Codes/MailCharacters.h"

namespace corvane::CodeGrouping {

std::string groupedCode(std::string_view code) {
    const MailCharacters characters(code);
    const std::size_t count = characters.size();
    if (count < 6) return std::string(code);
    for (std::size_t i = 0; i < count; ++i)
        if (u_getIntPropertyValue(static_cast<UChar32>(characters.first(i)), UCHAR_NUMERIC_TYPE) == U_NT_NONE)
            return std::string(code);
    // Rounds down, so an odd count puts the extra character second: "1234567" becomes "123 4567".
    const std::size_t half = count / 2;
    std::string grouped(characters.slice(0, half));
    grouped += ' ';
    grouped += characters.slice(half, count);
    return grouped;
}

}  // namespace corvane::CodeGrouping
