#pragma once
// The triage and list books the store publishes: Screener decisions, piles, follow-ups, the
// outbox, tab corrections, templates, pins and mutes. The triage and mail-operation sides load,
// change and save them; the store starts with them empty (templates: the built-in ones).
#include <vector>

#include "Accounts/FollowUpBook.h"
#include "Accounts/PileBook.h"
#include "Compose/MailTemplate.h"
#include "MessageList/MuteBook.h"
#include "MessageList/PinBook.h"
#include "Triage/Outbox.h"
#include "Triage/ScreenerBook.h"
#include "Triage/TabOverrides.h"

namespace corvane {

struct StoreBooks {
    ScreenerBook screenerBook;
    PileBook piles;
    FollowUpBook followUps;
    Outbox outbox;
    TabOverrides tabOverrides;
    std::vector<MailTemplate> templates = MailTemplate::builtIns();
    PinBook pinBook;
    MuteBook muteBook;
};

}  // namespace corvane
