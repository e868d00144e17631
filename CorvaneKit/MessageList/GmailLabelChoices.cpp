/*
 * Builds the label picker's rows and checks whether typed text may become a new label. Both entry
 * points start from the typed text but compare it differently: the row filter uses the search
 * folding and a substring match, the new-name check a case folding and whole-name equality. No
 * state is kept between calls, so each result depends on the arguments alone.
 */
#include "MessageList/GmailLabelChoices.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <set>

#include "Accounts/ModifiedUTF7.h"
#include "Store/GmailLabelSearch.h"
#include "Support/Text.h"

namespace corvane::GmailLabelChoices {

namespace {

// Counted in characters, not bytes, so an accented name isn't cut short by its UTF-8 length.
constexpr std::size_t kLongestName = 225;

}  // namespace

std::vector<GmailLabelChoice> choices(const std::vector<std::string>& names,
                                      const std::vector<MessageSummary>& messages, std::string_view typed) {
    const std::string_view query = text::trimSpacesAndTabs(typed);
    const std::string foldedQuery = text::foldedForSearch(query);

    // One set of decoded, lower-cased labels per message, built once so that each name below costs
    // one lookup per message. A message without labels still adds an empty set: carried.size()
    // must equal the number of messages for the "all" test.
    std::vector<std::set<std::string>> carried;
    carried.reserve(messages.size());
    for (const MessageSummary& message : messages) {
        std::set<std::string> labels;
        if (message.labels)
            for (const std::string& label : *message.labels)
                if (!label.starts_with('\\')) labels.insert(text::lowercased(ModifiedUTF7::decode(label)));
        carried.push_back(std::move(labels));
    }

    std::vector<GmailLabelChoice> rows;
    for (const std::string& name : names) {
        if (!query.empty() && text::foldedForSearch(name).find(foldedQuery) == std::string::npos) continue;
        const std::string lower = text::lowercased(name);
        std::size_t count = 0;
        for (const auto& labels : carried) count += labels.contains(lower) ? 1 : 0;
        // Zero is tested first, so with no messages selected each row is "none", although the
        // count also equals carried.size() then. With three messages, a label on two of them stays
        // "some".
        GmailLabelChoice::State state = GmailLabelChoice::State::some;
        if (count == 0)
            state = GmailLabelChoice::State::none;
        else if (count == carried.size())
            state = GmailLabelChoice::State::all;
        rows.push_back(GmailLabelChoice{name, state});
    }
    if (query.empty()) {
        // The stable form keeps the caller's order within both groups; "some" and "all" rows share
        // the first one.
        std::stable_partition(rows.begin(), rows.end(), [](const GmailLabelChoice& row) {
            return row.state != GmailLabelChoice::State::none;
        });
    }
    return rows;
}

std::optional<std::string> newLabelName(std::string_view typed, const std::vector<std::string>& existing) {
    const std::string_view name = text::trimWhitespaceAndNewlines(typed);
    if (name.empty() || text::characterCount(name) > kLongestName) return std::nullopt;
    const std::string folded = text::caseFolded(name);
    for (const std::string& offered : existing)
        if (text::caseFolded(offered) == folded) return std::nullopt;
    const std::string lower = text::lowercased(name);
    if (!GmailLabelSearch::systemLabel(lower).empty() || lower.starts_with("[gmail]") ||
        lower.starts_with("[google mail]") || lower == "inbox")
        return std::nullopt;
    if (name.starts_with('/') || name.ends_with('/') || name.find("//") != std::string_view::npos)
        return std::nullopt;
    if (hasForbiddenCharacter(name)) return std::nullopt;
    return std::string(name);
}

bool hasForbiddenCharacter(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // nextScalar moves `at` past the scalar it returns, which is what ends this loop.
        const char32_t scalar = text::nextScalar(text, at);
        if (scalar == U'"' || scalar == U'\\') return true;
        const auto category = u_charType(static_cast<UChar32>(scalar));
        if (category == U_CONTROL_CHAR || category == U_FORMAT_CHAR) return true;
    }
    return false;
}

}  // namespace corvane::GmailLabelChoices
