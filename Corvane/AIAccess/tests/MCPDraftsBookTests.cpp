// The drafts book's file: what a load keeps and what a save writes.
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

#include <fstream>
#include <sstream>

#include "AIAccess/core/MCPDraftsBook.h"
#include "Support/Clock.h"

namespace corvane {
namespace {

// Gives each test a folder of its own under a random name, so runs side by side don't share a
// drafts file. The book takes its executor from the context here, which runs only inside flush().
class DraftsBookFile : public ::testing::Test {
protected:
    DraftsBookFile() : folder(std::filesystem::temp_directory_path() / ("corvane-drafts-" + Uuid::random().string())) {
        std::filesystem::create_directories(folder);
    }
    ~DraftsBookFile() override {
        // With an error code remove_all doesn't throw for a failed removal, which would end the
        // process from inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // One stored record as JSON. An empty `created` leaves the key out altogether, which is how
    // the broken record is made.
    static std::string record(const Uuid& id, std::string_view created, std::string_view client = "Helper") {
        return R"({"id":")" + id.string() + R"(","client":")" + std::string(client) +
               R"(","draft":{"id":")" + Uuid::random().string() +
               R"(","to":"a@example.test","cc":"","bcc":"","subject":"S","body":"B","references":[],)"
               R"("messageID":"<d@example.test>","savedAsDraft":true,"hasPendingAttachments":false})" +
               (created.empty() ? std::string() : R"(,"created":")" + std::string(created) + R"(")") + "}";
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // book loads it.
    void write(const std::string& text) { std::ofstream(folder / MCPDraftsBook::fileName) << text; }
    std::string read() {
        std::ostringstream text;
        text << std::ifstream(folder / MCPDraftsBook::fileName).rdbuf();
        return text.str();
    }
    void flush(MCPDraftsBook& book) {
        asio::co_spawn(context, book.flush(), [](std::exception_ptr) {});
        context.run();
        // run() leaves the context stopped once its work is done; without the restart a later
        // flush would run nothing.
        context.restart();
    }

    asio::io_context context;
    std::filesystem::path folder;
    const Date now = *iso8601::parse("2026-12-15T12:00:00Z");
};

TEST_F(DraftsBookFile, LoadingForgetsRecordsTwoWeeksOldAndSkipsBrokenOnes) {
    const auto old = Uuid::random(), young = Uuid::random(), future = Uuid::random(), twice = Uuid::random(),
               broken = Uuid::random();
    // Now is 15 December 12:00:00, so the limit falls on 1 December 12:00:00. The record from that
    // very second is forgotten and the one a second later is kept. A date in the future is kept as
    // well.
    write("[" + record(old, "2026-12-01T12:00:00Z") + "," + record(young, "2026-12-01T12:00:01Z") + "," +
          record(future, "2027-01-01T00:00:00Z") + "," + record(twice, "2026-12-14T00:00:00Z", "First") + "," +
          record(twice, "2026-12-14T00:00:00Z", "Second") + "," + record(broken, "") + "]");
    MCPDraftsBook book(folder, context.get_executor(), now);
    std::vector<Uuid> kept;
    for (const auto& [id, record] : book.records()) kept.push_back(id);
    // Both lists are sorted because the random ids have no order known in advance.
    std::ranges::sort(kept);
    std::vector<Uuid> expected{young, future, twice};
    std::ranges::sort(expected);
    EXPECT_EQ(kept, expected);
    // Of two records with the same id, the one that comes first in the file stays.
    EXPECT_EQ(book.record(twice)->client, "First");
    // Nothing is written until the book changes.
    EXPECT_NE(read().find(old.string()), std::string::npos);
    // Any change rewrites the file from the records in memory, so the expired one disappears along
    // with the removed one.
    book.remove(young);
    flush(book);
    EXPECT_EQ(read().find(old.string()), std::string::npos);
    EXPECT_EQ(read().find(young.string()), std::string::npos);
}

TEST_F(DraftsBookFile, AnEmptyBookIsWrittenAsAnEmptyArrayAndRecordsLeaveByMessageID) {
    MCPDraftsBook book(folder, context.get_executor(), now);
    // The first record has an empty draft and so a different message id, which is why
    // removeMessageID() below leaves it.
    MCPDraftRecord kept{Uuid::random(), {}, "Helper", now}, undone{Uuid::random(), {}, "Helper", now};
    undone.draft.messageID = "<d@example.test>";
    book.add(kept);
    book.add(undone);
    book.removeMessageID("<d@example.test>");
    EXPECT_EQ(book.records().size(), 1u);
    EXPECT_TRUE(book.record(kept.id));
    book.remove(kept.id);
    flush(book);
    EXPECT_EQ(read(), "[]");
    MCPDraftsBook reloaded(folder, context.get_executor(), now);
    EXPECT_TRUE(reloaded.records().empty());
}

}  // namespace
}  // namespace corvane
