#pragma once
// Everything the base stage of the message list reads: the loaded messages and the books that
// decide which of them show and under which tab. The app rebuilds it from its state and reruns
// the base stage only when a field changed.
#include <optional>
#include <string>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageList/MuteBook.h"
#include "MessageList/SnoozeIndex.h"
#include "MessageList/VIPList.h"
#include "MessageRows/MessageSnapshot.h"
#include "Organize/CustomTab.h"
#include "Organize/UserTabClassifier.h"
#include "Support/Date.h"
#include "Support/Uuid.h"
#include "Triage/ScreenerBook.h"
#include "Triage/TabOverrides.h"

namespace corvane {

struct ListBaseInput {
    // In the order the caller loaded them; shared with the caller, so the input copies none.
    MessageSnapshot messages;
    bool searching = false;      // `messages` are search results: nothing is hidden
    bool unified = false;        // the messages come from several accounts
    bool conversations = false;  // group the messages into conversations
    bool inboxView = false;      // mutes, the screener and tabs apply only in an inbox
    SnoozeIndex snoozes;
    Date now{};  // snoozes are judged against it
    ScreenerBook screenerBook;
    std::vector<std::string> myAddresses;  // as entered
    // Further messages the screener learns known senders and conversations from, list by list.
    std::vector<MessageSnapshot> screenerCorpus;
    VIPList vips;
    TabOverrides tabOverrides;
    MuteBook mutes;
    std::vector<CustomTab> customTabs;  // in display order
    // Tabs assigned to single conversations by hand, under a normalised Message-ID of theirs.
    UserTabClassifier::StoredTabs tabAssignments;
    // The account custom-tab conditions assume for a message that carries none.
    std::optional<Uuid> account;
};

}  // namespace corvane
