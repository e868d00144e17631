/*
 * Finds labels by what a user types, in three ways: as LIKE patterns, against a set of label
 * names, and against one message in memory. System labels start with a backslash and are reached
 * through a table of plain words, while user labels are stored in modified UTF-7 and decoded
 * before comparison. A term matches a whole label or, if it holds no slash, the last level of a
 * nested one. The code also gathers the user labels that can be offered as choices and sorts them
 * for display.
 */
#include "Store/GmailLabelSearch.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_set>
#include <utility>

#include "Accounts/Mailbox.h"

#include "Accounts/MessageSummary.h"
#include "Accounts/ModifiedUTF7.h"
#include "Protocols/GmailLabels.h"
#include "Store/SearchQuery.h"
#include "Support/Text.h"

namespace corvane::GmailLabelSearch {

namespace {

// Several words may lead to one label, as "bin" and "trash" do. The words must be lowercase, since
// the lookup compares exactly.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kSystemLabelWords{{
    {"inbox", "\\inbox"},
    {"starred", "\\starred"},
    {"flagged", "\\starred"},
    {"important", "\\important"},
    {"sent", "\\sent"},
    {"draft", "\\draft"},
    {"drafts", "\\draft"},
    {"trash", "\\trash"},
    {"bin", "\\trash"},
    {"spam", "\\spam"},
    {"junk", "\\spam"},
}};

// Put on both sides of a label in a pattern, it makes the pattern match a complete label and not a
// part of a longer one.
constexpr char kSeparator = '\x1e';

// Case folded and composed, so "É" typed matches "e" + combining acute as stored.
std::string folded(std::string_view text) { return text::nfc(text::caseFolded(text)); }

// Equal to the decoded name, or to its last level when the term is not nested itself.
bool namesLabel(std::string_view decoded, const std::string& foldedTerm, bool termNested) {
    // For "Work/Bills" the terms "work/bills" and "bills" match, but "work" does not.
    if (folded(decoded) == foldedTerm) return true;
    return !termNested && folded(GmailLabels::leafName(decoded)) == foldedTerm;
}

}  // namespace

// An empty view means the word names no system label. The result points into the constant table
// and not into the argument, so callers may pass a temporary string.
std::string_view systemLabel(std::string_view lowercaseWord) {
    for (const auto& [word, label] : kSystemLabelWords)
        if (word == lowercaseWord) return label;
    return {};
}

// Makes typed wildcards literal: "50%_a" becomes "50\%\_a". The backslash is escaped as well, and
// the LIKE that uses the result must name the backslash as its escape character.
std::string likeEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out;
}

bool termIsNonASCII(std::string_view term) { return text::containsNonASCII(text::trimSpacesAndTabs(term)); }

std::vector<std::string> searchPatterns(std::string_view typed) {
    const std::string_view term = text::trimSpacesAndTabs(typed);
    std::vector<std::string> patterns;
    if (term.empty()) return patterns;
    if (const std::string_view system = systemLabel(text::lowercased(term)); !system.empty())
        patterns.push_back(std::string("%") + kSeparator + likeEscaped(system) + kSeparator + "%");
    // Encoding has to come before lowercasing, as it works on the typed letters. An accented
    // letter therefore keeps its case as different encoded text: "É" ends up as "&amk-" and "é" as
    // "&aok-".
    const std::string whole = likeEscaped(text::lowercased(ModifiedUTF7::encode(term)));
    patterns.push_back(std::string("%") + kSeparator + whole + kSeparator + "%");
    // Typing "bills" also gives a pattern for "/bills" followed by the separator, which finds
    // "Work/Bills". A term with a slash is matched only as a whole label.
    if (term.find('/') == std::string_view::npos) patterns.push_back("%/" + whole + kSeparator + "%");
    return patterns;
}

std::vector<std::string> matchingLabels(std::string_view typed, const std::set<std::string>& labels, long limit) {
    const std::string_view term = text::trimSpacesAndTabs(typed);
    std::vector<std::string> result;
    if (term.empty()) return result;
    const std::string foldedTerm = folded(term);
    const bool nested = term.find('/') != std::string_view::npos;
    for (const std::string& label : labels) {  // a std::set walks in ascending order
        // System labels are not matched by name here.
        if (label.starts_with('\\')) continue;
        if (!namesLabel(ModifiedUTF7::decode(label), foldedTerm, nested)) continue;
        result.push_back(label);
        // Checked after the append, so a limit below 1 still returns one label. When the limit
        // cuts the list, the labels first in the set's order remain.
        if (static_cast<long>(result.size()) >= limit) break;
    }
    return result;
}

