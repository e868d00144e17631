#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <map>
#include <regex>
#include <string>

#include "Accounts/LocalJSONStore.h"
#include "Platform/Logger.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

// A book of the usual shape: an object with a map and a date.
struct Pins {
    std::map<std::string, Date> pinned;
    friend bool operator==(const Pins&, const Pins&) = default;
};

}  // namespace

template <>
struct JsonCodec<Pins> {
    static void write(const JsonWriter& out, const Pins& value) { out.object().set("pinned", value.pinned); }
    static JsonResult<Pins> read(const JsonReader& in) {
        JsonObjectReader object(in);
        Pins pins;
        object.required("pinned", pins.pinned);
        return object.result(std::move(pins));
    }
};

namespace {

using testing::entries;
using testing::readText;
using testing::writeText;
namespace fs = std::filesystem;

const Date kDate = *iso8601::parse("2025-03-04T05:06:07Z");

class LocalJSONStoreTest : public ::testing::Test {
protected:
    // Runs a coroutine on the test's own context until it is done.
    template <class Body>
    void run(Body body) {
        bool done = false;
        auto task = [&]() -> asio::awaitable<void> {
            co_await body();
            done = true;
        };
        asio::co_spawn(context_, task, asio::detached);
        context_.run();
        context_.restart();
        EXPECT_TRUE(done);
    }

    std::set<std::string> backupsOf(const std::string& tag) {
        std::set<std::string> found;
        const std::regex pattern("Pins\\." + tag + "-\\d{8}-\\d{6}(-\\d+)?\\.json");
        for (const std::string& name : entries(folder_.path()))
            if (std::regex_match(name, pattern)) found.insert(name);
        return found;
    }

    testing::ScratchFolder folder_;
    asio::io_context context_;
    fs::path file_ = folder_ / "Pins.json";
    LocalJSONStore<Pins> store_{file_, context_.get_executor()};
};

TEST_F(LocalJSONStoreTest, NewBookIsWrittenInTheFixedForm) {
    const LocalJSONStore<Pins> nested(folder_ / "Outbox" / "outbox.json", context_.get_executor());
    EXPECT_EQ(nested.queueLabel(), "app.tandrel.corvane.store.outbox.json");
    EXPECT_TRUE(nested.loadChecked().isMissing());
    ASSERT_TRUE(nested.save(Pins{{{"b/1", kDate}, {"a", kDate}}}));
    EXPECT_EQ(readText(nested.fileURL()),
              R"({"schemaVersion":1,"pinned":{"a":"2025-03-04T05:06:07Z","b\/1":"2025-03-04T05:06:07Z"}})");
    EXPECT_EQ(testing::modeOf(folder_ / "Outbox"), 0700u);
    EXPECT_EQ(testing::modeOf(nested.fileURL()), 0600u);
    EXPECT_EQ(nested.load(), (Pins{{{"b/1", kDate}, {"a", kDate}}}));
    EXPECT_TRUE(backupsOf("unread").empty());
}

TEST_F(LocalJSONStoreTest, AFileNeverReadIsCopiedAsideOnceBeforeItIsOverwritten) {
    const std::string old = R"({"schemaVersion":1,"pinned":{"old":"2020-01-01T00:00:00Z"}})";
    writeText(file_, old);
    ASSERT_TRUE(store_.save(Pins{}));
    const auto copies = backupsOf("unread");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readText(folder_ / *copies.begin()), old);
    EXPECT_EQ(readText(file_), R"({"schemaVersion":1,"pinned":{}})");

    ASSERT_TRUE(store_.save(Pins{{{"x", kDate}}}));
    EXPECT_EQ(backupsOf("unread").size(), 1u);

    // Removed after a load: the next save writes a fresh file without a copy.
    const LocalJSONStore<Pins> loaded(file_, context_.get_executor());
    ASSERT_TRUE(loaded.load());
    loaded.remove();
    EXPECT_FALSE(fs::exists(file_));
    ASSERT_TRUE(loaded.save(Pins{}));
    EXPECT_EQ(backupsOf("unread").size(), 1u);
}

