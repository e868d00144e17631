// Opening a message: the reader's entries for the selection, body loading (cache first, then the
// server), the privacy shield, marking read, and forgetting woken snoozes of the conversation left.
#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>

#include "Accounts/MailCache.h"
#include "MIME/MailError.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/UnifiedInbox.h"
#include "Protocols/MailErrorText.h"
#include "Store/MessageLibrary.h"
#include "Trust/PrivacyReport.h"
#include "Trust/PrivacyShield.h"

namespace corvane {

namespace {

OpenMessage loadedEntry(const MessageSummary& summary, std::shared_ptr<const ParsedMessage> parsed,
                        std::optional<PrivacyShield::Result> shield) {
    OpenMessage entry{summary, std::move(parsed), false, std::nullopt, nullptr, nullptr};
    if (shield) {
        entry.shieldedHTML = std::make_shared<const std::string>(std::move(shield->html));
        entry.privacy = std::make_shared<const PrivacyReport>(std::move(shield->report));
    }
    return entry;
}

}  // namespace

void MailStore::openSelectedMessage() {
    if (bodyTask_) (*bodyTask_)->cancel();
    const auto summary = selectedSummary();
    const auto mailbox = summary ? ref(*summary) : std::nullopt;
    if (!summary || !mailbox) {
        openMessage_.reset();
        openThread_.clear();
        notify(StoreGroup::reader);
        return;
    }
    auto current = session(mailbox->accountID);
    if (conversationView_ && selectedMessageID_) {
        const auto thread = threadContaining(*selectedMessageID_);
        if (thread && thread->messages.size() >= 2) {
            openMessage_ = OpenMessage::loading(*summary);
            notify(StoreGroup::reader);
            openConversation(thread->messages, *mailbox, current);
            return;
        }
    }
    openThread_.clear();
    if (auto ready = takeReadAhead(*summary)) {
        // Read ahead: shown in this turn, without a trip through the cache and the parser.
        bodyTask_.reset();
        openMessage_ = std::move(*ready);
        notify(StoreGroup::reader);
        if (!summary->isSeen()) setFlag("\\Seen", true, {summary->id()});
        readAheadBeside(*summary);
        return;
    }
    openMessage_ = OpenMessage::loading(*summary);
    notify(StoreGroup::reader);
    startSingleBody(*summary, *mailbox, current);
}

void MailStore::startSingleBody(const MessageSummary& summary, const MailboxRef& ref,
                                std::shared_ptr<StoreSession> session) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    bodyTask_ = StoreTask::spawn(env_.main, [weak, summary, ref, session](TaskHandle task) -> asio::awaitable<void> {
        auto self = weak.lock();
        if (!self) co_return;
        auto load = self->loadCachedBody(summary, ref, session);
        self.reset();
        auto body = co_await std::move(load);
        self = weak.lock();
        if (!self) co_return;
        if (!body) {
            if (self->selectedMessageID_ == summary.id()) {
                self->openMessage_ = OpenMessage::failed(summary, body.error());
                self->notify(StoreGroup::reader);
            }
            co_return;
        }
        auto shieldRun = self->shieldResult(*body);
        self.reset();
        const auto shield = co_await std::move(shieldRun);
        self = weak.lock();
        if (!self || task->isCancelled()) co_return;
        if (self->selectedMessageID_ != summary.id()) co_return;
        self->openMessage_ = loadedEntry(summary, *body, shield);
        self->notify(StoreGroup::reader);
        if (!summary.isSeen()) self->setFlag("\\Seen", true, {summary.id()});
        self->readAheadBeside(summary);
    });
}

std::vector<OpenMessage> MailStore::readAheadMessages() const { return readAhead_; }

std::optional<OpenMessage> MailStore::takeReadAhead(const MessageSummary& summary) {
    const auto found = std::ranges::find_if(readAhead_, [&](const OpenMessage& m) {
        return m.summary.uid == summary.uid && m.summary.messageID == summary.messageID && m.id() == summary.id();
    });
    if (found == readAhead_.end()) return std::nullopt;
    OpenMessage entry = std::move(*found);
    readAhead_.erase(found);
    entry.summary = summary;
    return entry;
}

