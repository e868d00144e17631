#pragma once
// The draft journal (DraftJournal): the one journal of the process, with the drafts open in
// compose windows and whether the app is quitting beside it. The local copy of every draft being
// written, so a draft survives a crash, a quit and a Drafts mailbox that can't be reached: Drafts/<draft id>/ in the support folder holds "draft.json" and
// one "<attachment id>.bin" per attachment, owner-only, written atomically.
//
// Writes are coalesced per draft (one write a second after the last change, with the last state);
// the file work runs on the background executor, one piece at a time and in the order queued; the calls made from the
// interface only change the tables below under a short lock and never touch the disk. Attachments
// are held by shared pointer: a save never copies their bytes, and each one's file is written once.
//
// Bounds: at most `maxDrafts` drafts are kept (a new draft past that is not journaled, and said in
// the log), and a draft's attachments are kept up to `maxAttachmentBytes` in all (those past it are
// left out of the copy, never the text).
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MIME/OutgoingAttachment.h"
#include "MailStore/core/ComposeDraft.h"
#include "MailStore/core/DraftJournalPort.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

class Clock;

class DraftJournalStore final : public DraftJournalPort,
                                public std::enable_shared_from_this<DraftJournalStore> {
public:
    struct Limits {
        std::size_t maxDrafts = 200;
        std::uint64_t maxAttachmentBytes = std::uint64_t{512} * 1024 * 1024;
    };

    // One attachment as "draft.json" names it; its bytes are in "<id>.bin". The Content-ID travels
    // too, so inline images come back as inline images.
    struct AttachmentRef {
        Uuid id;
        std::string filename;
        std::string mimeType;
        std::optional<std::string> contentID;
        friend bool operator==(const AttachmentRef&, const AttachmentRef&) = default;
    };

    // The record behind "draft.json". The send time and reminder days chosen in the window ride
    // along, so a restored draft keeps them.
    struct Entry {
        ComposeDraft draft;
        std::vector<AttachmentRef> attachments;
        Date savedAt{};
        SendChoice send;
    };

    using Attachments = std::vector<std::shared_ptr<const OutgoingAttachment>>;

    // "Drafts" in the support folder.
    static std::filesystem::path defaultDirectory(const std::filesystem::path& supportFolder);

    DraftJournalStore(std::filesystem::path directory, asio::any_io_executor background,
                      std::shared_ptr<Clock> clock);
    DraftJournalStore(std::filesystem::path directory, asio::any_io_executor background,
                      std::shared_ptr<Clock> clock, Limits limits);

    const std::filesystem::path& directory() const { return directory_; }

    // Records the draft's state and writes it a second after the last save; an empty draft (no
    // addresses, subject, body text or attachments) drops the copy instead.
    void save(const Uuid& id, const ComposeDraft& draft, Attachments attachments, SendChoice send = {});
    // The draft's pending write, queued at once.
    void writeNow(const Uuid& id);
    // Forgets the draft and deletes its folder.
    void remove(const Uuid& id);
    // A write pending or a copy on disk.
    bool contains(const Uuid& id) const;
    // Every pending write, done before it returns. Never called from the background executor.
    void flush();
    // One draft's copy, read behind the file work already queued; `done` runs on the background
    // executor.
    void entry(const Uuid& id, std::function<void(std::optional<Restored>)> done);
    // Drops the copy when it holds exactly this content, unless the app is quitting or the draft is
    // open in a window.
    void forgetIfSaved(const Uuid& id, const ComposeDraft::Content& content);

    // The drafts shown in a compose window, and whether the app is quitting: main thread only.
    void setOpen(const Uuid& id, bool open);
    void setQuitting() { quitting_ = true; }

    // What the store asks.
    bool isTerminating() const override { return quitting_; }
    bool isOpen(const Uuid& id) const override { return open_.contains(id); }
    bool contains(const ComposeDraft& draft) const override { return contains(draft.id); }
    void noteSavedOnServer(const ComposeDraft& draft) override { forgetIfSaved(draft.id, draft.content()); }
    void remove(const ComposeDraft& draft) override { remove(draft.id); }
    // Every readable draft folder, oldest first; folders that yield no draft stay untouched.
    std::vector<Restored> restoreAll() override;

    static bool isEmpty(const ComposeDraft& draft, const Attachments& attachments);

private:
    // The draft of a save is copied once and shared by its pending write and the latest content:
    // a megabyte body costs one copy per keystroke, not two.
    struct Pending {
        std::shared_ptr<const ComposeDraft> draft;
        Attachments attachments;
        SendChoice send;
        std::uint64_t generation = 0;
    };

    std::filesystem::path folder(const Uuid& id) const;
    // The pending state of `id` to disk; with `generation`, only when no newer save replaced it.
    void write(const Uuid& id, std::optional<std::uint64_t> generation = std::nullopt);
    std::optional<Restored> restore(const Uuid& id) const;
    void runInBackground(std::function<void(DraftJournalStore&)> job);

    const std::filesystem::path directory_;
    const asio::any_io_executor background_;
    const std::shared_ptr<Clock> clock_;
    const Limits limits_;

    // Serialises all file work: two writes of one draft never overlap, and a deletion runs after a
    // write of the same draft that already started.
    mutable std::mutex files_;
    // Guards the four tables and nothing else; never held across file work.
    mutable std::mutex lock_;
    std::map<Uuid, Pending> pending_;
    std::map<Uuid, std::shared_ptr<const ComposeDraft>> latest_;
    std::map<Uuid, std::set<Uuid>> writtenAttachments_;
    std::set<Uuid> onDisk_;
    std::uint64_t nextGeneration_ = 0;

    // Main thread only.
    std::set<Uuid> open_;
    bool quitting_ = false;
};

}  // namespace corvane
