// The reader's Open, Save, Save All and a chip's drag write their files off the main thread, and a conversation's
// page rings each message's avatar in its account's colour once two accounts are set up.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "MIME/ParsedMessage.h"
#include "MessageList/AccountPalette.h"
#include "Reading/qt/ReaderModel.h"
#include "Reading/tests/ReaderInboxTest.h"

namespace corvane::testing {
namespace {

// The subject doubles as the Message-ID's left part, so it should be a single word. In MIME the
// line break before a boundary belongs to the boundary, not to the part: q1.csv is therefore
// "month,total\r\njan,12" with no line break at its end, which is what the tests compare against.
std::string withAttachments(const std::string& subject) {
    return "From: Ann Lee <ann@example.test>\r\nTo: pat@example.test\r\nSubject: " + subject +
           "\r\nMessage-ID: <" + subject + "@example.test>\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"part\"\r\n\r\n"
           "--part\r\nContent-Type: text/plain\r\n\r\nThe figures are attached.\r\n"
           "--part\r\nContent-Type: text/csv; name=\"q1.csv\"\r\nContent-Disposition: attachment; filename=\"q1.csv\"\r\n\r\n"
           "month,total\r\njan,12\r\n"
           "--part\r\nContent-Type: text/csv; name=\"q2.csv\"\r\nContent-Disposition: attachment; filename=\"q2.csv\"\r\n\r\n"
           "month,total\r\napr,30\r\n--part--\r\n";
}

std::string contents(const std::filesystem::path& file) {
    // Binary mode keeps the CRLF pairs as they are on disk; text mode on Windows would turn them
    // into single line feeds and the comparisons would fail.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReaderAttachmentFilesTest : public ReaderInboxTest {
protected:
    void SetUp() override {
        startInbox({{1, withAttachments("Friday")}, {2, readerRaw("Report", "Here is the report.")}});
        // Work handed to the worker is only held here until a test calls runQueued, which lets a
        // test look at the state between the click and the write. The worker is set on the class,
        // not on one reader, so it applies to every reader made afterwards.
        ReaderModel::useAttachmentFileWorker([this](std::function<void()> work) { queued.push_back(std::move(work)); });
    }
    void TearDown() override {
        // The worker from SetUp captures this fixture, so it has to be replaced before the fixture
        // is destroyed. Its replacement runs the work at once on the calling thread.
        ReaderModel::useAttachmentFileWorker([](std::function<void()> work) { work(); });
    }
    void runQueued() {
        while (!queued.empty()) {
            auto work = std::move(queued.front());
            // The job leaves the queue before it runs, so a job that queues another doesn't
            // disturb the one in hand; the loop then picks up the new one too.
            queued.pop_front();
            work();
        }
    }
    std::deque<std::function<void()>> queued;
};

TEST_F(ReaderAttachmentFilesTest, SaveAndSaveAllWriteOffTheMainThreadAndReportWhenDone) {
    ReaderModel reader;
    reader.setStore(object.get());
    // Found by subject, so the test doesn't depend on the order of the list.
    store->setSelectedMessageID(std::ranges::find(store->messages(), SharedText("Friday"), &MessageSummary::subject)->id());
    ASSERT_TRUE(runUntil([&] { return reader.attachments().size() == 2; }));
    const auto folder = root / "saved";
    std::filesystem::create_directories(folder);

    struct Case {
        const char* name;
        std::function<void()> act;
        // Where the files must be missing after the click and present once the queued work has
        // run.
        std::vector<std::filesystem::path> files;
        QString status;
    };
    const std::vector<Case> cases = {
        {"Save", [&] { reader.saveAttachment(0, QString::fromStdString((folder / "one.csv").string())); },
         {folder / "one.csv"}, QStringLiteral("Saved “one.csv”")},
        {"Save All", [&] { reader.saveAllAttachments(QString::fromStdString((folder / "all").string())); },
         {folder / "all" / "q1.csv", folder / "all" / "q2.csv"}, QStringLiteral("Saved 2 attachments")},
    };
    // Save All is given a folder that already exists, so its files' absence before the work runs
    // isn't just down to a missing folder.
    std::filesystem::create_directories(folder / "all");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        // Nothing is written while the window's thread runs the click.
        for (const auto& file : c.files) EXPECT_FALSE(std::filesystem::exists(file)) << file;
        EXPECT_NE(reader.attachmentStatus(), c.status);
        // Save All queues a single job for both of its files, not one for each.
        ASSERT_EQ(queued.size(), 1u);
        runQueued();
        // The status is waited for, as it may arrive through the event loop after the job itself
        // has returned.
        EXPECT_TRUE(corvane::test::runUntil([&] { return reader.attachmentStatus() == c.status; }))
            << reader.attachmentStatus().toStdString();
        for (const auto& file : c.files) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    EXPECT_EQ(contents(folder / "one.csv"), "month,total\r\njan,12");
}

// The drag starts with the copy's URL only once the copy is whole: a drop target reading it at
// once finds every byte. Each drag has a copy of its own.
TEST_F(ReaderAttachmentFilesTest, ADragsCopyIsWrittenOffTheMainThreadAndHandedOutWhole) {
    ReaderModel reader;
    reader.setStore(object.get());
    store->setSelectedMessageID(std::ranges::find(store->messages(), SharedText("Friday"), &MessageSummary::subject)->id());
    ASSERT_TRUE(runUntil([&] { return reader.attachments().size() == 2; }));
    std::vector<std::pair<int, QUrl>> ready;
    QObject::connect(&reader, &ReaderModel::dragReady, [&](int index, const QUrl& url) { ready.emplace_back(index, url); });

    reader.prepareDrag(2);
    // The message has chips 0 and 1, so these two calls try the index just past the end and one
    // below the start.
    reader.prepareDrag(-1);
    EXPECT_TRUE(queued.empty()) << "no chip of that number: nothing to write";
    for (int round = 0; round < 2; ++round) {
        reader.prepareDrag(1);
        // In the first round nothing has been handed out yet; in the second the count is still 1,
        // from the round before, until the queued copy is written.
        EXPECT_EQ(ready.size(), std::size_t(round)) << "nothing handed out while the window's thread runs the press";
        ASSERT_EQ(queued.size(), 1u);
        runQueued();
        ASSERT_TRUE(corvane::test::runUntil([&] { return ready.size() == std::size_t(round + 1); }));
        EXPECT_EQ(ready.back().first, 1);
        ASSERT_TRUE(ready.back().second.isLocalFile());
        EXPECT_EQ(contents(ready.back().second.toLocalFile().toStdString()), "month,total\r\napr,30");
    }
    // The same chip was dragged twice, so a second drag can't overwrite a copy that the first drop
    // target may still be reading.
    EXPECT_NE(ready[0].second, ready[1].second);
}

TEST_F(ReaderAttachmentFilesTest, AConversationsRingsTakeTheAccountColourOnlyWithTwoAccounts) {
    // No body is needed: the ring is worked out from the summary and the store's accounts.
    const auto open = [&](const MessageSummary& summary) {
        return OpenMessage{summary, nullptr, false, std::nullopt, nullptr, nullptr};
    };
    const auto friday = open(first);
    EXPECT_EQ(ReaderModel::accountRing(*store, friday, false), std::nullopt) << "one account: no rings";

    ASSERT_TRUE(store->addAccount(makeAccount("sam@example.test"), std::nullopt));
    settle();
    ASSERT_EQ(store->accounts().size(), 2u);
    // The colour's slot comes from the message's own account, the first one, though the second was
    // added later. The last argument of accountRing picks the dark ink over the light one.
    const auto slot = store->colorIndex(account.id);
    EXPECT_EQ(ReaderModel::accountRing(*store, friday, false), AccountPalette::ink(slot).light);
    EXPECT_EQ(ReaderModel::accountRing(*store, friday, true), AccountPalette::ink(slot).dark);
}

}  // namespace
}  // namespace corvane::testing
