#include "Triage/OutboxStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "Accounts/AccountStore.h"
#include "Accounts/OwnerLock.h"
#include "Support/AtomicFile.h"
#include "Support/FileChangeLock.h"
#include "Triage/OutboxChangeLog.h"
#include "Triage/OutboxWork.h"

namespace corvane {

namespace {

// The outbox file whose change this thread is making: a read from inside the change (the
// change function asking what the file holds) must not wait for the lock its own change holds.
thread_local const std::filesystem::path* outboxChanging = nullptr;

}  // namespace

OutboxStore::OutboxStore(std::filesystem::path fileURL, const OwnerLock& lock,
                         const asio::any_io_executor& executor)
    : store_(std::move(fileURL), executor), logURL_(OutboxChangeLog::beside(store_.fileURL())), lock_(lock) {}

std::filesystem::path OutboxStore::defaultURL() {
    return AccountStore::defaultDirectory() / "Outbox" / "outbox.json";
}

std::expected<void, FileError> OutboxStore::save(const Outbox& outbox) const {
    const std::filesystem::path& file = store_.fileURL();
    if (!lock_.isHeld())
        return std::unexpected(FileError{{}, file, "the outbox owner lock isn't held, so the outbox isn't written"});
    if (auto made = AtomicFile::createFolders(file.parent_path(), 0700); !made)
        return std::unexpected(FileError{{}, file, made.error()});
    // Under the change lock: a change another process logs meanwhile must not be dropped with
    // the log.
    const FileChangeLock held(file);
    if (!held.held()) return std::unexpected(FileError{{}, file, "the outbox lock file: " + held.error()});
    const std::lock_guard guard(knownMutex_);
    known_.reset();
    if (auto saved = store_.save(outbox); !saved) return saved;
    OutboxChangeLog::remove(logURL_);
    return {};
}

OutboxStore::Load OutboxStore::loadChecked() const {
    const std::filesystem::path& file = store_.fileURL();
    std::error_code error;
    if (!std::filesystem::is_directory(file.parent_path(), error)) return store_.loadChecked();
    if (outboxChanging && *outboxChanging == file) return readLocked(nullptr);
    // The file and its log are read as one: a writer replaces the file and drops the log in turn.
    const FileChangeLock held(file);
    const std::lock_guard guard(knownMutex_);
    return readLocked(held.held() ? &known_ : nullptr);
}

std::optional<OutboxStore::Identity> OutboxStore::identify(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    Identity known;
    known.device = static_cast<std::uint64_t>(info.st_dev);
    known.inode = static_cast<std::uint64_t>(info.st_ino);
    known.size = static_cast<std::uint64_t>(info.st_size);
    known.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    known.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    return known;
}

OutboxStore::Load OutboxStore::readLocked(std::optional<Known>* known) const {
    const std::filesystem::path& file = store_.fileURL();
    if (known) known->reset();
    const auto fileBefore = identify(file);
    const auto logBefore = identify(logURL_);
    std::string bytes;
    std::error_code notRegular;
    if (fileBefore && std::filesystem::is_regular_file(file, notRegular)) {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Load loaded = store_.loadChecked();
    const auto fold = [&](Outbox& outbox) {
        const auto contents = OutboxChangeLog::read(logURL_, bytes);
        for (const auto& change : contents.changes) OutboxChangeLog::apply(change, outbox);
        return contents.length;
    };
    if (loaded.isLoaded()) {
        Outbox outbox = std::move(loaded).value().value_or(Outbox{});
        const std::uint64_t logLength = fold(outbox);
        // What a later change may rely on: the file as read, unless it moved meanwhile.
        if (known && fileBefore && identify(file) == fileBefore)
            *known = Known{*fileBefore, logBefore, OutboxChangeLog::fingerprint(bytes), logLength, outbox, {}};
        return Load::Loaded{std::move(outbox)};
    }
    if (loaded.isRecovered()) {
        auto recovered = std::get<Load::Recovered>(loaded.outcome());
        (void)fold(recovered.value);
        return recovered;
    }
    return loaded;
}

std::expected<void, FileError> OutboxStore::writeWhole(const Outbox& outbox, Known* reuse) const {
    // Only the items that changed are encoded again; the rest keep the text last written.
    std::vector<std::string> texts;
    const bool encoded = encodeReusing(outbox, reuse, texts, bytes_);
    known_.reset();
    if (auto saved = encoded ? store_.saveEncoded(bytes_) : store_.save(outbox); !saved)
        return std::unexpected(saved.error());
    // The file holds every logged change now.
    OutboxChangeLog::remove(logURL_);
    if (!encoded) return {};
    if (auto written = identify(store_.fileURL()))
        known_ = Known{*written, std::nullopt, OutboxChangeLog::fingerprint(bytes_), 0, outbox, std::move(texts)};
    return {};
}

bool OutboxStore::encodeReusing(const Outbox& outbox, Known* known, std::vector<std::string>& texts,
                                std::string& bytes) const {
    // The file around its items, as a save writes an empty outbox; the items go between the
    // brackets of "items", joined by commas, just as the whole document is written.
    static const std::optional<std::string> shell = []() -> std::optional<std::string> {
        auto empty = PersistedFile::encode(Outbox{}, LocalJSONStore<Outbox>::makeEncoder(), 1);
        if (!empty) return std::nullopt;
        return std::move(*empty);
    }();
    constexpr std::string_view emptyList = "\"items\":[]";
    const std::size_t list = shell ? shell->find(emptyList) : std::string::npos;
    if (list == std::string::npos) return false;
    const std::size_t splice = list + emptyList.size() - 1;

    const bool reusable = known && known->texts.size() == known->outbox.items.size();
    const auto& old = reusable ? known->outbox.items : outbox.items;
    std::unordered_map<Uuid, std::size_t> places;  // built once the neighbours miss
    const auto reuse = [&](std::size_t i) -> std::string {
        const OutboxItem& item = outbox.items[i];
        const auto unchanged = [&](std::size_t at) {
            return at < old.size() && old[at].id == item.id && !known->texts[at].empty() && old[at] == item;
        };
        // A change adds, removes or edits an item in place: the old one sits here or one away.
        for (const std::size_t at : {i, i - 1, i + 1})
            if (unchanged(at)) return std::move(known->texts[at]);
        if (places.empty())
            for (std::size_t at = old.size(); at-- > 0;) places[old[at].id] = at;
        if (const auto found = places.find(item.id); found != places.end() && unchanged(found->second))
            return std::move(known->texts[found->second]);
        return {};
    };

    texts.clear();
    texts.reserve(outbox.items.size());
    std::size_t total = shell->size();
    for (std::size_t i = 0; i < outbox.items.size(); ++i) {
        std::string text = reusable ? reuse(i) : std::string();
        if (text.empty()) {
            auto encoded = encodeJson(outbox.items[i], LocalJSONStore<Outbox>::makeEncoder());
            OutboxWork::itemEncoded();
            if (!encoded) return false;
            text = std::move(*encoded);
        }
        total += text.size() + 1;
        texts.push_back(std::move(text));
    }
    bytes.clear();
    bytes.reserve(total);
    bytes.append(*shell, 0, splice);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) bytes += ',';
        bytes += texts[i];
    }
    bytes.append(*shell, splice);
    return true;
}

