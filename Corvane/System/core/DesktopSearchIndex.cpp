/*
 * Keeps mail records in one vector, each with a folded text of its title, sender and address, and
 * answers searches by looking for folded terms in that text. Feeding replaces records by
 * identifier and sorts again by date, so searches can walk the vector and give newest first. Terms
 * are folded before the lock is taken; reads and changes of the vector happen under it.
 */
#include "System/core/DesktopSearchIndex.h"

#include <algorithm>
#include <unordered_set>

#include "Support/Text.h"

namespace corvane {

namespace {

// Folds terms as the haystacks are folded, or the two would not compare. Blank terms are dropped:
// " Invoice " and "  " leave just "invoice".
std::vector<std::string> folded(const std::vector<std::string>& terms) {
    std::vector<std::string> out;
    for (const auto& term : terms) {
        auto folded = text::foldedForSearch(text::trimWhitespaceAndNewlines(term));
        if (!folded.empty()) out.push_back(std::move(folded));
    }
    return out;
}

}  // namespace

void DesktopSearchIndex::index(std::vector<SpotlightRecord> records) {
    std::lock_guard hold(lock_);
    for (auto& record : records) {
        Entry entry{std::move(record), {}};
        // The line breaks keep a term from matching across two fields: title "Tax" and sender
        // "Ann" do not match "taxann".
        entry.haystack = text::foldedForSearch(entry.record.title + "\n" + entry.record.sender + "\n" +
                                               entry.record.senderEmail.value_or(""));
        // A known identifier is overwritten, so a repeated one leaves a single entry, with the
        // record that came last.
        const auto same = std::ranges::find_if(
            entries_, [&](const Entry& kept) { return kept.record.identifier == entry.record.identifier; });
        if (same != entries_.end())
            *same = std::move(entry);
        else
            entries_.push_back(std::move(entry));
    }
    // Newest first, whatever order the records came in over several calls.
    std::ranges::stable_sort(entries_, [](const Entry& a, const Entry& b) { return a.record.date > b.record.date; });
}

void DesktopSearchIndex::remove(const std::vector<std::string>& identifiers) {
    const std::unordered_set<std::string> gone(identifiers.begin(), identifiers.end());
    std::lock_guard hold(lock_);
    std::erase_if(entries_, [&](const Entry& entry) { return gone.contains(entry.record.identifier); });
}

void DesktopSearchIndex::removeAll() {
    std::lock_guard hold(lock_);
    entries_.clear();
}

bool DesktopSearchIndex::matches(const Entry& entry, const std::vector<std::string>& loweredTerms) {
    return std::ranges::all_of(loweredTerms,
                               [&](const std::string& term) { return entry.haystack.find(term) != std::string::npos; });
}

// Takes no lock itself, since the callers already hold it and the mutex is not recursive. The
// pointer leads into entries_ and must not outlive that lock.
const DesktopSearchIndex::Entry* DesktopSearchIndex::find(const std::string& identifier) const {
    const auto found =
        std::ranges::find_if(entries_, [&](const Entry& entry) { return entry.record.identifier == identifier; });
    return found == entries_.end() ? nullptr : &*found;
}

std::vector<std::string> DesktopSearchIndex::search(const std::vector<std::string>& terms) const {
    const auto wanted = folded(terms);
    std::vector<std::string> out;
    // With no terms, matches would be true for all entries, so an empty search has to end here.
    if (wanted.empty()) return out;
    std::lock_guard hold(lock_);
    for (const auto& entry : entries_) {
        if (matches(entry, wanted)) out.push_back(entry.record.identifier);
    }
    return out;
}

std::vector<std::string> DesktopSearchIndex::narrow(const std::vector<std::string>& previous,
                                                    const std::vector<std::string>& terms) const {
    const auto wanted = folded(terms);
    std::vector<std::string> out;
    if (wanted.empty()) return out;
    std::lock_guard hold(lock_);
    for (const auto& identifier : previous) {
        // A previous result may have been removed since; it is then dropped.
        const Entry* entry = find(identifier);
        if (entry && matches(*entry, wanted)) out.push_back(identifier);
    }
    return out;
}

std::vector<DesktopSearchIndex::Meta> DesktopSearchIndex::metas(const std::vector<std::string>& identifiers) const {
    std::vector<Meta> out;
    std::lock_guard hold(lock_);
    for (const auto& identifier : identifiers) {
        // Unknown identifiers are skipped, so the answer can be shorter than the request and is
        // matched up by identifier, not position.
        if (const Entry* entry = find(identifier)) out.push_back({identifier, entry->record.title, entry->record.sender});
    }
    return out;
}

std::size_t DesktopSearchIndex::size() const {
    std::lock_guard hold(lock_);
    return entries_.size();
}

}  // namespace corvane
