#pragma once
// The subscriptions page's state and rules: the directory as last built, the filter text and the
// chosen order, what the page shows from them (loading, none found, the rows, nothing matching),
// and the texts and offers of each row: how it can be left, who sent it, its summary lines.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MIME/MailAddress.h"
#include "MessageRows/Subscription.h"
#include "MessageRows/SubscriptionSort.h"
#include "Support/Date.h"
#include "Triage/UnsubscribeMethod.h"

namespace corvane {

class SubscriptionsPage {
public:
    enum class Content { loading, empty, list, noMatch };

    // The directory of the page's messages at `now`, by volume.
    static std::vector<Subscription> directory(const std::vector<MessageSummary>& messages, Date now);

    void loadedEntries(std::vector<Subscription> entries);
    const std::vector<Subscription>& all() const { return all_; }
    bool loaded() const { return loaded_; }

    std::string query;
    SubscriptionSort sort = SubscriptionSort::volume;

    // `all` in the chosen order, then narrowed by the filter text.
    std::vector<Subscription> rows() const;
    Content content() const;
    // Every subscription, not only the rows shown, once loaded.
    std::optional<std::int64_t> count() const;
    // "Nothing matches “ news ”.": the text quoted as typed.
    std::string noMatchTitle() const;

    // How the newest message's list can be left; none without usable list headers.
    static std::optional<UnsubscribeMethod> unsubscribeMethod(const Subscription& entry);
    static std::string unsubscribeHelp(const Subscription& entry);
    // The first From address of the newest message, when it has one.
    static std::optional<MailAddress> sender(const Subscription& entry);
    // "Block " and the sender's name, or its address without one.
    static std::string blockTitle(const MailAddress& sender);
    // The text after the name: the List-Id, else the address.
    static std::string detail(const Subscription& entry);
    // "About 4 a month · last Yesterday · Weekly digest", given the short list date.
    static std::string summaryLine(const Subscription& entry, std::string_view lastDate);
    // "Weekly, about 4 a month, 12 loaded, last Yesterday".
    static std::string accessibleLabel(const Subscription& entry, std::string_view lastDate);

private:
    std::vector<Subscription> all_;
    bool loaded_ = false;
};

}  // namespace corvane
