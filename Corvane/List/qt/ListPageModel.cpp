/*
 * Loads a library page in steps that change threads: the query is started from the main executor,
 * the job from `build` runs on the background one, and its result is applied back on main. After
 * each wait the load checks that page, store and run are still current, and otherwise ends without
 * a trace.
 */
#include "List/qt/ListPageModel.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/use_awaitable.hpp>

#include "Kit/qt/StoreObject.h"
#include "List/qt/PageCorpus.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

ListPageModel::ListPageModel(LibraryPage page, QObject* parent) : QAbstractListModel(parent), page_(page) {
    corpus_ = new PageCorpus(this);
    connect(corpus_, &PageCorpus::rebuild, this, &ListPageModel::reload);
}

ListPageModel::~ListPageModel() = default;

QString ListPageModel::shown(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QObject* ListPageModel::storeObject() const { return storeObject_; }

void ListPageModel::setStoreObject(QObject* object) {
    if (object == storeObject_) return;
    storeObject_ = object;
    auto* adapter = qobject_cast<StoreObject*>(object);
    setStore(adapter ? &adapter->store() : nullptr);
    Q_EMIT storeChanged();
}

void ListPageModel::setStore(MailStore* store) {
    // Store and settings are in place before the corpus hears of the store, because that starts a
    // load which reads them.
    store_ = store;
    storeSet();
    // Watching a new store starts a load at once (its key is new).
    corpus_->setStore(store);
}

void ListPageModel::reload() {
    if (!store_) return;
    const auto run = latest_.begin();
    QPointer<ListPageModel> self(this);
    // The page or the store may be gone by the time the load runs, or after any wait.
    std::weak_ptr<MailStore> weak = store_->weak_from_this();
    auto current = [self, run](const std::shared_ptr<MailStore>& store) {
        return self && store && self->store_ == store.get() && self->latest_.isLatest(run);
    };
    auto load = [self, weak, current, page = page_]() -> asio::awaitable<void> {
        auto store = weak.lock();
        if (!current(store)) co_return;
        auto query = store->loadLibraryPage(page);
        // No strong reference is held across a wait, so a running load doesn't keep a closed store
        // alive.
        store.reset();
        auto messages = co_await std::move(query);
        store = weak.lock();
        if (!current(store)) co_return;
        // `build` itself is called here on main; only the job it returns runs in the background.
        auto job = self->build(std::move(messages), store->environment().clock->now());
        // The lambda itself goes to `co_spawn`, which keeps its captures alive while the coroutine
        // runs.
        auto building = [job = std::move(job)]() -> asio::awaitable<Apply> { co_return job(); };
        auto built =
            asio::co_spawn(store->environment().background, std::move(building), asio::use_awaitable);
        store.reset();
        Apply apply = co_await std::move(built);
        if (!current(weak.lock())) co_return;
        ++self->loads_;
        apply();
    };
    asio::co_spawn(store_->environment().main, std::move(load), asio::detached);
}

}  // namespace corvane
