#pragma once
// What the windows are asked to show besides the mail itself: the account setup sheet, pending
// pickers and confirmations, the command bar, a draft to reopen, the list's bulk selection and
// the messages whose remote images the user allowed.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "Accounts/MailAccount.h"
#include "MailStore/core/ComposeDraft.h"
#include "MailStore/core/UnsubscribeRequest.h"
#include "MessageList/MessageThread.h"

namespace corvane {

struct StoreRequests {
    bool showAccountSetup = false;
    std::optional<MailAccount> editingAccount;  // none: a new account
    std::optional<std::string> setupPresetID;
    // The address the set-up sheet opens with (blanks and tabs trimmed); cleared with the preset
    // when the sheet closes.
    std::optional<std::string> pendingSetupAddress;
    std::optional<MessageThread> snoozeRequest;
    std::optional<MessageThread> deleteConfirmRequest;
    bool showCommandBar = false;
    std::optional<ComposeDraft> reopenDraft;
    std::int64_t snoozeFlight = 0;  // raised by one each time the snooze action snoozes messages
    std::set<std::string> bulkSelection;
    std::set<std::string> remoteImagesAllowed;
    bool isServerSearching = false;
    bool isLoadingOlder = false;
    // The unsubscribe waiting for confirmation; the sheet shows it while set.
    std::optional<UnsubscribeRequest> unsubscribeRequest;
};

}  // namespace corvane
