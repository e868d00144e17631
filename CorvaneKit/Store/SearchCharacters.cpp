/*
 * Cuts UTF-8 text into grapheme clusters with ICU and classifies a cluster by the Unicode
 * properties of its leading scalars. The whole-text checks walk the views from split() and stop at
 * the first match, while the single-character predicates expect one such view. The views point
 * into the caller's buffer, which must outlive them. The case-folding comparisons work on whole
 * strings and don't use clusters.
 */
#include "Store/SearchCharacters.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <memory>

#include "Support/Text.h"

namespace corvane::SearchCharacters {

namespace {

char32_t firstScalar(std::string_view character) {
    std::size_t pos = 0;
    return character.empty() ? 0 : text::nextScalar(character, pos);
}

// One character iterator per thread: making one loads the break rules.
icu::BreakIterator* characterIterator() {
    // The lambda runs once per thread and its result is kept even when it is null, so after a
    // failed creation split() uses its scalar fallback on that thread from then on. A break
    // iterator holds its text and position, so threads can't share one.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return iterator.get();
}

}  // namespace

std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> characters;
    if (text.empty()) return characters;
    icu::BreakIterator* iterator = characterIterator();
    UErrorCode status = U_ZERO_ERROR;
    // A UText over UTF-8 reports boundaries as byte offsets, which is why they can go straight
    // into substr(). Passing nullptr makes ICU allocate the UText, so both ways out have to close
    // it.
    UText* utext =
        iterator ? utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status) : nullptr;
    if (utext == nullptr || U_FAILURE(status)) {
        // Without ICU's rules fall back to scalars, which is right for all but combining marks.
        if (utext) utext_close(utext);
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t start = pos;
            text::nextScalar(text, pos);
            characters.push_back(text.substr(start, pos - start));
        }
        return characters;
    }
    iterator->setText(utext, status);
    std::int32_t start = iterator->first();
    // Each boundary ends one cluster and starts the next: "e" + U+0301 + "x" has boundaries 0, 3
    // and 4, giving views of 3 bytes and 1 byte.
    for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
        characters.push_back(
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
        start = end;
    }
    utext_close(utext);
    return characters;
}

bool isWhitespace(std::string_view character) {
    return !character.empty() &&
           u_hasBinaryProperty(static_cast<UChar32>(firstScalar(character)), UCHAR_WHITE_SPACE);
}

std::size_t whitespaceLength(std::string_view character) {
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < character.size();) {
        if (!u_hasBinaryProperty(static_cast<UChar32>(text::nextScalar(character, pos)), UCHAR_WHITE_SPACE))
            break;
        // `pos` is already past the scalar just tested: CR LF gives 2, and a space followed by
        // U+0301 gives 1.
        length = pos;
    }
    return length;
}

std::size_t prependedLength(std::string_view character) {
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < character.size();) {
        const auto scalar = static_cast<UChar32>(text::nextScalar(character, pos));
        if (u_getIntPropertyValue(scalar, UCHAR_GRAPHEME_CLUSTER_BREAK) != U_GCB_PREPEND) break;
        length = pos;
    }
    // A cluster made up only of Prepend scalars has nothing after them to uncover, so it counts as
    // 0.
    if (length == 0 || length == character.size()) return 0;
    const std::string_view rest = character.substr(length);
    return rest.starts_with('"') || isWhitespace(rest) ? length : 0;
}

bool isLetterOrNumber(std::string_view character) {
    if (character.empty()) return false;
    const auto scalar = static_cast<UChar32>(firstScalar(character));
    return u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC) ||
           u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool containsWhitespace(std::string_view text) {
    // Without skipping the Prepend scalars, U+0600 followed by a space would be judged by U+0600
    // and the space missed.
    for (const std::string_view character : split(text))
        if (isWhitespace(character.substr(prependedLength(character)))) return true;
    return false;
}

bool containsLetterOrNumber(std::string_view text) {
    for (const std::string_view character : split(text))
        if (isLetterOrNumber(character)) return true;
    return false;
}

std::string withoutQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte can't damage a character, since every byte of a multi-byte UTF-8 sequence
    // is 0x80 or above.
    for (const char byte : text)
        if (byte != '"') out.push_back(byte);
    return out;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return text::nfc(text::caseFolded(a)) == text::nfc(text::caseFolded(b));
}

bool containsFolded(std::string_view haystack, std::string_view needle) {
    // A needle that folds to an empty string is found at position 0, so it matches.
    return text::foldedForSearch(haystack).find(text::foldedForSearch(needle)) != std::string::npos;
}

}  // namespace corvane::SearchCharacters
