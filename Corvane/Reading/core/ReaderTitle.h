#pragma once
// The reader's title block: the subject, the meta line under it and the status pills beside it
// (the account, a triage pile, a snooze, Gmail labels). Built from the store's state at each
// redraw, so a pill is gone as soon as the store no longer holds its state.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Support/Date.h"

namespace corvane {

class MailStore;

struct ReaderPill {
    // "account", "pile", "snooze" or "label:" and the label's name.
    std::string id;
    std::string text;
    std::string symbol;
    // The account palette slot of the pill's colour, else the name of a fixed colour ("replyLater",
    // "setAside", "snoozed").
    std::optional<std::int64_t> slot;
    std::string colour;
    std::string help;
    bool removable = false;
};

struct ReaderTitle {
    std::string subject;
    std::string meta;
    // The meta line's tooltip when it differs from the line.
    std::optional<std::string> metaHelp;
    std::vector<ReaderPill> pills;

    // `messages` in conversation order; one message for the single-message reader.
    static ReaderTitle make(const std::vector<MessageSummary>& messages, const MailStore& store, Date now);
    static std::vector<ReaderPill> makePills(const std::vector<MessageSummary>& messages, const MailStore& store, Date now);
    // "Inbox" for INBOX, else the path's last component.
    static std::string mailboxName(const std::string& path);
    // Each message's first sender's name (else address), each once, in order.
    static std::string senders(const std::vector<MessageSummary>& messages);

    // What a removable pill's × does, through the store.
    static void remove(const std::string& pillID, const std::vector<MessageSummary>& messages, MailStore& store, Date now);
};

}  // namespace corvane
