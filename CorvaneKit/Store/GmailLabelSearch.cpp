#include "Store/GmailLabelSearch.h"

#include <array>
#include <utility>

#include "Accounts/MessageSummary.h"
#include "Accounts/ModifiedUTF7.h"
#include "Protocols/GmailLabels.h"
#include "Store/SearchQuery.h"
#include "Support/Text.h"

namespace corvane::GmailLabelSearch {

namespace {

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

constexpr char kSeparator = '\x1e';

// Case folded and composed, so "É" typed matches "e" + combining acute as stored.
std::string folded(std::string_view text) { return text::nfc(text::caseFolded(text)); }

// Equal to the decoded name, or to its last level when the term is not nested itself.
bool namesLabel(std::string_view decoded, const std::string& foldedTerm, bool termNested) {
    if (folded(decoded) == foldedTerm) return true;
    return !termNested && folded(GmailLabels::leafName(decoded)) == foldedTerm;
}

}  // namespace

std::string_view systemLabel(std::string_view lowercaseWord) {
    for (const auto& [word, label] : kSystemLabelWords)
        if (word == lowercaseWord) return label;
    return {};
}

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
    const std::string whole = likeEscaped(text::lowercased(ModifiedUTF7::encode(term)));
    patterns.push_back(std::string("%") + kSeparator + whole + kSeparator + "%");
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
        if (label.starts_with('\\')) continue;
        if (!namesLabel(ModifiedUTF7::decode(label), foldedTerm, nested)) continue;
        result.push_back(label);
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
    return SearchQuery::mailboxMatches(message.mailbox, std::nullopt, term);
}

}  // namespace corvane::GmailLabelSearch
