#pragma once
// What the store asks of the compose side's crash-safe draft journal: whether it holds a draft,
// that the server now has one, the drafts kept from the last run, and which drafts are open in a
// compose window. Neutral defaults: no journal.
#include <optional>
#include <vector>

#include "MIME/OutgoingAttachment.h"
#include "MailStore/core/ComposeDraft.h"
#include "Support/Date.h"

namespace corvane {

class DraftJournalPort {
public:
    // The send time and reminder days picked in the window, kept with the draft's copy.
    struct SendChoice {
        std::optional<Date> sendAt;
        std::optional<int> followUpDays;
        friend bool operator==(const SendChoice&, const SendChoice&) = default;
    };
    struct Restored {
        ComposeDraft draft;
        std::vector<OutgoingAttachment> attachments;
        Date savedAt{};
        SendChoice send;
    };

    virtual ~DraftJournalPort() = default;

    // Set once the app started terminating, before the journal's final flush.
    virtual bool isTerminating() const { return false; }
    // The draft is open in a compose window.
    virtual bool isOpen(const Uuid&) const { return false; }
    // A pending write or a copy on disk.
    virtual bool contains(const ComposeDraft&) const { return false; }
    // The server holds this content; the journal forgets its copy when nothing newer came since.
    virtual void noteSavedOnServer(const ComposeDraft&) {}
    // The draft went into the Outbox: its local crash copy is no longer needed.
    virtual void remove(const ComposeDraft&) {}
    // Every journaled draft; runs off the main executor.
    virtual std::vector<Restored> restoreAll() { return {}; }
};

}  // namespace corvane
