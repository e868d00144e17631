// The drafts' journal on a real folder, in virtual time: coalesced writes, the empty-draft rule,
// attachments written once and restored with their Content-IDs, the bounds, restore after a run,
// and when a copy is kept or dropped.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Support/Clock.h"
#include "Support/Uuid.h"
#include "Writing/core/DraftJournalStore.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Reads in binary so that bytes compare exactly. A file that can't be opened gives an empty
// string, not an error.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Shared and const, so one attachment can be passed to several saves with the same id. The store
// names its file after that id.
std::shared_ptr<const OutgoingAttachment> attachment(std::string name, std::string data,
                                                     std::optional<std::string> contentID = std::nullopt) {
    return std::make_shared<const OutgoingAttachment>(Uuid::random(), std::move(name), "image/png",
                                                      std::move(data), std::move(contentID));
}

// Time moves only when a test advances the clock, so a test can check the folder just before and
// just after a write is due.
class DraftJournal : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("corvane-journal-" + Uuid::random().string());
        fs::create_directories(root);
        journal = make();
    }
    void TearDown() override { fs::remove_all(root); }

    // Each call builds another store on the same folder. A test uses this to act out the next run
    // of the app or to set other limits.
    std::shared_ptr<DraftJournalStore> make(DraftJournalStore::Limits limits = {}) {
        return std::make_shared<DraftJournalStore>(root / "Drafts", context.get_executor(), clock, limits);
    }
    // To and body are always filled, so even a draft with an empty subject counts as having
    // content.
    ComposeDraft draft(std::string subject) {
        ComposeDraft d;
        d.id = Uuid::random();
        d.to = "ann@example.test";
        d.subject = std::move(subject);
        d.body = "Hello";
        return d;
    }
    fs::path folder(const ComposeDraft& d) const { return root / "Drafts" / d.id.string(); }
    nlohmann::json written(const ComposeDraft& d) const {
        return nlohmann::json::parse(readAll(folder(d) / "draft.json"));
    }

    fs::path root;
    asio::io_context context;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(context);
    std::shared_ptr<DraftJournalStore> journal;
};

// The saves come at 0, 400 and 800 ms, so the write is due at 1800 ms. At 1700 ms the wakes of the
// first two, at 1000 and 1400 ms, have passed and must have written nothing; the last 100 ms bring
// the one write.
TEST_F(DraftJournal, SavesInQuickSuccessionWriteOnceASecondAfterTheLastWithItsState) {
    auto d = draft("one");
    journal->save(d.id, d, {});
    // A draft counts as kept from the moment it is saved, before anything is on disk.
    EXPECT_TRUE(journal->contains(d.id));
    for (const char* subject : {"two", "three"}) {
        clock->advance(400ms);
        d.subject = subject;
        journal->save(d.id, d, {});
    }
    clock->advance(900ms);
    EXPECT_FALSE(fs::exists(folder(d) / "draft.json")) << "an older save's wake wrote early";
    clock->advance(100ms);
    const auto json = written(d);
    // The raw text is checked because parsing loses the order of the keys, and the version has to
    // come first.
    EXPECT_TRUE(readAll(folder(d) / "draft.json").starts_with(R"({"schemaVersion":1,)"));
    EXPECT_EQ(json["draft"]["subject"], "three");
    EXPECT_TRUE(journal->contains(d.id));
}

// Blank means spaces, tabs and no-break spaces in To, and line breaks as well in the body. A line
// break in To is content, and so is an attachment with no text at all.
TEST_F(DraftJournal, AnEmptyDraftIsNotKeptAndDropsAnEarlierCopy) {
    struct Case {
        const char* name;
        std::string to;
        std::string body;
        bool withAttachment;
        bool kept;
    };
    const Case cases[] = {
        {"blank fields, blank lines", "  \t\u00a0", "\n\n  \n", false, false},
        {"a line break in To counts", "\n", "", false, true},
        {"an attachment alone counts", "", "", true, true},
    };
    for (const auto& c : cases) {
        auto d = draft("");
        // Written with content first, so there is a folder on disk for the later save to drop.
        journal->save(d.id, d, {});
        clock->advance(1s);
        ASSERT_TRUE(fs::exists(folder(d)));
        d.to = c.to;
        d.body = c.body;
        DraftJournalStore::Attachments files;
        if (c.withAttachment) files.push_back(attachment("a.png", "bytes"));
        journal->save(d.id, d, files);
        clock->advance(1s);
        EXPECT_EQ(journal->contains(d.id), c.kept) << c.name;
        EXPECT_EQ(fs::exists(folder(d)), c.kept) << c.name;
    }
}

