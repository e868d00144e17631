/*
 * Keeps the memory in step with its file through one background read and a save after each
 * recording. Recordings made before the read ends stay in memory, are merged over the file's
 * entries, and only then are saved.
 */
#include "MailStore/core/IdentityMemoryStore.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include "Accounts/LocalJSONStore.h"
#include "Platform/DefaultsDomain.h"

namespace corvane {

IdentityMemoryStore::IdentityMemoryStore(const std::filesystem::path& supportDirectory,
                                         asio::any_io_executor main, asio::any_io_executor files,
                                         std::shared_ptr<DefaultsDomain> defaults)
    : main_(std::move(main)),
      defaults_(std::move(defaults)),
      file_(std::make_shared<LocalJSONStore<IdentityMemory>>(supportDirectory / fileName, files)) {}

IdentityMemoryStore::~IdentityMemoryStore() = default;

std::shared_ptr<IdentityMemoryStore> IdentityMemoryStore::create(
    const std::filesystem::path& supportDirectory, asio::any_io_executor main, asio::any_io_executor files,
    std::shared_ptr<DefaultsDomain> defaults) {
    std::shared_ptr<IdentityMemoryStore> store(
        new IdentityMemoryStore(supportDirectory, std::move(main), std::move(files), std::move(defaults)));
    // Loading can't move into the constructor: weak_from_this is empty until a shared_ptr owns the
    // object.
    store->load();
    return store;
}

void IdentityMemoryStore::load() {
    // Held weakly, so a pending read doesn't keep the store alive; the file is captured strongly
    // because the read still uses it.
    std::weak_ptr<IdentityMemoryStore> weak = weak_from_this();
    auto reading = [weak, file = file_]() -> asio::awaitable<void> {
        auto loading = file->loadAsync();
        auto stored = co_await std::move(loading);
        auto self = weak.lock();
        if (!self) co_return;
        // A read without a result leaves this run's entries as they are. Otherwise, if the file
        // has A for a correspondent and this run recorded B, B wins.
        if (stored) {
            // What was recorded since start is newer than the file.
            for (const auto& [correspondent, from] : self->memory_.lastFrom)
                stored->remember(from, {correspondent});
            self->memory_ = std::move(*stored);
        }
        self->loaded_ = true;
        if (std::exchange(self->saveAfterLoad_, false)) self->save();
    };
    // The lambda is handed over uncalled, so co_spawn keeps its captures alive while the coroutine
    // runs.
    asio::co_spawn(main_, std::move(reading), asio::detached);
}

bool IdentityMemoryStore::isOn() const { return defaults_ && defaults_->boolean(settingKey).value_or(false); }

void IdentityMemoryStore::remember(std::string_view identity, const std::vector<std::string>& recipients) {
    if (!isOn()) return;
    memory_.remember(identity, recipients);
    if (!loaded_) {
        saveAfterLoad_ = true;
        return;
    }
    save();
}

std::optional<std::string> IdentityMemoryStore::lastFrom(
    std::optional<std::string_view> correspondent) const {
    if (!isOn()) return std::nullopt;
    return memory_.lastFromFor(correspondent);
}

void IdentityMemoryStore::save() { file_->saveAsync(memory_); }

asio::awaitable<void> IdentityMemoryStore::flush() const {
    // The read is queued before any flush: once this one has run, a write held back for the read
    // is queued too, and the second flush waits for it.
    for (int round = 0; round < 2; ++round) {
        auto written = file_->flush();
        co_await std::move(written);
    }
}

}  // namespace corvane
