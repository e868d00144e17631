// Actions on one message named by its route: archive, Trash and flags straight on the server.
// Before the server is asked, the route must name a mailbox the account has and a UID that
// still carries the routed message, so a stale notice never touches another message.
#include <algorithm>
#include <chrono>

#include "MailStore/core/MailStore.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr double sessionTimeout = 15;
// How many stored summaries of the routed mailbox are looked through.
constexpr std::int64_t storedLookup = 5000;

std::string normalizedID(std::string_view id) { return text::lowercased(text::trimWhitespaceAndNewlines(id)); }

}  // namespace

bool MailStore::matches(const MessageSummary& message, const MessageRoute& route) {
    return message.uid == route.uid && message.mailbox == route.mailbox &&
           (!message.accountID || *message.accountID == route.accountID);
}

asio::awaitable<std::optional<MessageSummary>> MailStore::summary(MessageRoute route) {
    const auto matching = [&](const std::vector<MessageSummary>& list) -> std::optional<MessageSummary> {
        const auto found = std::ranges::find_if(list, [&](const MessageSummary& m) { return matches(m, route); });
        if (found == list.end()) return std::nullopt;
        return *found;
    };
    if (const auto inbox = inboxLists_.find(route.accountID); inbox != inboxLists_.end())
        if (auto found = matching(inbox->second)) co_return found;
    if ((selectedMailbox_ && selectedMailbox_->accountID == route.accountID) || isUnifiedInboxSelected())
        if (auto found = matching(messages_)) co_return found;
    auto library = library_;
    auto reading = library->mailboxSnapshot(route.accountID, route.mailbox, storedLookup);
    const std::optional<CachedMailbox> stored = co_await std::move(reading);
    if (!stored) co_return std::nullopt;
    co_return matching(stored->messages);
}

asio::awaitable<std::expected<std::shared_ptr<StoreSession>, RouteActionError>> MailStore::waitForSession(
    Uuid account, double timeout) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    const MailAccount* record = findAccount(account);
    if (record == nullptr) co_return std::unexpected(RouteActionError::noAccount());
    const std::string address = record->email;
    auto clock = env_.clock;
    const auto deadline = clock->monotonicNow() + std::chrono::duration_cast<Clock::Duration>(
                                                      std::chrono::duration<double>(timeout));
    while (true) {
        auto self = weak.lock();
        if (!self) co_return std::unexpected(RouteActionError::noSession(address));
        if (auto current = self->session(account)) co_return current;
        const auto state = self->passwordStates_.find(account);
        if (state != self->passwordStates_.end() && !state->second.isLoading())
            co_return std::unexpected(RouteActionError::noSession(address));
        self.reset();
        if (clock->monotonicNow() >= deadline) co_return std::unexpected(RouteActionError::noSession(address));
        auto sleep = clock->sleep(std::chrono::milliseconds(250));
        co_await std::move(sleep);
    }
}

asio::awaitable<MailStore::RouteResult> MailStore::verifyRoute(MessageRoute route,
                                                               std::shared_ptr<StoreSession> session) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    const auto folders = mailboxes_.find(route.accountID);
    const bool known = folders != mailboxes_.end() &&
                       std::ranges::any_of(folders->second, [&](const Mailbox& mailbox) {
                           return mailbox.path == route.mailbox && mailbox.isSelectable();
                       });
    if (!known) co_return std::unexpected(RouteActionError::notFound());
    const MailboxRef ref{route.accountID, route.mailbox};
    std::optional<std::uint32_t> localValidity;
    if (const auto found = uidValidity_.find(ref); found != uidValidity_.end()) localValidity = found->second;

    auto lookup = summary(route);
    const std::optional<MessageSummary> local = co_await std::move(lookup);
    if (!weak.lock()) co_return std::unexpected(RouteActionError::notFound());
    std::optional<std::string> messageID = route.messageID;
    if (messageID && text::trimWhitespaceAndNewlines(*messageID).empty()) messageID.reset();
    if (local && messageID && local->messageID && normalizedID(*local->messageID) != normalizedID(*messageID))
        co_return std::unexpected(RouteActionError::notFound());  // the UID names another message here
    if (!messageID && local && local->messageID && !text::trimWhitespaceAndNewlines(*local->messageID).empty())
        messageID = local->messageID;

    if (messageID) {
        // Asked of the server: the UID must still carry this Message-ID in the mailbox as it is now.
        auto searching = session->uids({*messageID}, route.mailbox);
        auto found = co_await std::move(searching);
        if (!found) co_return std::unexpected(RouteActionError::refused(found.error()));
        if (std::ranges::find(*found, route.uid) == found->end())
            co_return std::unexpected(RouteActionError::notFound());
        co_return RouteResult{};
    }
    // Nothing to recognise the message by but its UID: only under the UIDVALIDITY it was seen in.
    if (!local || !localValidity) co_return std::unexpected(RouteActionError::notFound());
    auto reading = session->fetchFlags({route.uid}, route.mailbox);
    auto flags = co_await std::move(reading);
    if (!flags) co_return std::unexpected(RouteActionError::refused(flags.error()));
    if (flags->uidValidity != *localValidity || !flags->flags.contains(route.uid))
        co_return std::unexpected(RouteActionError::notFound());
    co_return RouteResult{};
}

