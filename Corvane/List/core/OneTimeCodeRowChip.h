#pragma once
// The code chip of a list row: the one-time code a row's subject and preview hold, looked up once
// per subject and preview and kept, "no code" answers too. Finding a code costs far more than
// drawing a row, and rows are re-read on every scroll. Main thread only.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace corvane {

class OneTimeCodeRowChip {
public:
    // Finds the best code of a text (the preview) and a subject.
    using Finder = std::function<std::optional<std::string>(std::string_view text, std::string_view subject)>;
    // Past this many entries the cache is emptied whole before the next lookup is stored.
    static constexpr std::size_t kCacheLimit = 2000;

    // With the library's code finder.
    OneTimeCodeRowChip();
    explicit OneTimeCodeRowChip(Finder finder);

    // The code of a row's subject and preview, from the cache when asked before.
    std::optional<std::string> cachedCode(std::string_view subject, std::string_view snippet);
    std::size_t cacheSize() const { return cache_.size(); }

    // The process's one chip cache, shared by every row.
    static OneTimeCodeRowChip& shared();

private:
    Finder finder_;
    std::unordered_map<std::string, std::optional<std::string>> cache_;
};

}  // namespace corvane
