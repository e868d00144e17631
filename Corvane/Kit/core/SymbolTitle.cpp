/*
 * Splits a symbol name at its dots and joins the capitalised pieces with single spaces.
 */
#include "Kit/core/SymbolTitle.h"

#include <cctype>

namespace corvane {

std::string SymbolTitle::of(std::string_view symbol) {
    std::string title;
    std::size_t start = 0;
    // After a trailing dot, start equals the size; substr still accepts that and yields an empty
    // piece.
    while (start <= symbol.size()) {
        const auto dot = symbol.find('.', start);
        std::string piece(
            symbol.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        // Skipping empty pieces avoids doubled spaces: "a..b" gives "A B".
        if (!piece.empty()) {
            // toupper is undefined for negative values other than EOF, hence the unsigned char
            // cast.
            piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
            if (!title.empty()) title += ' ';
            title += piece;
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return title;
}

}  // namespace corvane
