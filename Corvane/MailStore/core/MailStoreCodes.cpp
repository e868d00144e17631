// A tidy's Undo and its delayed move share the removal engine's cancellation, which is what the
// undo flag (UndoFlag) holds.
// Verification codes from the reader and from code notices: copying to the clipboard and clearing
// it again, marking the message read, and tidying the code's message into the archive.
#include <algorithm>
#include <chrono>

#include "Codes/ClipboardClearPlan.h"
#include "MailStore/core/CodeCenter.h"
#include "MailStore/core/ClipboardPort.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Clock.h"
#include "Triage/CodeSettings.h"

namespace corvane {

namespace {

// Fifteen minutes between copying a code and archiving its message. Copying from the same message
// again starts the wait over, see scheduleCodeTidy.
constexpr auto tidyDelay = std::chrono::seconds(900);
// A clearing that wakes a moment early still counts as due.
constexpr auto clearTolerance = std::chrono::milliseconds(500);

// Tidying is opt-in per account: without a stored list no account has it. The account's id must
// match its text in the list exactly.
bool isTidyEnabled(const DefaultsDomain& defaults, const Uuid& account) {
    const auto accounts = defaults.texts("readerCodeTidyAccounts").value_or(std::vector<std::string>{});
    return std::ranges::find(accounts, account.string()) != accounts.end();
}

}  // namespace

void MailStore::copyCodeToPasteboard(const std::string& code, std::int64_t clearAfter, bool fromSettings) {
    if (!env_.clipboard) return;
    env_.clipboard->writeSecret(code);
    // Counted on each copy, also when no clearing follows, so that a clearing still waiting can be
    // recognised as outdated. If copy 4 is due at 60 seconds and copy 5 is made at 30, the first
    // task wakes to find the counter at 5 instead of its own 4.
    const std::int64_t copy = ++codeCopies_;
    const std::int64_t delay = fromSettings ? CodeSettings::stored(*env_.defaults).clearClipboardAfter : clearAfter;
    const auto plan = ClipboardClearPlan::make(copy, env_.clock->now(), delay);
    // Without a plan nothing is cleared later, so an earlier remembered code is forgotten too and
    // clearCopiedCode has nothing to act on.
    if (!plan) {
        copiedCode_.reset();
        return;
    }
    copiedCode_ = code;
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    // The task holds the store weakly, so a waiting clearing does not keep it alive; the code and
    // the plan are copied into the task.
    StoreTask::spawn(env_.main, [weak, clock, plan = *plan, code, delay](TaskHandle task) -> asio::awaitable<void> {
        auto sleep = task->sleep(*clock, std::chrono::seconds(delay));
        co_await std::move(sleep);
        auto self = weak.lock();
        // How the sleep ended is not looked at; the copy number and the time decide. With a delay
        // of 60 seconds, waking at 59.6 counts as 60.1 and is due, while waking at 59.0 is not.
        if (!self || !plan.shouldClear(self->codeCopies_, clock->now() + clearTolerance)) co_return;
        self->copiedCode_.reset();
        self->env_.clipboard->clearIfHolding(code);
    });
}

// Clears without waiting for the timer. copiedCode_ is set only by a copy that has a clearing
// planned, so a code meant to stay on the clipboard is left there, and a second call does nothing.
void MailStore::clearCopiedCode() {
    if (!copiedCode_ || !env_.clipboard) return;
    env_.clipboard->clearIfHolding(*copiedCode_);
    copiedCode_.reset();
}

// The 0 has no effect, because the last argument takes the delay from the settings. Without a
// message the code is copied and nothing else happens, not even the toast.
void MailStore::copyCode(const std::string& code, const std::optional<MessageSummary>& message) {
    copyCodeToPasteboard(code, 0, true);
    if (!message) return;
    noteCodeCopied(*message);
    showUndoToast("Code copied", "doc.on.doc", nullptr);
}

void MailStore::noteCodeCopied(const MessageSummary& message) {
    if (!message.hasFlag("\\Seen")) setFlag("\\Seen", true, {message.id()});
    const auto mailbox = ref(message);
    if (!mailbox || !isTidyEnabled(*env_.defaults, mailbox->accountID)) return;
    std::weak_ptr<MailStore> weak = weak_from_this();
    // The message is copied into the action, since the list it came from can change during the
    // wait.
    scheduleCodeTidy(message.id(), [weak, summary = message] {
        if (auto self = weak.lock()) self->tidyCode(summary);
    });
}

// Created on first use and then kept, so later calls get the same object.
CodeCenter& MailStore::codeCenter() {
    if (!codeCenter_) codeCenter_ = std::make_unique<CodeCenter>(*this);
    return *codeCenter_;
}

// The parameters are taken by value because the coroutine outlives the call once it suspends;
// references could dangle by then.
asio::awaitable<void> MailStore::copyCode(std::string code, MessageRoute route) {
    std::optional<MessageSummary> match;
    // Keeps the first message whose UID and place both fit the route. A message without an account
    // of its own is placed in the selected mailbox, unless that is a virtual one, which says
    // nothing about where the message really lives.
    const auto candidate = [&](MessageSummary message) {
        if (match || message.uid != route.uid) return;
        std::optional<MailboxRef> place;
        if (message.accountID) {
            place = MailboxRef{*message.accountID, message.mailbox};
        } else if (selectedMailbox_ && selectedMailbox_->accountID != MailboxRef::virtualAccountID()) {
            place = *selectedMailbox_;
        }
        if (place == MailboxRef{route.accountID, route.mailbox}) match = std::move(message);
    };
    for (const auto& message : messages_) candidate(message);
    if (const auto inbox = inboxLists_.find(route.accountID); inbox != inboxLists_.end())
        for (auto message : inbox->second) {
            // The list is keyed by account; without filling it in, a message lacking one would be
            // judged by the selected mailbox instead of its inbox.
            message.accountID = route.accountID;
            candidate(std::move(message));
        }
    // A message in the current list takes the ordinary path, which marks it read through the store
    // and shows the toast. One known only from an inbox list, or not found at all, is copied here
    // and marked on the server directly.
    if (match && std::ranges::any_of(messages_, [&](const MessageSummary& m) { return m.id() == match->id(); })) {
        copyCode(code, match);
        co_return;
    }
    copyCodeToPasteboard(code, 0, true);
    if (match && isTidyEnabled(*env_.defaults, route.accountID)) {
        std::weak_ptr<MailStore> weak = weak_from_this();
        scheduleCodeTidy(match->id(), [weak, summary = *match] {
            if (auto self = weak.lock()) self->tidyCode(summary);
        });
    }
    // Without a session the code is already on the clipboard and the tidy is scheduled; only the
    // read mark is skipped.
    auto current = session(route.accountID);
    if (!current) co_return;
    // Marked read only while the UID still names the routed message; failures are dropped.
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto checking = verifyRoute(route, current);
    auto checked = co_await std::move(checking);
    if (!checked || !weak.lock()) co_return;
    auto storing = current->storeFlags("\\Seen", true, {route.uid}, route.mailbox);
    (void)co_await std::move(storing);
}

void MailStore::scheduleCodeTidy(const std::string& id, std::function<void()> action) {
    // One timer per message: a second copy replaces the first timer. Copied at 0 and again at 600
    // seconds, the message is tidied at 1500.
    if (const auto waiting = pendingCodeTidies_.find(id); waiting != pendingCodeTidies_.end()) waiting->second->cancel();
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    pendingCodeTidies_[id] = StoreTask::spawn(env_.main, [weak, clock, id, action = std::move(action)](
                                                             TaskHandle task) -> asio::awaitable<void> {
        auto sleep = task->sleep(*clock, tidyDelay);
        // A cancelled task must leave before the erase below, because the entry under this id
        // already belongs to the task that replaced it.
        if (const std::error_code interrupted = co_await std::move(sleep)) co_return;
        if (task->isCancelled()) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        // The entry goes before the action runs, so a tidy scheduled from then on finds no
        // finished task to cancel. The strong reference is dropped as well, and the action takes
        // its own.
        self->pendingCodeTidies_.erase(id);
        self.reset();
        action();
    });
}

// Everything is checked anew here, because the message may have been moved or the account
// disconnected during the wait. A failed check ends the tidy silently and it is not scheduled
// again.
void MailStore::tidyCode(const MessageSummary& message) {
    const auto mailbox = ref(message);
    if (!mailbox) return;
    // The selected message is not moved away from under its reader.
    if (selectedMessageID_ == message.id()) return;
    auto target = specialMailbox(SpecialUse::archive, mailbox->accountID);
    if (!target) target = specialMailbox(SpecialUse::all, mailbox->accountID);
    if (!target || target->path == mailbox->path) return;
    if (!session(mailbox->accountID)) return;
    // Through the removal engine: hidden at once, Undo on the toast, the move when the window ends.
    // Nobody asked for this archive, so its Undo stays at least as long as the toast, also with
    // Undo Send off.
    const std::string path = target->path;
    const std::string title = "Tidied code from " + message.senderName();
    const auto rows = shownRows();
    removeMessagesIn(
        *rows, {message}, [&title](const std::vector<MessageSummary>&) { return title; }, "archivebox", true, nullptr,
        [path](const MailboxRef&) -> std::optional<PendingRemoval::Operation> { return movingTo(path); },
        TriageToast::shortestSeconds);
}

std::vector<std::string> MailStore::accountAddresses() const {
    std::vector<std::string> addresses;
    for (const auto& account : accounts_) addresses.push_back(account.email);
    return addresses;
}

}  // namespace corvane