asio::awaitable<std::expected<std::shared_ptr<StoreSession>, RouteActionError>> MailStore::checkedSession(
    MessageRoute route) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto waiting = waitForSession(route.accountID, sessionTimeout);
    auto current = co_await std::move(waiting);
    if (!current) co_return current;
    auto self = weak.lock();
    if (!self) co_return std::unexpected(RouteActionError::notFound());
    auto checking = self->verifyRoute(route, *current);
    auto checked = co_await std::move(checking);
    if (!checked) co_return std::unexpected(checked.error());
    co_return current;
}

asio::awaitable<MailStore::RouteResult> MailStore::archive(MessageRoute route) {
    auto target = specialMailbox(SpecialUse::archive, route.accountID);
    if (!target) target = specialMailbox(SpecialUse::all, route.accountID);
    if (!target) co_return std::unexpected(RouteActionError::noMailbox("Archive"));
    if (target->path == route.mailbox) co_return RouteResult{};
    auto moving = move(std::move(route), target->path);
    co_return co_await std::move(moving);
}

asio::awaitable<MailStore::RouteResult> MailStore::trash(MessageRoute route) {
    const auto target = specialMailbox(SpecialUse::trash, route.accountID);
    if (!target) co_return std::unexpected(RouteActionError::noMailbox("Trash"));
    if (target->path == route.mailbox) co_return RouteResult{};
    auto moving = move(std::move(route), target->path);
    co_return co_await std::move(moving);
}

asio::awaitable<MailStore::RouteResult> MailStore::move(MessageRoute route, std::string destination) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto opening = checkedSession(route);
    auto current = co_await std::move(opening);
    if (!current) co_return std::unexpected(current.error());
    auto self = weak.lock();
    if (!self) co_return std::unexpected(RouteActionError::notFound());
    auto moving = (*current)->move({route.uid}, route.mailbox, destination);
    auto moved = co_await std::move(moving);
    if (!moved) co_return std::unexpected(RouteActionError::refused(moved.error()));
    self = weak.lock();
    if (!self) co_return RouteResult{};
    self->removeRouteLocally(route);
    auto inbox = self->refreshInboxIfNeeded(route);
    co_await std::move(inbox);
    self = weak.lock();
    if (!self) co_return RouteResult{};
    auto folders = self->refreshFolders(route.accountID);
    auto refreshed = co_await std::move(folders);
    self = weak.lock();
    if (self && !refreshed && !self->handleSessionError(refreshed.error(), route.accountID))
        self->reportSyncFailure(refreshed.error(), route.accountID);
    co_return RouteResult{};
}

asio::awaitable<MailStore::RouteResult> MailStore::setFlagged(bool on, MessageRoute route) {
    auto setting = setRouteFlag("\\Flagged", on, std::move(route));
    co_return co_await std::move(setting);
}

asio::awaitable<MailStore::RouteResult> MailStore::setSeen(bool on, MessageRoute route) {
    auto setting = setRouteFlag("\\Seen", on, std::move(route));
    co_return co_await std::move(setting);
}