void MailStore::readAheadBeside(const MessageSummary& opened) {
    if (readAheadTask_) (*readAheadTask_)->cancel();
    // The rows as the list shows them: the ones a key press reaches next.
    const auto& visible = listRows().visible;
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < visible.size() && !at; ++i)
        // The UID first: it spares building the key of every row of a long list.
        if (const auto& latest = threadOf(visible[i]).latest(); latest.uid == opened.uid && latest.id() == opened.id())
            at = i;
    if (!at) return;
    std::vector<MessageSummary> beside;
    for (const std::size_t i : {*at + 1, *at - 1}) {
        if (i >= visible.size()) continue;
        const MessageThread& thread = threadOf(visible[i]);
        // A conversation opens as a whole, through its own path.
        if (conversationView_ && thread.messages.size() >= 2) continue;
        const MessageSummary& summary = thread.latest();
        if (std::ranges::any_of(readAhead_, [&](const OpenMessage& m) { return m.id() == summary.id(); })) continue;
        beside.push_back(summary);
    }
    if (beside.empty()) return;
    std::weak_ptr<MailStore> weak = weak_from_this();
    readAheadTask_ = StoreTask::spawn(env_.main, [weak, beside](TaskHandle task) -> asio::awaitable<void> {
        bool added = false;
        for (const auto& summary : beside) {
            auto self = weak.lock();
            if (!self) co_return;
            const auto mailbox = self->ref(summary);
            if (!mailbox) continue;
            // The cache only: reading ahead never asks the server.
            auto load = self->loadCachedBody(summary, *mailbox, nullptr);
            self.reset();
            auto body = co_await std::move(load);
            if (!body || task->isCancelled()) continue;
            self = weak.lock();
            if (!self) co_return;
            auto shieldRun = self->shieldResult(*body);
            self.reset();
            const auto shield = co_await std::move(shieldRun);
            self = weak.lock();
            if (!self || task->isCancelled()) co_return;
            self->readAhead_.push_back(loadedEntry(summary, *body, shield));
            if (self->readAhead_.size() > readAheadKept) self->readAhead_.erase(self->readAhead_.begin());
            added = true;
        }
        if (auto self = weak.lock(); self && added) self->notify(StoreGroup::reader);
    });
}

void MailStore::openConversation(const std::vector<MessageSummary>& conversation, const MailboxRef& ref,
                                 std::shared_ptr<StoreSession> session) {
    if (bodyTask_) (*bodyTask_)->cancel();
    const auto selected = selectedMessageID_;
    std::map<std::string, OpenMessage> earlier;
    for (const auto& entry : openThread_) earlier.emplace(entry.id(), entry);
    std::vector<OpenMessage> thread;
    for (const auto& message : conversation) {
        const auto found = earlier.find(message.id());
        thread.push_back(found != earlier.end() ? found->second : OpenMessage::loading(message));
    }
    openThread_ = std::move(thread);
    notify(StoreGroup::reader);

    std::weak_ptr<MailStore> weak = weak_from_this();
    bodyTask_ = StoreTask::spawn(env_.main, [weak, conversation, selected, earlier, ref,
                                             session](TaskHandle task) -> asio::awaitable<void> {
        if (!weak.lock()) co_return;
        std::vector<MessageSummary> order = conversation;
        if (selected) {
            const auto first = std::find_if(order.begin(), order.end(),
                                            [&](const MessageSummary& message) { return message.id() == *selected; });
            if (first != order.end()) std::rotate(order.begin(), first, first + 1);
        }
        for (const auto& message : order) {
            if (task->isCancelled()) co_return;
            const auto id = message.id();
            if (const auto reused = earlier.find(id); reused != earlier.end() && reused->second.parsed) {
                if (selected == id) {
                    if (auto self = weak.lock()) {
                        self->openMessage_ = reused->second;
                        self->notify(StoreGroup::reader);
                    }
                }
                continue;
            }
            auto self = weak.lock();
            if (!self) co_return;
            auto load = self->loadCachedBody(message, ref, session);
            self.reset();
            auto body = co_await std::move(load);
            OpenMessage entry = OpenMessage::failed(message, body ? std::string() : body.error());
            if (body) {
                self = weak.lock();
                if (!self) co_return;
                auto shieldRun = self->shieldResult(*body);
                self.reset();
                const auto shield = co_await std::move(shieldRun);
                entry = loadedEntry(message, *body, shield);
            }
            self = weak.lock();
            if (!self || task->isCancelled()) co_return;
            if (self->selectedMessageID_ != selected) co_return;
            for (auto& existing : self->openThread_) {
                if (existing.id() != id) continue;
                existing = entry;
                break;
            }
            if (id == selected) self->openMessage_ = entry;
            self->notify(StoreGroup::reader);
        }
        std::set<std::string> unread;
        for (const auto& message : conversation)
            if (!message.isSeen()) unread.insert(message.id());
        auto self = weak.lock();
        if (self && !unread.empty()) self->setFlag("\\Seen", true, unread);
    });
}