TEST_F(LocalJSONStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
    fs::create_directory(file_);
    writeText(file_ / "inside", "keep");

    // Never loaded: the unread copy fails, so the save is refused rather than losing the file.
    EXPECT_FALSE(store_.save(Pins{}));

    const auto outcome = store_.loadChecked();
    ASSERT_TRUE(outcome.isUnreadable());
    EXPECT_FALSE(outcome.problem()->backup);
    const auto refused = store_.save(Pins{});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description, "Pins.json couldn't be read, so it isn't overwritten.");
    EXPECT_EQ(refused.error().code, std::make_error_code(std::errc::permission_denied));
    run([&]() -> asio::awaitable<void> {
        store_.saveAsync(Pins{{{"lost", kDate}}});
        co_await store_.flush();
    });
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_EQ(readText(file_ / "inside"), "keep");

    // Repaired: a new load lifts the block.
    fs::remove_all(file_);
    EXPECT_TRUE(store_.loadChecked().isMissing());
    EXPECT_TRUE(store_.save(Pins{}));
}

TEST_F(LocalJSONStoreTest, DamagedAndNewerFilesAreKeptAsideAndSavedOver) {
    writeText(file_, "not json");
    const auto damaged = store_.loadChecked();
    ASSERT_TRUE(damaged.isUnreadable());
    EXPECT_TRUE(damaged.problem()->backup);
    EXPECT_EQ(backupsOf("corrupt").size(), 1u);
    ASSERT_TRUE(store_.save(Pins{}));
    EXPECT_TRUE(backupsOf("unread").empty());

    writeText(file_, R"({"schemaVersion":2,"pinned":{"n":"2025-03-04T05:06:07Z"},"more":true})");
    const auto newer = store_.loadChecked();
    ASSERT_TRUE(newer.isRecovered());
    EXPECT_EQ(newer.value(), (Pins{{{"n", kDate}}}));
    EXPECT_EQ(backupsOf("newer").size(), 1u);
    ASSERT_TRUE(store_.save(*newer.value()));
    EXPECT_EQ(readText(file_), R"({"schemaVersion":1,"pinned":{"n":"2025-03-04T05:06:07Z"}})");
    EXPECT_TRUE(backupsOf("unread").empty());
}

// A damaged book (an outbox with message text, a token file) must not reach the log through the
// decoder's message: the log names the file, the place and the kind of the failure, never what
// the file holds, and neither does the text the user sees.
TEST_F(LocalJSONStoreTest, DecodeFailuresNeverLogTheFileContents) {
    const std::string secret = "hunter2-Sekr1t-Message-Text";
    struct Case {
        std::string contents;
        std::string logged;  // the part of the log line that says where and what
    };
    const Case cases[] = {
        {R"({"pinned":{"a":")" + secret, "(not valid JSON: syntax error at byte "},
        {R"({"pinned":{"a":)" + secret + "}}", "(not valid JSON: syntax error at byte "},
        {R"({"pinned":{"a":")" + secret + "\x01\"}}", "(not valid JSON: syntax error at byte "},
        {R"({"pinned":{"a":")" + secret + R"("}})", "(pinned{0}: expected an ISO 8601 date)"},
        {R"({"pinned":")" + secret + R"("})", "(pinned: expected an object, found a string)"},
        {R"({"pinned":{"a":8675309e99999}})", "(not valid JSON: a number out of range)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        writeText(file_, c.contents);
        const Logger::Capture capture;
        const auto outcome = store_.loadChecked();
        ASSERT_TRUE(outcome.isUnreadable());
        ASSERT_TRUE(outcome.problem() && outcome.problem()->backup);
        EXPECT_EQ(outcome.problem()->text.find("hunter2"), std::string::npos) << outcome.problem()->text;
        EXPECT_EQ(readText(*outcome.problem()->backup), c.contents);  // kept aside, byte for byte

        const auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_FALSE(capture.contains("hunter2")) << lines[0].message;
        EXPECT_FALSE(capture.contains("8675309")) << lines[0].message;
        EXPECT_TRUE(lines[0].message.starts_with("Pins.json couldn't be decoded ")) << lines[0].message;
        EXPECT_NE(lines[0].message.find(c.logged), std::string::npos) << lines[0].message;
        fs::remove(*outcome.problem()->backup);
    }
}

TEST_F(LocalJSONStoreTest, QueuedJobsRunInOrder) {
    run([&]() -> asio::awaitable<void> {
        co_await store_.flush();  // idle: returns at once
        for (int i = 1; i <= 3; ++i) store_.saveAsync(Pins{{{std::to_string(i), kDate}}});
        const std::optional<Pins> seen = co_await store_.loadAsync();
        EXPECT_EQ(seen, (Pins{{{"3", kDate}}}));
        store_.saveAsync(Pins{{{"4", kDate}}});
        co_await store_.flush();
        EXPECT_EQ(store_.load(), (Pins{{{"4", kDate}}}));
        const auto checked = co_await store_.loadCheckedAsync();
        EXPECT_TRUE(checked.isLoaded());
    });
}

}  // namespace
}  // namespace corvane
