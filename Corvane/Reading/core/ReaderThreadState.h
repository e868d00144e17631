#pragma once
// Which messages of the conversation open in the reader are expanded, and which one the
// toggle-message command acts on. One instance per process; a new conversation starts over with
// its unread messages, its newest and the selected one open; a reload of the same conversation
// only opens a newly arrived newest message. It also runs the reader's commands (perform and
// canPerform): on the open conversation when it shows as one, else on the single open message.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Surfaces/ReaderCommand.h"
#include "Triage/MessageRoute.h"

namespace corvane {

class MailStore;
class ReaderRenderer;

class ReaderThreadState {
public:
    using OpenWindow = std::function<void(const MessageRoute&)>;

    static ReaderThreadState& shared();
    // Runs a reader command on what the reader shows; without a command, opens the selected
    // message in its own window through `openWindow`. Missing targets make it do nothing.
    static void perform(std::optional<ReaderCommand> command, MailStore& store, ReaderRenderer& renderer,
                        const OpenWindow& openWindow);
    // Whether perform can act now: expanding, collapsing and toggling a message need a conversation
    // shown as one; quoted text needs a message of the open conversation (or the open message)
    // with quoted text; opening a window needs a selected message with a route.
    static bool canPerform(std::optional<ReaderCommand> command, const MailStore& store, const ReaderRenderer& renderer);
    // The message window's route of a message: its account from the store's reference of its
    // mailbox; none when the store cannot place it.
    static std::optional<MessageRoute> route(const MessageSummary& summary, const MailStore& store);

    void update(const std::string& threadID, const std::vector<MessageSummary>& messages,
                const std::optional<std::string>& selectedID);
    void toggleExpanded(const std::string& id);
    // Leaves the newest message open.
    void collapseAll();
    void expandAll();
    // The focused message, else `fallback` (the newest target).
    void toggleMessage(const std::optional<std::string>& fallback);

    const std::optional<std::string>& threadID() const { return threadID_; }
    const std::set<std::string>& expanded() const { return expanded_; }
    const std::optional<std::string>& focusedID() const { return focusedID_; }
    const std::vector<std::string>& allIDs() const { return allIDs_; }
    bool isExpanded(const std::string& id) const { return expanded_.contains(id); }

    // Called after perform changed which messages are expanded (the readers redraw).
    std::function<void()> onChange;

private:
    std::optional<std::string> threadID_;
    std::set<std::string> expanded_;
    std::optional<std::string> focusedID_;
    std::vector<std::string> allIDs_;
};

}  // namespace corvane
