/*
 * Checks a book that stores a decision for each sender address together with a set of known
 * senders: how addresses are normalised, what a change reports, and how the book goes through JSON
 * and a file store. A decision and its date are stored and erased together, while allowNew fills
 * the known set separately. The JSON tests mostly use the store's own encoder and decoder, so they
 * cover the text that ends up on disk. The last test goes through a real file in a scratch folder.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/LocalJSONStore.h"
#include "Support/tests/ScratchFolder.h"
#include "Triage/ScreenerBook.h"

namespace corvane {
namespace {

using std::chrono::hours;
namespace fs = std::filesystem;

const Date kNow = *iso8601::parse("2026-06-09T09:10:00Z");

TEST(ScreenerBook, DecisionsAreKeptUnderTheNormalisedAddress) {
    ScreenerBook book;
    EXPECT_EQ(book.setDecision(ScreenerDecision::allowed, "  <Ann.Lee@Example.COM> ", kNow), std::nullopt);
    EXPECT_EQ(book.decision("ann.lee@example.com"), ScreenerDecision::allowed);
    EXPECT_EQ(book.decision("\tANN.LEE@EXAMPLE.COM\n"), ScreenerDecision::allowed);

    // Blocking an allowed sender reports the old decision and re-dates it.
    EXPECT_EQ(book.setDecision(ScreenerDecision::blocked, "ann.lee@example.com", kNow + hours(1)),
              ScreenerDecision::allowed);
    EXPECT_EQ(book.decidedAt.at("ann.lee@example.com"), kNow + hours(1));

    // Texts that are no address, and forgetting what was never decided, change nothing.
    const ScreenerBook before = book;
    for (const char* text : {"no-at-sign", "@example.com", "ann@", ""})
        EXPECT_EQ(book.setDecision(ScreenerDecision::blocked, text, kNow), std::nullopt) << text;
    EXPECT_EQ(book.setDecision(std::nullopt, "nobody@example.com", kNow), std::nullopt);
    // A rejected text returns nothing, just as a first decision does, so only this comparison
    // shows that nothing was stored.
    EXPECT_EQ(book, before);

    // Forgetting removes the decision and its date but leaves known alone.
    book.known.insert("ann.lee@example.com");
    // A decision of std::nullopt means forget; the call returns what it removed.
    EXPECT_EQ(book.setDecision(std::nullopt, "Ann.Lee@example.com", kNow), ScreenerDecision::blocked);
    EXPECT_TRUE(book.decisions.empty());
    EXPECT_TRUE(book.decidedAt.empty());
    EXPECT_TRUE(book.known.contains("ann.lee@example.com"));
}

TEST(ScreenerBook, AllowNewSkipsDecidedSendersAndReportsChange) {
    ScreenerBook book;
    book.setDecision(ScreenerDecision::blocked, "spam@ads.example", kNow);
    // Both spellings become one entry, and the text that is no address is passed over without
    // failing the call. True means that at least one sender was added, so repeating the two
    // spellings gives false.
    EXPECT_TRUE(book.allowNew({"Lee@Partner.example", "lee@partner.example ", "not an address"}));
    EXPECT_EQ(book.known, (std::unordered_set<std::string>{"lee@partner.example"}));
    EXPECT_FALSE(book.allowNew({"Lee@Partner.example", "lee@partner.example "}));
    // A decided sender is not added to known, so a block outlasts allowNew.
    EXPECT_FALSE(book.allowNew({"SPAM@ads.example"}));
    EXPECT_EQ(book.decision("spam@ads.example"), ScreenerDecision::blocked);
    EXPECT_EQ(book.known.size(), 1u);
}

TEST(ScreenerBook, SenderListsByDecision) {
    ScreenerBook book;
    book.setDecision(ScreenerDecision::blocked, "zed@x.example", kNow);
    book.setDecision(ScreenerDecision::promotions, "deals@shop.example", kNow);
    book.setDecision(ScreenerDecision::blocked, "amy@x.example", kNow);
    book.setDecision(ScreenerDecision::allowed, "bob@x.example", kNow);
    // The blocked list comes sorted by address: zed was blocked first but stands second.
    EXPECT_EQ(book.blockedSenders(), (std::vector<std::string>{"amy@x.example", "zed@x.example"}));
    EXPECT_EQ(book.promotionSenders(), (std::unordered_set<std::string>{"deals@shop.example"}));
    // Storing decisions does not switch screening on.
    EXPECT_FALSE(book.isEnabled());
}

TEST(ScreenerBook, FileFormAndStrictReading) {
    ScreenerBook book;
    book.setDecision(ScreenerDecision::promotions, "deals@shop.example", kNow);
    book.allowNew({"b@x.example", "a@x.example"});
    // known is an unordered set, so it has to be sorted when written for equal books to give equal
    // text: b went in first, a is written first. enabledSince is left out while unset.
    const auto off = encodeJson(book, LocalJSONStore<ScreenerBook>::makeEncoder());
    ASSERT_TRUE(off);
    EXPECT_EQ(*off,
              R"({"decidedAt":{"deals@shop.example":"2026-06-09T09:10:00Z"},)"
              R"("decisions":{"deals@shop.example":"promotions"},"known":["a@x.example","b@x.example"]})");
    EXPECT_EQ(decodeJson<ScreenerBook>(*off, LocalJSONStore<ScreenerBook>::makeDecoder()), book);

    book.enabledSince = kNow;
    const auto on = encodeJson(book, LocalJSONStore<ScreenerBook>::makeEncoder());
    ASSERT_TRUE(on);
    const auto back = decodeJson<ScreenerBook>(*on, LocalJSONStore<ScreenerBook>::makeDecoder());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, book);
    // Equal books must hash alike, even though their unordered containers may iterate in different
    // orders.
    EXPECT_EQ(std::hash<ScreenerBook>{}(*back), std::hash<ScreenerBook>{}(book));

    // Reading is all or nothing: an unknown decision word, a missing decidedAt or a missing known
    // each fail the whole book.
    for (const char* bad : {R"({"decidedAt":{},"decisions":{"a@x.example":"maybe"},"known":[]})",
                            R"({"decisions":{},"known":[]})", R"({"decidedAt":{},"decisions":{}})"})
        EXPECT_FALSE(decodeJson<ScreenerBook>(bad)) << bad;
}

// Switched on inside a second, the book reads back from its file as it is: the switch's moment is
// the next whole second (a whole one stays).
TEST(ScreenerBook, SwitchingOnGivesAMomentTheFileKeeps) {
    using std::chrono::milliseconds, std::chrono::seconds;
    // 1 ms past the second already moves to the next one, which tells rounding up from rounding to
    // the nearest.
    const std::pair<Date, Date> cases[] = {
        {kNow, kNow}, {kNow + milliseconds(1), kNow + seconds(1)}, {kNow + milliseconds(999), kNow + seconds(1)}};
    for (const auto& [now, since] : cases) {
        ScreenerBook book;
        book.switchOn(now);
        EXPECT_EQ(book.enabledSince, since);
        const auto text = encodeJson(book, LocalJSONStore<ScreenerBook>::makeEncoder());
        ASSERT_TRUE(text);
        EXPECT_EQ(decodeJson<ScreenerBook>(*text, LocalJSONStore<ScreenerBook>::makeDecoder()), book);
    }
}

TEST(ScreenerBook, AnUnreadableFileIsSetAsideBeforeANewBookIsSaved) {
    testing::ScratchFolder folder;
    asio::io_context context;
    // The context is never run here; the test relies on the direct results of loadChecked, save
    // and load.
    const LocalJSONStore<ScreenerBook> store(folder / "Screener.json", context.get_executor());
    // Well-formed JSON whose only fault is the word "maybe", so it is the strict reading of
    // decisions that rejects it.
    const std::string damaged =
        R"({"schemaVersion":1,"decidedAt":{},"decisions":{"a@x.example":"maybe"},"known":[]})";
    testing::writeText(store.fileURL(), damaged);

    const auto load = store.loadChecked();
    ASSERT_TRUE(load.isUnreadable());
    const auto problem = load.problem();
    ASSERT_TRUE(problem && problem->backup);
    // The backup already exists after loading, before any save, and holds the same text as the
    // damaged file.
    EXPECT_EQ(testing::readText(*problem->backup), damaged);

    ScreenerBook fresh;
    fresh.enabledSince = kNow;
    ASSERT_TRUE(store.save(fresh));
    EXPECT_EQ(store.load(), fresh);
    // Saving writes to the original path and must leave the backup as it was.
    EXPECT_EQ(testing::readText(*problem->backup), damaged);
}

}  // namespace
}  // namespace corvane