std::expected<Outbox, FileError> OutboxStore::change(const std::function<void(Outbox&)>& change,
                                                     const Outbox& whenMissing) const {
    const std::filesystem::path& file = store_.fileURL();
    if (auto made = AtomicFile::createFolders(file.parent_path(), 0700); !made)
        return std::unexpected(FileError{{}, file, made.error()});
    const FileChangeLock held(file);
    if (!held.held()) return std::unexpected(FileError{{}, file, "the outbox lock file: " + held.error()});
    const std::lock_guard guard(knownMutex_);
    // Read again inside the lock, unless the file and its log are exactly the ones this store
    // last saw.
    Outbox read;
    const Outbox* before = &read;
    bool missing = false;
    const auto now = identify(file);
    if (now && known_ && known_->file == *now && known_->log == identify(logURL_)) {
        before = &known_->outbox;
    } else {
        auto loaded = readLocked(&known_);
        OutboxWork::fileRead();
        if (loaded.isUnreadable())
            return std::unexpected(FileError{{}, file, "the outbox couldn't be read, so it isn't written"});
        missing = loaded.isMissing();
        if (known_)
            before = &known_->outbox;
        else
            read = missing ? whenMissing : std::move(loaded).value().value_or(Outbox{});
    }
    Outbox after = *before;
    {
        const auto* outer = std::exchange(outboxChanging, &file);
        change(after);
        outboxChanging = outer;
    }
    if (after == *before && !missing) return after;

    // Items put, inserted or removed: one line in the log, until the log is a quarter of the file.
    if (known_) {
        if (auto delta = OutboxChangeLog::between(*before, after)) {
            std::vector<std::string> changed;
            if (const auto line = OutboxChangeLog::encode(*delta, changed)) {
                // What is known moves on to `after`, each item with its text, for the log or for
                // the whole write below that then encodes nothing again.
                std::vector<std::string> texts;
                if (known_->texts.size() == before->items.size()) {
                    std::unordered_map<Uuid, std::size_t> places;
                    for (std::size_t i = 0; i < before->items.size(); ++i) places[before->items[i].id] = i;
                    texts.reserve(after.items.size());
                    std::size_t next = 0;
                    for (std::size_t i = 0; i < after.items.size(); ++i) {
                        if (next < delta->at.size() && delta->at[next] == i)
                            texts.push_back(std::move(changed[next++]));
                        else
                            texts.push_back(std::move(known_->texts[places.at(after.items[i].id)]));
                    }
                }
                known_->texts = std::move(texts);
                known_->outbox = after;
                const std::uint64_t limit = std::max<std::uint64_t>(64 * 1024, known_->file.size / 4);
                if (known_->logLength + line->size() <= limit) {
                    if (auto length = OutboxChangeLog::append(logURL_, known_->logLength, known_->file.size,
                                                              known_->fingerprint, *line)) {
                        known_->logLength = *length;
                        known_->log = identify(logURL_);
                        if (!known_->log) known_.reset();
                        return after;
                    }
                    // A log that can't be written: the whole file instead.
                }
            }
        }
    }
    if (auto written = writeWhole(after, known_ ? &*known_ : nullptr); !written)
        return std::unexpected(written.error());
    return after;
}

std::size_t OutboxStore::failInterruptedSends() const {
    if (!lock_.isHeld()) return 0;
    std::size_t sending = 0;
    auto changed = change([&sending](Outbox& outbox) {
        sending = static_cast<std::size_t>(
            std::ranges::count_if(outbox.items, [](const OutboxItem& item) { return item.isSending(); }));
        outbox.failInterruptedSends();
    });
    return changed ? sending : 0;
}

}  // namespace corvane
