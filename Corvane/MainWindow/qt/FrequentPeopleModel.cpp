/*
 * Ranks the most frequent recipients from cached sent mail without blocking the main executor.
 * load() copies what it needs from the store, reads and ranks on the background executor, then
 * returns to the main one to set people_ and signal changed(). The key from keyOf() decides
 * whether a load is needed, and a token from latest_ whether its result still counts.
 */
#include "MainWindow/qt/FrequentPeopleModel.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/use_awaitable.hpp>

#include <QPointer>

#include "Accounts/MailCache.h"
#include "MailStore/core/MailStore.h"
#include "Surfaces/FrequentRecipients.h"

namespace corvane {

namespace {

struct SentSource {
    Uuid account;
    std::string path;
};

std::vector<SentSource> sentSources(const MailStore& store) {
    std::vector<SentSource> sources;
    for (const auto& account : store.accounts()) {
        const auto list = store.mailboxes().find(account.id);
        if (list == store.mailboxes().end()) continue;
        for (const auto& mailbox : list->second)
            if (mailbox.specialUse == SpecialUse::sent) {
                sources.push_back({account.id, mailbox.path});
                // One Sent folder per account: the first listed wins.
                break;
            }
    }
    return sources;
}

}  // namespace

FrequentPeopleModel::FrequentPeopleModel(QObject* parent) : QObject(parent) {}

FrequentPeopleModel::~FrequentPeopleModel() = default;

std::vector<std::string> FrequentPeopleModel::keyOf(const MailStore& store) {
    std::vector<std::string> key;
    for (const auto& account : store.accounts()) key.push_back(account.id.string());
    for (const auto& source : sentSources(store)) key.push_back(source.account.string() + "/" + source.path);
    return key;
}

void FrequentPeopleModel::load(MailStore& store, bool force) {
    auto key = keyOf(store);
    // loadedFor_ starts as nullopt, which differs even from an empty key, so the first call does
    // load.
    if (!force && loadedFor_ == key) return;
    // Recorded at the start, so further unforced calls with the same key don't start a second load
    // while this one runs.
    loadedFor_ = std::move(key);
    ++started_;
    std::vector<std::string> own;
    for (const auto& account : store.accounts()) own.push_back(account.email);
    const auto run = latest_.begin();
    // The shared pointer keeps the cache alive in the background; the work uses it and copied
    // values, not the store.
    auto cache = store.cache().shared_from_this();
    auto work = [cache, sources = sentSources(store), own = std::move(own)]() -> asio::awaitable<std::vector<MailAddress>> {
        std::vector<MessageSummary> sent;
        for (const auto& source : sources)
            if (auto cached = cache->loadMessages(source.account, source.path))
                sent.insert(sent.end(), cached->messages.begin(), cached->messages.end());
        co_return FrequentRecipients::top(sent, own, 5);
    };
    QPointer<FrequentPeopleModel> self(this);
    auto background = store.environment().background;
    auto task = [self, run, background, work = std::move(work)]() mutable -> asio::awaitable<void> {
        auto ranked = co_await asio::co_spawn(background, std::move(work), asio::use_awaitable);
        // The model may be gone or a newer load begun during the wait.
        if (!self || !self->latest_.isLatest(run)) co_return;
        self->people_ = std::move(ranked);
        Q_EMIT self->changed();
    };
    asio::co_spawn(store.environment().main, std::move(task), asio::detached);
}

}  // namespace corvane
