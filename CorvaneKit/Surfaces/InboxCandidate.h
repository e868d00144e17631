#pragma once
// One message of an account's loaded Inbox list with the tab and the screener verdict the app
// worked out for it: what the widget snapshot and the desktop-search records are made from.
#include "Accounts/MessageSummary.h"
#include "Organize/InboxTab.h"
#include "Support/Uuid.h"
#include "Triage/ScreenerVerdict.h"

namespace corvane {

struct InboxCandidate {
    Uuid accountID;
    MessageSummary message;
    InboxTab tab = InboxTab::primary;
    ScreenerVerdict verdict = ScreenerVerdict::inbox;

    // Primary tab, let in by the screener, not deleted.
    bool isPrimaryInboxMessage() const {
        return tab == InboxTab::primary && verdict == ScreenerVerdict::inbox && !message.hasFlag("\\Deleted");
    }

    friend bool operator==(const InboxCandidate&, const InboxCandidate&) = default;
};

}  // namespace corvane
