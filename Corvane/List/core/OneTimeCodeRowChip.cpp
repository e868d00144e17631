/*
 * Answers from a map keyed by subject and preview together, and calls the finder only on a miss.
 */
#include "List/core/OneTimeCodeRowChip.h"

#include <utility>

#include "Codes/OneTimeCode.h"

namespace corvane {

OneTimeCodeRowChip::OneTimeCodeRowChip()
    : finder_(
          [](std::string_view text, std::string_view subject) { return OneTimeCode::best(text, subject); }) {}

OneTimeCodeRowChip::OneTimeCodeRowChip(Finder finder) : finder_(std::move(finder)) {}

std::optional<std::string> OneTimeCodeRowChip::cachedCode(std::string_view subject,
                                                          std::string_view snippet) {
    std::string key;
    key.reserve(subject.size() + 1 + snippet.size());
    key.append(subject);
    // The separator keeps "ab" with "c" and "a" with "bc" from sharing a key.
    key += '\x1F';
    key.append(snippet);
    if (const auto found = cache_.find(key); found != cache_.end()) return found->second;
    // Tested before the insert, so the map can hold 2001 entries; the next miss empties it and
    // stores one.
    if (cache_.size() > kCacheLimit) cache_.clear();
    auto code = finder_(snippet, subject);
    cache_.emplace(std::move(key), code);
    return code;
}

OneTimeCodeRowChip& OneTimeCodeRowChip::shared() {
    static OneTimeCodeRowChip chip;
    return chip;
}

}  // namespace corvane
