#include "Triage/OutboxStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "Accounts/AccountStore.h"
#include "Accounts/OwnerLock.h"
#include "Support/AtomicFile.h"
#include "Support/FileChangeLock.h"
#include "Triage/OutboxWork.h"

namespace corvane {

OutboxStore::OutboxStore(std::filesystem::path fileURL, const OwnerLock& lock,
                         const asio::any_io_executor& executor)
    : store_(std::move(fileURL), executor), lock_(lock) {}

std::filesystem::path OutboxStore::defaultURL() {
    return AccountStore::defaultDirectory() / "Outbox" / "outbox.json";
}

std::expected<void, FileError> OutboxStore::save(const Outbox& outbox) const {
    if (!lock_.isHeld())
        return std::unexpected(
            FileError{{}, store_.fileURL(), "the outbox owner lock isn't held, so the outbox isn't written"});
    return store_.save(outbox);
}

std::optional<OutboxStore::Known> OutboxStore::identify(const std::filesystem::path& file) const {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    Known known;
    known.device = static_cast<std::uint64_t>(info.st_dev);
    known.inode = static_cast<std::uint64_t>(info.st_ino);
    known.size = static_cast<std::uint64_t>(info.st_size);
    known.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    known.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    return known;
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
    const auto same = [](const Known& a, const Known& b) {
        return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified == b.modified &&
               a.changed == b.changed;
    };
    // Read again inside the lock, unless the file is exactly the one this store last saw.
    Outbox read;
    const Outbox* before = &read;
    bool missing = false;
    const auto now = identify(file);
    if (now && known_ && same(*now, *known_)) {
        before = &known_->outbox;
    } else {
        auto loaded = loadChecked();
        OutboxWork::fileRead();
        if (loaded.isUnreadable())
            return std::unexpected(FileError{{}, file, "the outbox couldn't be read, so it isn't written"});
        missing = loaded.isMissing();
        const bool whole = loaded.isLoaded();
        read = missing ? whenMissing : std::move(loaded).value().value_or(Outbox{});
        known_.reset();
        if (now && whole) {
            known_ = *now;
            known_->outbox = std::move(read);
            before = &known_->outbox;
        }
    }
    Outbox after = *before;
    change(after);
    if (after == *before && !missing) return after;
    // Only the items that changed are encoded again; the rest keep the text last written.
    std::vector<std::string> texts;
    const bool encoded = encodeReusing(after, known_ ? &*known_ : nullptr, texts, bytes_);
    known_.reset();
    if (auto saved = encoded ? store_.saveEncoded(bytes_) : store_.save(after); !saved)
        return std::unexpected(saved.error());
    if (auto written = identify(file)) {
        known_ = *written;
        known_->outbox = after;
        if (encoded) known_->texts = std::move(texts);
    }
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
