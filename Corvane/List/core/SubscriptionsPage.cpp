/*
 * Keeps the directory as last loaded and derives the page from it on demand. Rows are sorted and
 * filtered anew on each call, so a change of query or sort needs no reload, and content and count
 * read the same stored entries. The static functions work on one entry or sender and touch no page
 * state.
 */
#include "List/core/SubscriptionsPage.h"

#include <fmt/format.h>

#include "MessageRows/SubscriptionDirectory.h"
#include "Support/Text.h"
#include "Triage/Unsubscribe.h"

namespace corvane {

std::vector<Subscription> SubscriptionsPage::directory(const std::vector<MessageSummary>& messages,
                                                       Date now) {
    return SubscriptionDirectory::build(messages, now, SubscriptionSort::volume);
}

void SubscriptionsPage::loadedEntries(std::vector<Subscription> entries) {
    // Replaces the earlier entries rather than merging. An empty vector counts as loaded too,
    // which moves content from loading to empty.
    all_ = std::move(entries);
    loaded_ = true;
}

std::vector<Subscription> SubscriptionsPage::rows() const {
    return SubscriptionDirectory::filter(SubscriptionDirectory::sorted(all_, sort), query);
}

SubscriptionsPage::Content SubscriptionsPage::content() const {
    // The order matters: before the first load all_ is empty as well, and testing that first would
    // claim there are no subscriptions.
    if (!loaded_) return Content::loading;
    if (all_.empty()) return Content::empty;
    // With 5 entries and a query that matches none, this is noMatch while count still says 5.
    return rows().empty() ? Content::noMatch : Content::list;
}

std::optional<std::int64_t> SubscriptionsPage::count() const {
    if (!loaded_) return std::nullopt;
    return static_cast<std::int64_t>(all_.size());
}

std::string SubscriptionsPage::noMatchTitle() const { return "Nothing matches \u201C" + query + "\u201D."; }

std::optional<UnsubscribeMethod> SubscriptionsPage::unsubscribeMethod(const Subscription& entry) {
    const auto& info = entry.latest.listInfo;
    if (!info) return std::nullopt;
    return Unsubscribe::method(info->listUnsubscribe(), info->listUnsubscribePost());
}

std::string SubscriptionsPage::unsubscribeHelp(const Subscription& entry) {
    return entry.isOneClick ? "Unsubscribe with one click (asks first)" : "Unsubscribe (asks first)";
}

std::optional<MailAddress> SubscriptionsPage::sender(const Subscription& entry) {
    // Calling front on an empty vector is undefined, so the emptiness test has to come first.
    if (entry.latest.from.empty() || entry.latest.from.front().email.empty()) return std::nullopt;
    return entry.latest.from.front();
}

std::string SubscriptionsPage::blockTitle(const MailAddress& sender) { return "Block " + sender.shownName(); }

std::string SubscriptionsPage::detail(const Subscription& entry) {
    return entry.listID.value_or(entry.address);
}

std::string SubscriptionsPage::summaryLine(const Subscription& entry, std::string_view lastDate) {
    const auto& subject = entry.latest.subject;
    return fmt::format("{} \u00B7 last {} \u00B7 {}", entry.frequencyText(), lastDate,
                       subject.empty() ? "(no subject)" : subject);
}

std::string SubscriptionsPage::accessibleLabel(const Subscription& entry, std::string_view lastDate) {
    // Lowercased because the frequency follows the name in the middle of the spoken line.
    return fmt::format("{}, {}, {} loaded, last {}", entry.name, text::lowercased(entry.frequencyText()),
                       entry.messageCount, lastDate);
}

}  // namespace corvane
