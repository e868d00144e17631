#include "MessageList/CommandSearch.h"

#include <vector>

#include "Support/CharacterWalk.h"

namespace corvane::CommandSearch {

namespace {

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    forEachCharacter(text, [&](std::string_view c) { out.push_back(c); });
    return out;
}

}  // namespace

bool isSubsequence(std::string_view query, std::string_view target) {
    const std::vector<std::string_view> wanted = characters(query);
    const std::vector<std::string_view> available = characters(target);
    std::size_t next = 0;
    for (const std::string_view c : wanted) {
        if (c == " ") continue;
        while (next < available.size() && available[next] != c) ++next;
        if (next == available.size()) return false;
        ++next;
    }
    return true;
}

}  // namespace corvane::CommandSearch