TEST_F(DraftJournal, AttachmentsAreWrittenOnceAndGoWhenTakenOut) {
    auto d = draft("files");
    const auto photo = attachment("photo.png", "PHOTO");
    const auto logo = attachment("logo.png", "LOGO", "logo@example.test");
    journal->save(d.id, d, {photo, logo});
    clock->advance(1s);
    // Knowing the file's name lets the test change it behind the store's back: if the second write
    // touched it, PHOTO would be back in place of the marker.
    const auto photoFile = folder(d) / (photo->id.string() + ".bin");
    ASSERT_EQ(readAll(photoFile), "PHOTO");
    // A second write of the same attachments leaves their files alone.
    std::ofstream(photoFile, std::ios::trunc) << "untouched";
    // A changed body gives the second save something new to write while the attachments stay the
    // same.
    d.body = "Hello again";
    journal->save(d.id, d, {photo, logo});
    clock->advance(1s);
    EXPECT_EQ(readAll(photoFile), "untouched");
    // Taken out: its file and its reference go at the next write.
    journal->save(d.id, d, {logo});
    clock->advance(1s);
    EXPECT_FALSE(fs::exists(photoFile));
    const auto refs = written(d)["attachments"];
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0]["contentID"], "logo@example.test");
}

TEST_F(DraftJournal, RestoresDraftsOldestFirstWithInlineImagesAndSendChoices) {
    auto older = draft("older");
    auto newer = draft("newer");
    const auto logo = attachment("logo.png", "LOGO", "logo@example.test");
    const auto lost = attachment("lost.pdf", "PDF");
    DraftJournalPort::SendChoice later{clock->now() + std::chrono::hours(20), 3};
    // Set here to show that the flag isn't carried over: a restored draft comes back with it
    // cleared.
    older.hasPendingAttachments = true;
    journal->save(older.id, older, {logo, lost}, later);
    // Passes the older draft's write, due after one second, and leaves a gap before the newer one
    // so that their order is certain.
    clock->advance(2s);
    journal->save(newer.id, newer, {});
    clock->advance(1s);
    // Removed only after the write, as if the file had been lost between two runs. The draft must
    // still come back, without that attachment.
    fs::remove(folder(older) / (lost->id.string() + ".bin"));
    // Not drafts: a stray file, and a folder without its draft.json (kept).
    std::ofstream(root / "Drafts" / ".hidden") << "x";
    const auto broken = root / "Drafts" / Uuid::random().string();
    fs::create_directories(broken);

    // A second store on the same folder stands for the next run: what it returns can only have
    // come from disk.
    auto next = make();
    const auto restored = next->restoreAll();
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0].draft.subject, "older");
    EXPECT_FALSE(restored[0].draft.hasPendingAttachments);
    EXPECT_EQ(restored[0].send, later);
    ASSERT_EQ(restored[0].attachments.size(), 1u) << "the attachment whose file is gone is left out";
    EXPECT_EQ(restored[0].attachments[0].contentID, std::optional<std::string>("logo@example.test"));
    EXPECT_EQ(restored[0].attachments[0].data, "LOGO");
    EXPECT_EQ(restored[1].draft.subject, "newer");
    // Restoring also makes the drafts known to the new store, so it goes on keeping them.
    EXPECT_TRUE(next->contains(older.id));
    EXPECT_TRUE(fs::exists(broken));
}

// Three things hold a copy back although the server has a save: other content, an open window, and
// quitting. Each is tried on its own.
TEST_F(DraftJournal, ACopyIsDroppedOnlyWhenTheServerHasExactlyItsContent) {
    auto d = draft("saved");
    journal->save(d.id, d, {});
    clock->advance(1s);
    auto changed = d;
    changed.body = "edited since";

    journal->forgetIfSaved(d.id, changed.content());
    EXPECT_TRUE(journal->contains(d.id)) << "other content";
    // The content matches this time, so the open window is the only reason for the copy to stay.
    journal->setOpen(d.id, true);
    journal->forgetIfSaved(d.id, d.content());
    EXPECT_TRUE(journal->contains(d.id)) << "open in a window";
    journal->setOpen(d.id, false);
    journal->forgetIfSaved(d.id, d.content());
    // Runs the work already posted without moving time; the folder is gone only after that.
    clock->runReady();
    EXPECT_FALSE(journal->contains(d.id));
    EXPECT_FALSE(fs::exists(folder(d)));

    auto quitting = draft("at quit");
    journal->save(quitting.id, quitting, {});
    // The write is still waiting at this point. After this call the matching content no longer
    // drops the copy, and flush writes it without the clock moving.
    journal->setQuitting();
    journal->forgetIfSaved(quitting.id, quitting.content());
    journal->flush();
    EXPECT_TRUE(fs::exists(folder(quitting) / "draft.json"))
        << "flush writes at once; quitting keeps the copy";
}