bool messageHasLabelMatching(const MessageSummary& message, std::string_view typed) {
    const std::string_view term = text::trimSpacesAndTabs(typed);
    if (term.empty()) return false;
    if (message.labels && !message.labels->empty()) {
        if (const std::string_view system = systemLabel(text::lowercased(term)); !system.empty())
            for (const std::string& label : *message.labels)
                if (text::lowercased(label) == system) return true;
        const std::string foldedTerm = folded(term);
        const bool nested = term.find('/') != std::string_view::npos;
        for (const std::string& label : *message.labels)
            if (!label.starts_with('\\') && namesLabel(ModifiedUTF7::decode(label), foldedTerm, nested)) return true;
    }
    // Reached both when the message has no labels and when none of them matched, so the mailbox
    // the message lies in can still decide.
    return SearchQuery::mailboxMatches(message.mailbox, std::nullopt, term);
}

std::vector<std::string> choices(const std::vector<Mailbox>& mailboxes, const std::vector<MessageSummary>& messages) {
    std::vector<std::string> names;
    std::unordered_set<std::string> offered;  // case-folded
    // The first spelling offered wins; a later one that differs only in letter case is dropped.
    // Mailboxes are offered before message labels, so their spelling takes precedence.
    const auto offer = [&](std::string name) {
        if (!name.empty() && offered.insert(text::caseFolded(name)).second) names.push_back(std::move(name));
    };
    for (const Mailbox& mailbox : mailboxes) {
        if (mailbox.specialUse || !mailbox.isSelectable()) continue;
        std::string name = mailbox.decodedPath();
        if (text::caseFolded(name) == "inbox" || name.starts_with("[Gmail]") || name.starts_with("[Google Mail]"))
            continue;
        const std::string delimiter = mailbox.delimiter.value_or("/");
        // Brings nested names to the slash form: with the delimiter ".", "Work.Bills" becomes
        // "Work/Bills". An empty delimiter must be kept out, since find would return the same
        // position forever and the loop would not end.
        if (!delimiter.empty() && delimiter != "/") {
            std::string replaced;
            for (std::size_t at = 0;;) {
                const std::size_t next = name.find(delimiter, at);
                // On the last piece next is npos, and substr cuts the oversized length down to the
                // end of the name.
                replaced += name.substr(at, next - at);
                if (next == std::string::npos) break;
                replaced += '/';
                at = next + delimiter.size();
            }
            name = std::move(replaced);
        }
        offer(std::move(name));
    }
    for (const MessageSummary& message : messages) {
        if (!message.labels) continue;
        for (const std::string& label : *message.labels)
            if (!label.starts_with('\\')) offer(ModifiedUTF7::decode(label));
    }

    sortByName(names);
    return names;
}

// Sorts in place by the rules of the default locale. If no collator can be created, the names are
// ordered by their case-folded text instead, so the caller gets a sorted list either way.
void sortByName(std::vector<std::string>& names) {
    UErrorCode status = U_ZERO_ERROR;
    // The C locale reaches ICU as en_US_POSIX, which orders by code point (every capital before
    // every small letter); no language chosen means the root order.
    icu::Locale locale = icu::Locale::getDefault();
    if (std::string_view(locale.getName()) == "en_US_POSIX") locale = icu::Locale::getRoot();
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_SUCCESS(status) && collator) {
        collator->setStrength(icu::Collator::SECONDARY);  // letter case aside, accents count
        // Names the collator holds equal, such as two that differ only in case, keep their given
        // order.
        std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
            UErrorCode compared = U_ZERO_ERROR;
            return collator->compareUTF8(a, b, compared) == UCOL_LESS;
        });
    } else {
        std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return text::caseFolded(a) < text::caseFolded(b);
        });
    }
}

}  // namespace corvane::GmailLabelSearch