asio::awaitable<std::expected<std::shared_ptr<const ParsedMessage>, std::string>> MailStore::loadCachedBody(
    MessageSummary summary, MailboxRef ref, std::shared_ptr<StoreSession> session) {
    const auto validity = uidValidity_.find(ref);
    const std::uint32_t uidValidity = validity != uidValidity_.end() ? validity->second : 0;
    auto cache = cache_;
    auto library = library_;
    auto background = env_.background;
    std::weak_ptr<MailStore> weak = weak_from_this();
    // Nothing below touches the store but through `weak`: it may be gone after a suspension.
    auto read = cache->loadBodyAsync(ref.accountID, ref.path, uidValidity, summary.uid);
    std::optional<std::string> bytes = co_await std::move(read);
    if (!bytes) {
        if (!session) {
            auto self = weak.lock();
            co_return std::unexpected(self ? self->bodyUnavailableText(ref) : std::string());
        }
        auto fetch = session->fetchBody(summary.uid, ref.path);
        auto fetched = co_await std::move(fetch);
        if (!fetched) co_return std::unexpected(MailErrorText::message(fetched.error()));
        cache->saveBodyAsync(*fetched, ref.accountID, ref.path, uidValidity, summary.uid);
        bytes = std::move(*fetched);
    }
    auto parse = [raw = std::move(*bytes)]() -> asio::awaitable<std::shared_ptr<const ParsedMessage>> {
        co_return std::make_shared<const ParsedMessage>(std::string_view(raw));
    };
    auto parsing = asio::co_spawn(background, std::move(parse), asio::use_awaitable);
    std::shared_ptr<const ParsedMessage> parsed = co_await std::move(parsing);
    library->indexBodyIfNeeded(parsed, ref.accountID, ref.path, summary.uid);
    co_return parsed;
}

std::string MailStore::bodyUnavailableText(const MailboxRef& ref) const {
    if (!sync_.isOnline) return "You're offline, and this message hasn't been downloaded yet.";
    const auto state = passwordStates_.find(ref.accountID);
    if (state == passwordStates_.end() || state->second.isLoading())
        return "Waiting for keyring access to download this message.";
    if (state->second.isNeeded())
        return "Password needed to download this message. Enter it in Settings \u25B8 Accounts.";
    return "This message hasn't been downloaded yet.";
}

void MailStore::clearWokenSnoozes(const std::optional<std::string>& leaving) {
    if (!leaving) return;
    if (std::all_of(snoozes_.begin(), snoozes_.end(), [](const auto& entry) { return entry.second.entries.empty(); }))
        return;
    std::optional<MessageThread> thread;
    for (const auto& candidate : allThreads()) {
        if (!candidate.contains(*leaving)) continue;
        thread = candidate;
        break;
    }
    if (!thread) return;
    const auto mailbox = ref(thread->latest());
    if (!mailbox) return;
    const auto book = snoozes_.find(mailbox->accountID);
    if (book == snoozes_.end()) return;
    // The helper marks returns in the same file: the clearing goes to the file as it is now.
    const Date now = snoozeClock();
    if (SnoozeBook probe = book->second; !probe.clearReturned(thread->messages, now)) return;
    changeSnoozes(mailbox->accountID,
                  [messages = thread->messages, now](SnoozeBook& current) { current.clearReturned(messages, now); });
}

}  // namespace corvane
