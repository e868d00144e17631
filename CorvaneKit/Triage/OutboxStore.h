#pragma once
// The outbox file, Outbox/outbox.json in the support folder, as the app and the background
// helper share it. Both processes write it (queueing, undo, edits, outcomes), so every change is
// a read-modify-write under a short flock on Outbox/outbox.json.lock, re-reading the file inside
// it: neither process ever writes over what the other wrote meanwhile. Claiming items for
// sending is the owner lock's holder's alone; a plain save (the whole outbox, no re-read) is
// refused without that lock. Everything else is the JSON store's: atomic 0600 writes,
// sorted compact keys, ISO 8601 dates, items that do not read stepped over with a copy of the
// file kept aside, a file that cannot be decoded moved aside before anything is written, and one
// that cannot be read or moved never overwritten.
#include <asio/any_io_executor.hpp>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/FileError.h"
#include "Accounts/LocalJSONStore.h"
#include "Triage/Outbox.h"

namespace corvane {

class OwnerLock;

class OutboxStore {
public:
    using Load = PersistedFile::Load<Outbox>;

    // A store for the file at `fileURL`, guarded by `lock` (which must outlive it); touches
    // nothing on disk.
    OutboxStore(std::filesystem::path fileURL, const OwnerLock& lock, const asio::any_io_executor& executor);

    // <support folder>/Outbox/outbox.json.
    static std::filesystem::path defaultURL();

    const std::filesystem::path& fileURL() const { return store_.fileURL(); }

    // Reads the file and its change log under the change lock (any process may); see
    // LocalJSONStore::loadChecked.
    Load loadChecked() const;
    // Writes the whole outbox while the lock is held; refuses otherwise, and for the store's own
    // reasons (see LocalJSONStore::save).
    std::expected<void, FileError> save(const Outbox& outbox) const;

    // One read-modify-write, whichever process calls it and whether or not it holds the owner
    // lock: under the change lock, reads the file as it is now (`whenMissing` stands in for a
    // missing file), applies `change` and writes the result when it differs from what was read.
    // Gives the outbox the file holds afterwards; an error, with nothing written, when the lock
    // can't be taken or the file can't be read or written. Blocks for the lock and the I/O.
    std::expected<Outbox, FileError> change(const std::function<void(Outbox&)>& change,
                                            const Outbox& whenMissing = {}) const;

    // The first duty of whoever has just taken the owner lock. Only the holder sends, and every
    // holder before it has ended (or let go after writing each outcome), so an item still
    // "sending" has no live sender: its send was cut short by a process that died mid-send. Each
    // such item becomes failed with Outbox::kInterruptedReason (see Outbox::failInterruptedSends),
    // which the user can retry. Writes only when there was one. Returns how many items changed;
    // 0 without the lock, or when the file can't be read or written.
    std::size_t failInterruptedSends() const;

private:
    // What this store last read or wrote inside the change lock, and the file's identity then.
    // A file still with that identity (atomic saves give every write a new inode) holds that
    // outbox, so the next change skips decoding it again; any other process's write shows.
    struct Identity {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modified = 0, changed = 0;  // nanoseconds
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    struct Known {
        Identity file;
        std::optional<Identity> log;   // absent: no log
        std::uint64_t fingerprint = 0;  // of the whole file, as the log names it
        std::uint64_t logLength = 0;    // the log's complete lines that continue this file; 0: none
        Outbox outbox;
        // Beside outbox.items after a write, each item's JSON text as written; empty after a read.
        std::vector<std::string> texts;
    };
    static std::optional<Identity> identify(const std::filesystem::path& file);
    // The file with its log folded in, for a caller holding the change lock; `known` receives
    // what a later change may rely on when the whole file was read.
    Load readLocked(std::optional<Known>* known) const;
    // Writes the whole outbox and drops the log, for a caller holding the change lock.
    std::expected<void, FileError> writeWhole(const Outbox& outbox, Known* reuse) const;
    // Puts the file's bytes for `outbox` into `bytes`, exactly as a save encodes them, reusing the
    // text of every item `known` wrote unchanged; `texts` receives each item's text. False when an
    // item can't be encoded (the plain save then reports why).
    bool encodeReusing(const Outbox& outbox, Known* known, std::vector<std::string>& texts,
                       std::string& bytes) const;

    LocalJSONStore<Outbox> store_;
    std::filesystem::path logURL_;
    const OwnerLock& lock_;
    mutable std::mutex knownMutex_;
    mutable std::optional<Known> known_;
    // The bytes of the last write, kept for the next: a buffer of the file's size that stays
    // mapped costs far less than fresh pages on every change.
    mutable std::string bytes_;
};

}  // namespace corvane
