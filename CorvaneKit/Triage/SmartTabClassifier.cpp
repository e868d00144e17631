#include "Triage/SmartTabClassifier.h"

#include <algorithm>
#include <optional>

#include "MIME/NormalizedAddress.h"
#include "Organize/NeedsReplyClassifier.h"
#include "Support/Text.h"

namespace corvane::SmartTabClassifier {

const std::array<std::string_view, 14> paperTrailSenderWords{
    "billing", "invoice", "invoices", "receipt", "receipts", "orders", "order",
    "payments", "payment", "bookings", "booking", "reservations", "tickets", "accounting"};

const std::array<std::string_view, 24> paperTrailSubjectPhrases{
    "receipt", "invoice", "your order", "order confirmation", "order #", "order no",
    "has shipped", "shipping confirmation", "delivery", "booking confirmation", "reservation", "itinerary",
    "payment received", "payment confirmation", "statement is ready", "your statement", "e-ticket", "boarding pass",
    "subscription renew", "rechnung", "quittung", "bestellung", "facture", "reçu"};

const std::array<std::string_view, 18> promotionSenderWords{
    "news", "newsletter", "newsletters", "marketing", "promo", "promotions", "offers", "deals", "sales",
    "shop", "store", "hello", "hi", "team", "info", "digest", "editor", "editors"};

const std::array<std::string_view, 18> promotionSubjectPhrases{
    "% off", "sale", "deal", "discount", "free shipping", "limited time", "last chance", "exclusive", "offer",
    "coupon", "save ", "new arrivals", "black friday", "cyber monday", "webinar", "newsletter", "weekly digest",
    "this week in"};

// The second mark is the domain the first service sends its campaigns from.
const std::array<std::string_view, 18> bulkSenderDomainMarks{
    "mailchimp", "mcsv.net", "sendgrid", "klaviyo", "mailgun", "sparkpost", "exacttarget", "campaign-archive",
    "cmail", "createsend", "hubspot", "marketo", "e.", "em.", "email.", "news.", "mail.", "info."};

const std::array<std::string_view, 21> updateSenderWords{
    "noreply", "no-reply", "donotreply", "do-not-reply", "notifications", "notification", "notify",
    "alerts", "alert", "updates", "update", "security", "status", "support", "mailer-daemon",
    "postmaster", "calendar", "github", "jira", "builds", "ci"};

namespace {

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view word) {
    return std::find(table.begin(), table.end(), word) != table.end();
}

// Which sender-word tables the local part matches, as a whole or through one of its words.
struct SenderWords {
    bool paperTrail = false;
    bool promotion = false;
    bool update = false;

    void add(std::string_view word) {
        paperTrail = paperTrail || listed(paperTrailSenderWords, word);
        promotion = promotion || listed(promotionSenderWords, word);
        update = update || listed(updateSenderWords, word);
    }
};

SenderWords senderWords(std::string_view local) {
    SenderWords found;
    found.add(local);
    for (const std::string_view word : addressWords(local)) found.add(word);
    return found;
}

// A phrase table indexed by first byte, built once: the substring test then walks the text once
// and compares only the phrases that start with the byte at hand.
class PhraseIndex {
public:
    template <std::size_t N>
    explicit PhraseIndex(const std::array<std::string_view, N>& table) {
        for (const std::string_view phrase : table) byFirstByte_[static_cast<unsigned char>(phrase.front())].push_back(phrase);
    }

    bool occursIn(std::string_view text) const {
        for (std::size_t i = 0; i < text.size(); ++i)
            for (const std::string_view phrase : byFirstByte_[static_cast<unsigned char>(text[i])])
                if (text.substr(i).starts_with(phrase)) return true;
        return false;
    }

private:
    std::array<std::vector<std::string_view>, 256> byFirstByte_;
};

const PhraseIndex& paperTrailSubjects() {
    static const PhraseIndex index(paperTrailSubjectPhrases);
    return index;
}
const PhraseIndex& promotionSubjects() {
    static const PhraseIndex index(promotionSubjectPhrases);
    return index;
}
const PhraseIndex& bulkDomains() {
    static const PhraseIndex index(bulkSenderDomainMarks);
    return index;
}


}  // namespace

InboxTab tab(const MessageSummary& message, const TabOverrides& overrides, const VIPList& vips,
             const std::unordered_set<std::string>& promotionSenders) {
    if (message.from.empty()) return InboxTab::primary;
    const std::optional<std::string> address = normalizedAddress(message.from.front().email);
    if (!address) return InboxTab::primary;
    if (const auto corrected = overrides.tabForNormalized(*address)) return *corrected;
    if (vips.emails.contains(*address)) return InboxTab::primary;
    if (promotionSenders.contains(*address)) return InboxTab::promotions;

    const std::string_view whole(*address);
    const std::string_view local = whole.substr(0, whole.find('@'));
    const std::string_view domain = whole.substr(whole.rfind('@') + 1);
    const SenderWords words = senderWords(local);
    const std::string subject = text::lowercased(message.subject);

    if (words.paperTrail || paperTrailSubjects().occursIn(subject)) return InboxTab::paperTrail;

    static const ListHeaders none;
    const ListHeaders& list = message.listInfo ? *message.listInfo : none;
    const bool hasListID = list.listID.has_value();
    const bool hasUnsubscribe = list.listUnsubscribe.has_value();
    const bool bulk = list.isBulkPrecedence();

    const int signals = int{words.promotion} +
                        int{promotionSubjects().occursIn(subject)} +
                        int{bulkDomains().occursIn(domain)};
    if (hasUnsubscribe ? (signals >= 1 || (bulk && !hasListID)) : (signals >= 2 && bulk))
        return InboxTab::promotions;

    if (list.isAutoSubmitted() || words.update || hasUnsubscribe || hasListID ||
        bulk)
        return InboxTab::updates;
    return InboxTab::primary;
}

InboxTab tabForMessages(const std::vector<MessageSummary>& messages, const TabOverrides& overrides,
                        const VIPList& vips, const std::unordered_set<std::string>& promotionSenders) {
    InboxTab last = InboxTab::primary;
    for (const MessageSummary& message : messages) {
        last = tab(message, overrides, vips, promotionSenders);
        if (last == InboxTab::primary) return last;
    }
    return last;
}

std::map<InboxTab, Counts> tabCounts(const std::vector<MessageThread>& threads,
                                     const std::function<InboxTab(const MessageThread&)>& tabOf) {
    std::map<InboxTab, Counts> counts;
    for (const InboxTab each : InboxTab::allCases()) counts.emplace(each, Counts{});
    for (const MessageThread& thread : threads) {
        Counts& count = counts.at(tabOf(thread));
        ++count.conversations;
        if (thread.unreadCount() > 0) ++count.unread;
    }
    return counts;
}

}  // namespace corvane::SmartTabClassifier
