// The search field's suggestions: values for the operator being typed (people from the loaded
// list, folders, accounts, profiles), else the search language's operators. Computed on demand
// while typing, so every source is bounded.
#include <unordered_set>

#include "MailStore/core/MailStore.h"
#include "Store/SearchSuggest.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// People are read from at most this many loaded messages.
constexpr std::size_t peopleScanLimit = 2000;

// An empty value matches everything; otherwise a name matches when it, or one of its words after a
// space, begins with the value, ignoring case and diacritics.
bool matchesTyped(std::string_view name, const std::string& foldedValue) {
    if (foldedValue.empty()) return true;
    // The value must arrive already folded, since only the name is folded here. "ann" finds "Mary
    // Ann" through " ann" but not "Joanna", and an address without spaces matches only from its
    // first character.
    const std::string folded = text::foldedForSearch(name);
    return folded.starts_with(foldedValue) || folded.find(" " + foldedValue) != std::string::npos;
}

// The views point at string literals, so they stay valid after the call. An absent use and a value
// outside the cases both give the plain folder.
std::string_view folderSymbol(const std::optional<SpecialUse>& use) {
    if (!use) return "folder";
    switch (*use) {
        case SpecialUse::inbox: return "tray";
        case SpecialUse::drafts: return "doc";
        case SpecialUse::sent: return "paperplane";
        case SpecialUse::archive: return "archivebox";
        case SpecialUse::all: return "tray.full";
        case SpecialUse::flagged: return "flag";
        case SpecialUse::junk: return "xmark.bin";
        case SpecialUse::trash: return "trash";
    }
    return "folder";
}

}  // namespace

std::vector<SearchSuggestion> MailStore::searchSuggestions(std::size_t limit) const {
    std::vector<SearchSuggestion> found;
    // The people and folder loops compare the size with the limit only after adding, so a limit of
    // 0 would let one suggestion through without this check.
    if (searchText_.empty() || limit == 0) return found;
    const auto context = SearchSuggest::valueContext(searchText_);
    if (!context) {
        for (const auto& hint : SearchQuery::suggestions(searchText_, limit))
            found.push_back({hint.keyword, hint.keyword, hint.title, hint.symbol,
                             SearchSuggest::applying(hint.keyword, searchText_)});
        return found;
    }
    // An alias takes the place of the field's own name, so the completed token carries the alias.
    const std::string keyword = context->alias ? *context->alias : std::string(context->field.rawValue());
    const std::string typed = text::foldedForSearch(context->partial);
    const auto completing = [&](std::string_view value) {
        return SearchSuggest::applying(SearchSuggest::completionToken(keyword, value), searchText_);
    };

    if (context->field == SearchField::from || context->field == SearchField::to) {
        std::unordered_set<std::string> seen;
        // The cap counts messages, not addresses or matches: of 5000 loaded messages the first
        // 2000 are read, even when none of them matches.
        const std::size_t scanned = std::min(messages_.size(), peopleScanLimit);
        for (std::size_t index = 0; index < scanned; ++index) {
            const auto& message = messages_[index];
            std::vector<MailAddress> addresses;
            if (context->field == SearchField::from) {
                addresses = message.from.addresses();
            } else {
                // Cc recipients are offered too. They are appended to a local vector, so the
                // message keeps its own lists.
                addresses = message.to.addresses();
                for (const auto& address : message.cc) addresses.push_back(address);
            }
            for (const MailAddress& each : addresses) {
                const MailAddress* address = &each;
                const std::string lowered = text::lowercased(address->email);
                if (lowered.empty() || seen.contains(lowered)) continue;
                const std::string& title = address->name ? *address->name : address->email;
                if (!matchesTyped(address->email, typed) && !matchesTyped(title, typed)) continue;
                // Marked only after a match, so an address that fails under one name can still be
                // found under another name on a later message. Spellings that differ only in case
                // give one entry, the first that matched.
                seen.insert(lowered);
                found.push_back({keyword + ":" + address->email, title,
                                 title == address->email ? std::nullopt : std::optional(address->email), "person",
                                 completing(address->email)});
                if (found.size() >= limit) return found;
            }
        }
        return found;
    }

    if (context->field == SearchField::in) {
        std::unordered_set<std::string> seen;
        for (const auto& account : accountsInSearchScope(effectiveSearchQuery())) {
            const auto listed = mailboxes_.find(account.id);
            // An account with no entry in the mailbox map adds no folders.
            if (listed == mailboxes_.end()) continue;
            for (const auto& mailbox : listed->second) {
                if (!mailbox.isSelectable()) continue;
                const std::string name = mailbox.displayName();
                if (!matchesTyped(name, typed)) continue;
                // Folders merge by lowercased name: when two accounts both have "Archive", one
                // entry appears, with the account that comes first.
                if (!seen.insert(text::lowercased(name)).second) continue;
                // The account's address is given only to tell accounts apart. The test counts all
                // accounts, not just those in scope.
                found.push_back({keyword + ":" + name, name,
                                 accounts_.size() >= 2 ? std::optional(account.email) : std::nullopt,
                                 std::string(folderSymbol(mailbox.specialUse)), completing(name)});
                if (found.size() >= limit) return found;
            }
        }
        return found;
    }

    // Fields other than from, to and in end here. A context without an alias compares unequal, so
    // it takes the account branch.
    const bool profiles = context->alias == SearchTerm::profileAlias;
    if (profiles) {
        for (const auto& profile : navigationHooks().profiles(const_cast<MailStore&>(*this)))
            if (matchesTyped(profile.name, typed))
                found.push_back({keyword + ":" + profile.name, profile.name, "Profile", "square.grid.2x2",
                                 completing(profile.name)});
    } else {
        // Either the name or the address may match, but the completion uses the address.
        for (const auto& account : accounts_)
            if (matchesTyped(account.name, typed) || matchesTyped(account.email, typed))
                found.push_back({keyword + ":" + account.email, account.name.empty() ? account.email : account.name,
                                 account.email, "at", completing(account.email)});
    }
    if (matchesTyped("all", typed))
        found.push_back({keyword + ":all", profiles ? "All Profiles" : "All Accounts", std::nullopt,
                         profiles ? "square.grid.2x2" : "at", completing("all")});
    // The two loops above have no limit check, so the list is cut here. With a limit of 3 and
    // three matching accounts, "all" is the fourth entry and is dropped.
    if (found.size() > limit) found.resize(limit);
    return found;
}

}  // namespace corvane
