#pragma once
// What the Outbox page shows, worked out from the store: one row per queued message in the
// outbox's order, with its texts, chips and ring; the page's subtitle; the Reschedule menu's
// entries; and the discard question's title. The view only lays these out and hands the
// person's choices back to the store.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

class MailStore;
class SendLaterScheduler;
struct OutboxItem;

struct OutboxPage {
    struct Chip {
        std::string text;
        std::string symbol;
        std::string tint;  // a colour of the kit: "alert", "accent", "ink", "inkSoft"
        std::string tooltip;
        friend bool operator==(const Chip&, const Chip&) = default;
    };
    struct Row {
        Uuid id;
        std::string avatarName;        // the recipients, for the initials
        std::optional<int> ringIndex;  // the account's colour; none when the account is gone
        std::string subject;           // "(no subject)" for an empty one
        std::string subjectTooltip;    // the subject as stored; empty: no tooltip
        std::string recipients;        // "To …" and " · from …" when the account is known
        std::vector<Chip> chips;       // status, then follow-up, then attachments
        // Why the message has not gone out, under the chips: the failure reason or the runner's
        // note; empty for a message that only waits out its undo window or its send time.
        std::string note;
        bool noteIsFailure = false;  // a failed send, drawn in the alert colour
        bool sending = false;          // every control of the row is off
        friend bool operator==(const Row&, const Row&) = default;
    };
    struct Choice {
        std::string title;  // "In 1 Hour — Today 10:00"
        Date date;
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    static std::vector<Row> rows(const MailStore& store, const SendLaterScheduler& scheduler);
    static Chip statusChip(const OutboxItem& item, const SendLaterScheduler& scheduler);
    // What the page says about who sends scheduled mail: the background helper when it is turned
    // on, else the app itself while it runs.
    static std::string headerNote(bool helperEnabled);
    // "%lld waiting" with the count, empty for none.
    static std::string subtitle(std::size_t count);
    // The main window's title over a page: "Outbox · 2 waiting — Corvane", without the middle
    // part when the subtitle is empty.
    static std::string windowTitle(std::string_view page, std::string_view subtitle);
    static std::vector<Choice> rescheduleChoices(const SendLaterScheduler& scheduler);
    // "Discard “subject”?", the subject as stored.
    static std::string discardTitle(const OutboxItem& item);
};

}  // namespace corvane
