/*
 * Keeps a crash copy of each draft as a folder holding a JSON record and attachment files. A save
 * only updates tables under a short lock and starts a timer; when the timer wakes, the write takes
 * the pending state and does the disk work on a strand. Removal clears the tables at once and
 * queues the folder's deletion behind earlier work. Restoring reads the folders back and refills
 * the tables, so later saves know what is on disk. Where both locks are needed, the file lock is
 * taken before the table lock.
 */
#include "Writing/core/DraftJournalStore.h"

#include <asio/co_spawn.hpp>
#include <asio/strand.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "Accounts/PersistedFile.h"
#include "Platform/Logger.h"
#include "Support/Clock.h"
#include "Support/FileContents.h"
#include "Support/Text.h"

namespace corvane {

// The reference carries no bytes. The Content-ID is optional on reading, so a record without one
// still loads.
template <>
struct JsonCodec<DraftJournalStore::AttachmentRef> {
    static void write(const JsonWriter& out, const DraftJournalStore::AttachmentRef& ref) {
        out.object()
            .set("id", ref.id)
            .set("filename", ref.filename)
            .set("mimeType", ref.mimeType)
            .set("contentID", ref.contentID);
    }
    static JsonResult<DraftJournalStore::AttachmentRef> read(const JsonReader& in) {
        JsonObjectReader object(in);
        DraftJournalStore::AttachmentRef ref;
        object.required("id", ref.id)
            .required("filename", ref.filename)
            .required("mimeType", ref.mimeType)
            .optional("contentID", ref.contentID);
        return object.result(std::move(ref));
    }
};

// The send choice is stored flat beside the draft instead of as an object of its own. Both of its
// values are optional on reading, so a record without them keeps the defaults.
template <>
struct JsonCodec<DraftJournalStore::Entry> {
    static void write(const JsonWriter& out, const DraftJournalStore::Entry& entry) {
        out.object()
            .set("draft", entry.draft)
            .set("attachments", entry.attachments)
            .set("savedAt", entry.savedAt)
            .set("sendAt", entry.send.sendAt)
            .set("followUpDays", entry.send.followUpDays);
    }
    static JsonResult<DraftJournalStore::Entry> read(const JsonReader& in) {
        JsonObjectReader object(in);
        DraftJournalStore::Entry entry;
        object.required("draft", entry.draft)
            .required("attachments", entry.attachments)
            .required("savedAt", entry.savedAt)
            .optional("sendAt", entry.send.sendAt)
            .optional("followUpDays", entry.send.followUpDays);
        return object.result(std::move(entry));
    }
};

namespace {

// Passed both when encoding and when loading, so the two sides must keep using the same constant.
constexpr std::int64_t kJournalVersion = 1;
// Counted from each save: with saves at 0 ms and 400 ms, the wake at 1000 ms finds a newer
// generation and writes nothing, and the one at 1400 ms writes the last state.
constexpr auto kWriteDelay = std::chrono::milliseconds(1000);

const Logger& journalLog() {
    static const Logger logger("drafts");
    return logger;
}

void logWriteFailure(std::string_view reason) {
    journalLog().error("Corvane: couldn't keep a local copy of a draft: " + std::string(reason));
}

// Named by id and not by the attachment's filename, so two files called "scan.pdf" don't collide
// and a filename never becomes part of a path.
std::filesystem::path attachmentFile(const std::filesystem::path& folder, const Uuid& id) {
    return folder / (id.string() + ".bin");
}

// Best effort: a folder that was never written is no error, and a failed deletion is not reported.
void removeFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

std::filesystem::path DraftJournalStore::defaultDirectory(const std::filesystem::path& supportFolder) {
    return supportFolder / "Drafts";
}

DraftJournalStore::DraftJournalStore(std::filesystem::path directory, asio::any_io_executor background,
                                     std::shared_ptr<Clock> clock)
    : DraftJournalStore(std::move(directory), std::move(background), std::move(clock), Limits{}) {}

DraftJournalStore::DraftJournalStore(std::filesystem::path directory, asio::any_io_executor background,
                                     std::shared_ptr<Clock> clock, Limits limits)
    : directory_(std::move(directory)),
      // One piece of file work at a time, in the order queued: on the app's pool of two threads a
      // read queued after a write could otherwise run first and miss it.
      background_(asio::make_strand(std::move(background))),
      clock_(std::move(clock)),
      limits_(limits) {}

std::filesystem::path DraftJournalStore::folder(const Uuid& id) const { return directory_ / id.string(); }

bool DraftJournalStore::isEmpty(const ComposeDraft& draft, const Attachments& attachments) {
    // Line breaks count in the address and subject fields; in the body only text does.
    return text::trimWhitespace(draft.to).empty() && text::trimWhitespace(draft.cc).empty() &&
           text::trimWhitespace(draft.bcc).empty() && text::trimWhitespace(draft.subject).empty() &&
           text::trimWhitespaceAndNewlines(draft.body).empty() && attachments.empty();
}

// The job holds the store weakly, so queued work doesn't keep it alive; once the store is gone,
// the job is dropped without running.
void DraftJournalStore::runInBackground(std::function<void(DraftJournalStore&)> job) {
    asio::post(background_, [weak = weak_from_this(), job = std::move(job)] {
        if (auto self = weak.lock()) job(*self);
    });
}

void DraftJournalStore::save(const Uuid& id, const ComposeDraft& draft, Attachments attachments,
                             SendChoice send) {
    // Checked before the lock is taken, because remove() takes the same non-recursive lock.
    if (isEmpty(draft, attachments)) {
        remove(id);
        return;
    }
    std::uint64_t generation = 0;
    {
        const std::lock_guard guard(lock_);
        const bool known = pending_.contains(id) || onDisk_.contains(id);
        // A kept draft with a change waiting is one draft.
        std::size_t kept = onDisk_.size();
        // Counts drafts on disk plus those only waiting: 198 on disk, with one of them and two new
        // ones pending, makes 200. At the default limit the next new draft is refused, while the
        // 200 known ones can still be saved.
        for (const auto& [waiting, _] : pending_)
            if (!onDisk_.contains(waiting)) ++kept;
        if (!known && kept >= limits_.maxDrafts) {
            journalLog().error("Corvane: couldn't keep a local copy of a draft: " +
                               std::to_string(limits_.maxDrafts) + " drafts are kept already");
            return;
        }
        // One counter serves all drafts and never goes back, so a timer left from before a
        // remove() can't match a later save of the same id.
        generation = ++nextGeneration_;
        auto shared = std::make_shared<const ComposeDraft>(draft);
        pending_[id] = Pending{shared, std::move(attachments), send, generation};
        // Stays after the write has taken the pending entry: forgetIfSaved() compares against it,
        // and write() uses it to notice a removal.
        latest_[id] = std::move(shared);
    }
    // A newer save raises the generation, so this wake finds its state replaced and writes nothing.
    auto delayed = [weak = weak_from_this(), clock = clock_, id, generation]() -> asio::awaitable<void> {
        auto pause = clock->sleep(kWriteDelay);
        const std::error_code slept = co_await std::move(pause);
        if (slept) co_return;
        if (auto self = weak.lock()) self->write(id, generation);
    };
    // The callable itself is handed over, not the result of calling it: the coroutine reads its
    // captures from the lambda, which co_spawn keeps until it finishes.
    asio::co_spawn(background_, std::move(delayed), asio::detached);
}

// Without a generation the write takes whatever is pending. The save's timer still wakes later,
// finds nothing pending and returns.
void DraftJournalStore::writeNow(const Uuid& id) {
    runInBackground([id](DraftJournalStore& self) { self.write(id); });
}

void DraftJournalStore::remove(const Uuid& id) {
    {
        const std::lock_guard guard(lock_);
        pending_.erase(id);
        latest_.erase(id);
        // The folder goes, so the record of written files must go too; otherwise a later save
        // under this id would skip attachments no longer on disk.
        writtenAttachments_.erase(id);
        onDisk_.erase(id);
    }
    runInBackground([id](DraftJournalStore& self) {
        const std::lock_guard files(self.files_);
        removeFolder(self.folder(id));
    });
}

bool DraftJournalStore::contains(const Uuid& id) const {
    const std::lock_guard guard(lock_);
    return pending_.contains(id) || onDisk_.contains(id);
}

void DraftJournalStore::flush() {
    std::vector<Uuid> ids;
    {
        const std::lock_guard guard(lock_);
        // The ids are copied first because write() takes the table lock itself and erases from
        // this map.
        for (const auto& [id, _] : pending_) ids.push_back(id);
    }
    for (const auto& id : ids) write(id);
}

// Runs on the strand or, through flush(), on the caller's thread; the file lock keeps the two
// apart. The table lock is released before any disk work, so a save never waits for the disk.
void DraftJournalStore::write(const Uuid& id, std::optional<std::uint64_t> generation) {
    const std::lock_guard files(files_);
    Pending pending;
    std::set<Uuid> written;
    {
        const std::lock_guard guard(lock_);
        const auto found = pending_.find(id);
        if (found == pending_.end()) return;
        if (generation && found->second.generation != *generation) return;
        // The state is taken out of the table, so a save arriving during this write makes a new
        // entry and gets a write of its own.
        pending = std::move(found->second);
        pending_.erase(found);
        if (const auto w = writtenAttachments_.find(id); w != writtenAttachments_.end()) written = w->second;
    }

    const auto draftFolder = folder(id);
    Entry entry{*pending.draft, {}, clock_->now(), pending.send};
    entry.draft.hasPendingAttachments = false;
    std::set<Uuid> current;
    std::uint64_t bytes = 0;
    for (const auto& attachment : pending.attachments) {
        if (!attachment) continue;
        // Past the bound the text is still kept; the largest files are what a crash copy can miss.
        bytes += attachment->size();
        // The total includes files already left out. With a 512 MiB limit and files of 300, 250
        // and 10 MiB in that order, the sums are 300, 550 and 560, so only the first is kept.
        if (bytes > limits_.maxAttachmentBytes) continue;
        entry.attachments.push_back(
            {attachment->id, attachment->filename, attachment->mimeType, attachment->contentID});
        current.insert(attachment->id);
        // An id written once is not written again, which relies on the bytes under an id never
        // changing.
        if (written.contains(attachment->id)) continue;
        // Attachment files go before the JSON record, so a new record isn't in place until the
        // files it names are written.
        if (auto result = PersistedFile::write(attachment->data, attachmentFile(draftFolder, attachment->id));
            !result) {
            logWriteFailure(result.error().description);
            return;
        }
        written.insert(attachment->id);
    }
    // Files written in this pass are also in the current set, so this removes only those of
    // attachments dropped since an earlier write.
    for (const auto& stale : written) {
        if (current.contains(stale)) continue;
        std::error_code ignored;
        std::filesystem::remove(attachmentFile(draftFolder, stale), ignored);
    }
    // Whole seconds, as the file keeps them: what a restore reads back equals what was written.
    entry.savedAt = dateFromSecondsSince1970(std::floor(secondsSince1970(entry.savedAt)));
    auto encoded = PersistedFile::encode(entry, JsonOptions{}, kJournalVersion);
    if (!encoded) {
        logWriteFailure(encoded.error().description());
        return;
    }
    if (auto result = PersistedFile::write(*encoded, draftFolder / "draft.json"); !result) {
        logWriteFailure(result.error().description);
        return;
    }

    bool removed = false;
    {
        const std::lock_guard guard(lock_);
        writtenAttachments_[id] = current;
        // The pending table can't tell, since this write emptied its own entry. A draft removed
        // and then saved again meanwhile is back in the latest table, so its folder stays.
        removed = !latest_.contains(id);
        if (!removed) onDisk_.insert(id);
    }
    // Removed while this write ran: what it just wrote goes too.
    if (removed) removeFolder(draftFolder);
}

// Callers hold the file lock; it isn't recursive, so it must not be taken here.
std::optional<DraftJournalPort::Restored> DraftJournalStore::restore(const Uuid& id) const {
    const auto draftFolder = folder(id);
    auto loaded = PersistedFile::load<Entry>(draftFolder / "draft.json", PersistedFile::Decoder<Entry>{},
                                             kJournalVersion, clock_->now())
                      .value();
    if (!loaded) return std::nullopt;
    Restored restored{std::move(loaded->draft), {}, loaded->savedAt, loaded->send};
    for (const auto& ref : loaded->attachments) {
        // An attachment whose file is gone is left out; the draft and the others still come back.
        auto bytes = readFileContents(attachmentFile(draftFolder, ref.id));
        if (!bytes) continue;
        restored.attachments.emplace_back(ref.id, ref.filename, ref.mimeType, std::move(*bytes),
                                          ref.contentID);
    }
    return restored;
}

void DraftJournalStore::entry(const Uuid& id, std::function<void(std::optional<Restored>)> done) {
    runInBackground([id, done = std::move(done)](DraftJournalStore& self) {
        std::optional<Restored> restored;
        {
            const std::lock_guard files(self.files_);
            restored = self.restore(id);
        }
        // Called after the file lock is released, so the callback may start work that needs it. If
        // the store is gone before the job runs, the callback is never called.
        done(std::move(restored));
    });
}

std::vector<DraftJournalPort::Restored> DraftJournalStore::restoreAll() {
    std::vector<Uuid> ids;
    std::error_code listing;
    // The error-code forms don't throw: a directory that doesn't exist yet gives an empty list.
    // Names that aren't ids are passed over.
    for (std::filesystem::directory_iterator it(directory_, listing), end; !listing && it != end;
         it.increment(listing)) {
        if (auto id = Uuid::parse(it->path().filename().string())) ids.push_back(*id);
    }
    std::vector<Restored> drafts;
    for (const auto& id : ids) {
        std::optional<Restored> restored;
        {
            // Locked per draft and not for the whole loop, so queued file work can run between two
            // reads.
            const std::lock_guard files(files_);
            restored = restore(id);
        }
        if (!restored) continue;
        std::set<Uuid> read;
        // Only attachments whose bytes came back count as written; one whose file was lost is
        // written again by the next save that still holds it.
        for (const auto& attachment : restored->attachments) read.insert(attachment.id);
        {
            const std::lock_guard guard(lock_);
            onDisk_.insert(id);
            // Content saved in this run is newer than the copy from the last one.
            latest_.try_emplace(id, std::make_shared<const ComposeDraft>(restored->draft));
            writtenAttachments_[id] = std::move(read);
        }
        drafts.push_back(std::move(*restored));
    }
    // Times are whole seconds, so ties are likely; a stable sort leaves tied drafts in the order
    // they were listed.
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const Restored& a, const Restored& b) { return a.savedAt < b.savedAt; });
    return drafts;
}

// Text typed after the server save began makes the latest content differ, so the local copy stays.
// The comparison is made under the lock, but remove() is called after it is released because it
// locks again.
void DraftJournalStore::forgetIfSaved(const Uuid& id, const ComposeDraft::Content& content) {
    if (quitting_ || open_.contains(id)) return;
    bool same = false;
    {
        const std::lock_guard guard(lock_);
        const auto found = latest_.find(id);
        same = found != latest_.end() && found->second->content() == content;
    }
    if (same) remove(id);
}

// Open drafts are a set, not a count: opening one twice and closing it once leaves it closed.
void DraftJournalStore::setOpen(const Uuid& id, bool open) {
    if (open)
        open_.insert(id);
    else
        open_.erase(id);
}

}  // namespace corvane