asio::awaitable<MailStore::RouteResult> MailStore::setRouteFlag(std::string flag, bool on, MessageRoute route) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto opening = checkedSession(route);
    auto current = co_await std::move(opening);
    if (!current) co_return std::unexpected(current.error());
    auto self = weak.lock();
    if (!self) co_return std::unexpected(RouteActionError::notFound());
    auto storing = (*current)->storeFlags(flag, on, {route.uid}, route.mailbox);
    auto stored = co_await std::move(storing);
    if (!stored) co_return std::unexpected(RouteActionError::refused(stored.error()));
    self = weak.lock();
    if (!self) co_return RouteResult{};
    self->applyRouteFlagLocally(flag, on, route);
    auto inbox = self->refreshInboxIfNeeded(route);
    co_await std::move(inbox);
    co_return RouteResult{};
}

void MailStore::applyRouteFlagLocally(const std::string& flag, bool on, const MessageRoute& route) {
    if (isListShowing(route)) {
        std::set<std::string> ids;
        for (const auto& message : messages_)
            if (matches(message, route)) ids.insert(message.id());
        if (!ids.empty()) {
            std::vector<MessageSummary> list = messages_;
            for (auto& message : list)
                if (ids.contains(message.id())) message.setFlag(flag, on);
            setMessages(std::move(list));
            storeVisibleMessages();
        }
    }
    if (const auto inbox = inboxLists_.find(route.accountID); inbox != inboxLists_.end()) {
        auto list = inbox->second;
        const auto found = std::ranges::find_if(list, [&](const MessageSummary& m) { return matches(m, route); });
        if (found != list.end()) {
            found->setFlag(flag, on);
            setInboxList(list, route.accountID);
        }
    }
}

void MailStore::removeRouteLocally(const MessageRoute& route) {
    if (isListShowing(route)) {
        std::set<std::string> ids;
        for (const auto& message : messages_)
            if (matches(message, route)) ids.insert(message.id());
        if (!ids.empty()) {
            if (selectedMessageID_ && ids.contains(*selectedMessageID_)) setSelectedMessageID(std::nullopt);
            std::vector<MessageSummary> list = messages_;
            std::erase_if(list, [&](const MessageSummary& m) { return ids.contains(m.id()); });
            setMessages(std::move(list));
            storeVisibleMessages();
        }
    }
    if (const auto inbox = inboxLists_.find(route.accountID); inbox != inboxLists_.end()) {
        auto list = inbox->second;
        if (std::erase_if(list, [&](const MessageSummary& m) { return matches(m, route); }) > 0)
            setInboxList(list, route.accountID);
    }
}

asio::awaitable<MailStore::RouteResult> MailStore::snooze(MessageRoute route, Date until) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto lookup = summary(route);
    const std::optional<MessageSummary> found = co_await std::move(lookup);
    auto self = weak.lock();
    if (!self || !found) co_return std::unexpected(RouteActionError::notFound());
    // A UID that now names another message than the routed one is not the routed message.
    if (route.messageID && found->messageID && !text::trimWhitespaceAndNewlines(*route.messageID).empty() &&
        normalizedID(*found->messageID) != normalizedID(*route.messageID))
        co_return std::unexpected(RouteActionError::notFound());
    if (until <= self->snoozeClock()) co_return std::unexpected(RouteActionError::pastDate());

    // The whole conversation the list shows the message in, else the message alone.
    MessageThread conversation{{*found}};
    if (self->isListShowing(route)) {
        const auto& rows = self->computedRows();
        for (const auto& thread : rows.visible)
            if (std::ranges::any_of(thread->messages,
                                    [&](const MessageSummary& m) { return matches(m, route); })) {
                conversation = *thread;
                break;
            }
    }
    for (auto& message : conversation.messages) message.accountID = route.accountID;
    if (!self->canSnooze(conversation)) co_return std::unexpected(RouteActionError::noMessageID());
    self->snoozeSelected(conversation, until);
    co_return RouteResult{};
}

bool MailStore::isListShowing(const MessageRoute& route) const {
    return isUnifiedInboxSelected() || selectedMailbox_ == MailboxRef{route.accountID, route.mailbox};
}

asio::awaitable<void> MailStore::refreshInboxIfNeeded(MessageRoute route) {
    if (route.mailbox != inboxPath(route.accountID)) co_return;
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto checking = checkInbox(route.accountID);
    auto checked = co_await std::move(checking);
    auto self = weak.lock();
    if (self && !checked && !self->handleSessionError(checked.error(), route.accountID))
        self->reportSyncFailure(checked.error(), route.accountID);
}

}  // namespace corvane
