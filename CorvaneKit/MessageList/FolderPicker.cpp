/*
 * Builds, ranks and remembers the destinations of the move palette. The list is gathered from all
 * accounts with recent folders moved to the front; filtering then scores each entry against the
 * folded query and sorts by score. That input order matters later too, because it settles ties.
 * The recent list is kept as bare keys, so a remembered folder that is no longer offered is simply
 * passed over.
 */
#include "MessageList/FolderPicker.h"

#include <algorithm>

#include "MessageList/CommandSearch.h"
#include "Support/Text.h"

namespace corvane::FolderPicker {

namespace {

// Case- and diacritic-insensitive, without a locale, then trimmed.
std::string folded(std::string_view text) {
    return std::string(text::trimSpacesAndTabs(text::foldedForSearch(text)));
}

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += separator;
        out += pieces[i];
    }
    return out;
}

// Words end at a space, hyphen or dot, so a query containing one of these can't match here. In
// "team-plans 2024", both "pla" and "20" match.
bool aWordBeginsWith(std::string_view name, std::string_view query) {
    std::size_t start = 0;
    // Running one step past the last character closes the final word without separate code after
    // the loop.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == ' ' || name[i] == '-' || name[i] == '.') {
            if (i > start && name.substr(start, i - start).starts_with(query)) return true;
            start = i + 1;
        }
    }
    return false;
}

}  // namespace

std::vector<FolderChoice> choices(const std::vector<Account>& accounts,
                                  const std::unordered_set<MailboxKey>& excluding,
                                  const std::vector<MailboxKey>& recent) {
    std::vector<FolderChoice> all;
    for (const Account& account : accounts) {
        for (const Mailbox& mailbox : account.mailboxes) {
            if (!mailbox.isSelectable() || mailbox.specialUse == SpecialUse::drafts) continue;
            MailboxKey key{account.id, mailbox.path};
            if (excluding.contains(key)) continue;
            all.push_back(FolderChoice{std::move(key), mailbox.displayName(),
                                       joined(mailbox.components(), "/"), account.label, mailbox.specialUse,
                                       false});
        }
    }
    std::vector<FolderChoice> result;
    // Guards against a key repeated in the recent list, and later keeps folders already placed at
    // the front from being added again.
    std::unordered_set<MailboxKey> taken;
    for (const MailboxKey& key : recent) {
        if (taken.contains(key)) continue;
        const auto found =
            std::find_if(all.begin(), all.end(), [&](const FolderChoice& c) { return c.key == key; });
        if (found == all.end()) continue;
        taken.insert(key);
        // A copy, not a move: the entry's key must stay intact for later searches and for the
        // final loop.
        FolderChoice copy = *found;
        copy.isRecent = true;
        result.push_back(std::move(copy));
    }
    for (FolderChoice& choice : all)
        if (!taken.contains(choice.key)) result.push_back(std::move(choice));
    return result;
}

std::vector<FolderChoice> filter(const std::vector<FolderChoice>& choices, std::string_view query) {
    const std::string q = folded(query);
    if (q.empty()) return choices;
    // Pointers spare copying entries while sorting. They point into the caller's vector, which
    // isn't changed here.
    std::vector<std::pair<std::int64_t, const FolderChoice*>> scored;
    for (const FolderChoice& choice : choices)
        if (const auto s = score(choice, q)) scored.emplace_back(*s, &choice);
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<FolderChoice> result;
    result.reserve(scored.size());
    for (const auto& entry : scored) result.push_back(*entry.second);
    return result;
}

// The query must be non-empty, since every name begins with an empty one; the filter above returns
// before that can happen. The branches run from strongest to weakest match, and the first that
// holds sets the base.
std::optional<std::int64_t> score(const FolderChoice& choice, std::string_view q) {
    const std::string name = folded(choice.name);
    const std::string path = folded(choice.fullPath);
    std::int64_t base = 0;
    if (name == q) {
        base = 1001;
    } else if (name.starts_with(q)) {
        base = 901;
    } else if (aWordBeginsWith(name, q)) {
        base = 751;
    } else if (path.starts_with(q)) {
        base = 701;
    } else if (path.find(q) != std::string::npos) {
        base = 551;
    } else if (CommandSearch::isSubsequence(q, path)) {
        base = 301;
    } else if (folded(choice.accountLabel).starts_with(q)) {
        base = 201;
    } else {
        return std::nullopt;
    }
    const auto depth = static_cast<std::int64_t>(text::nonEmptyPieces(choice.fullPath, '/').size());
    // The bonus and the depth penalty are at most 5 each, while bases lie at least 50 apart, so
    // they reorder entries only within one kind of match. For "Work/Plans" and "pla" the base is
    // 901; depth 2 makes it 899, or 904 when recent.
    return base + (choice.isRecent ? 5 : 0) - std::min<std::int64_t>(depth, 5);
}

std::vector<MailboxKey> remember(const MailboxKey& used, const std::vector<MailboxKey>& recent,
                                 std::int64_t limit) {
    std::vector<MailboxKey> result{used};
    for (const MailboxKey& key : recent)
        if (key != used) result.push_back(key);
    // A zero or negative limit empties the list, dropping even the key just used. With B used, A,
    // B, C remembered and a limit of 2, the result is B, A.
    const std::size_t size = limit <= 0 ? 0 : static_cast<std::size_t>(limit);
    if (result.size() > size) result.resize(size);
    return result;
}

}  // namespace corvane::FolderPicker
