#include "Organize/FolderResolver.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Accounts/ModifiedUTF7.h"
#include "Support/Text.h"

namespace corvane::FolderResolver {

namespace {

// The pieces between "/" and "." separators, empty ones left out: stored paths come from
// servers with either delimiter.
std::vector<std::string_view> pathPieces(std::string_view path) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/' && path[i] != '.') continue;
        if (i > start) pieces.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}

}  // namespace

std::optional<Mailbox> resolve(std::string_view folder, std::optional<std::string_view> name,
                               std::span<const Mailbox> mailboxes) {
    const auto exact = std::find_if(mailboxes.begin(), mailboxes.end(),
                                    [&](const Mailbox& mailbox) { return mailbox.path == folder; });
    if (exact != mailboxes.end()) return *exact;

    std::string wanted;
    if (name) {
        wanted = text::lowercased(*name);
    } else {
        const std::string decoded = ModifiedUTF7::decode(folder);
        const auto pieces = pathPieces(decoded);
        wanted = text::lowercased(pieces.empty() ? std::string_view(decoded) : pieces.back());
    }
    if (wanted.empty()) return std::nullopt;

    std::vector<const Mailbox*> candidates;
    for (const Mailbox& mailbox : mailboxes)
        if (mailbox.isSelectable() && text::lowercased(mailbox.displayName()) == wanted)
            candidates.push_back(&mailbox);
    if (candidates.empty()) return std::nullopt;

    const std::size_t folderDepth = pathPieces(folder).size();
    for (const Mailbox* candidate : candidates)
        if (static_cast<std::size_t>(candidate->depth()) + 1 == folderDepth) return *candidate;
    return *candidates.front();
}

}  // namespace corvane::FolderResolver