// The wake of the cancelled save still comes after one second, and two seconds go past it: it must
// find nothing to write and not create the folder again.
TEST_F(DraftJournal, ARemovalBeforeTheWriteLeavesNothing) {
    auto d = draft("gone");
    journal->save(d.id, d, {attachment("a.png", "A")});
    journal->remove(d.id);
    clock->advance(2s);
    EXPECT_FALSE(fs::exists(folder(d)));
    EXPECT_FALSE(journal->contains(d.id));
}

TEST_F(DraftJournal, BoundsKeepTheTextAndLimitTheNumberOfDrafts) {
    journal = make({.maxDrafts = 2, .maxAttachmentBytes = 10});
    auto big = draft("big");
    const auto small = attachment("small.png", "0123");
    const auto large = attachment("large.png", std::string(20, 'x'));
    // The small file has 4 bytes and fits the limit of 10; the large one has 20 and is left out.
    // The text is written either way, so an oversized file never costs the draft.
    journal->save(big.id, big, {small, large});
    clock->advance(1s);
    EXPECT_EQ(written(big)["draft"]["subject"], "big");
    EXPECT_EQ(written(big)["attachments"].size(), 1u);
    EXPECT_FALSE(fs::exists(folder(big) / (large->id.string() + ".bin")));

    auto second = draft("second");
    auto third = draft("third");
    journal->save(second.id, second, {});
    // The first and second drafts already fill the limit of two, the second while its write is
    // still waiting, so the third is turned away at once.
    journal->save(third.id, third, {});
    EXPECT_FALSE(journal->contains(third.id));
    // A draft already kept still follows its window.
    big.body = "still kept";
    journal->save(big.id, big, {});
    EXPECT_TRUE(journal->contains(big.id));

    // A kept draft with a change waiting counts once: room is left for another.
    journal = make({.maxDrafts = 2});
    auto kept = draft("kept");
    journal->save(kept.id, kept, {});
    clock->advance(1s);
    kept.body = "changed";
    // This draft is now both on disk and waiting to be written. Counted twice it would fill the
    // limit of two, and the next draft would be refused.
    journal->save(kept.id, kept, {});
    auto another = draft("another");
    journal->save(another.id, another, {});
    EXPECT_TRUE(journal->contains(another.id));
}

// With two threads the write and the read could run at the same time or swap places, so the store
// itself has to keep them in order. Each round has its own subject, so a read that came too early
// shows the subject of the round before.
TEST_F(DraftJournal, OnTheAppsPoolOfTwoThreadsAReadQueuedAfterAWriteSeesIt) {
    asio::thread_pool pool(2);
    auto pooled = std::make_shared<DraftJournalStore>(root / "Pooled", pool.get_executor(), std::make_shared<SystemClock>());
    auto d = draft("round");
    for (int round = 0; round < 300; ++round) {
        d.subject = "round " + std::to_string(round);
        pooled->save(d.id, d, {});
        // The clock is real here; writing now avoids waiting a second in each of the 300 rounds.
        pooled->writeNow(d.id);
        std::promise<std::optional<std::string>> read;
        pooled->entry(d.id, [&read](std::optional<DraftJournalPort::Restored> restored) {
            read.set_value(restored ? std::optional<std::string>(restored->draft.subject) : std::nullopt);
        });
        // Blocks until the callback has answered, which also keeps the promise it refers to alive
        // for long enough.
        ASSERT_EQ(read.get_future().get(), d.subject) << round;
    }
    // The store is released before the pool is joined, and join then waits for whatever work is
    // left.
    pooled.reset();
    pool.join();
}

// A save counts as kept at once, so a failed first write has to take that back, or callers would
// rely on a copy that isn't there.
TEST_F(DraftJournal, AFailedFirstWriteLeavesNoCopyToCountOn) {
    // Works only while the store leaves the creation of its folder to the first write: the fixture
    // has already built one on this path.
    std::ofstream(root / "Drafts") << "a file where the folder should be";
    auto d = draft("unwritable");
    journal->save(d.id, d, {});
    clock->advance(1s);
    EXPECT_FALSE(journal->contains(d.id));
}

}  // namespace
}  // namespace corvane
