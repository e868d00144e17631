/*
 * Checks that a folder pin built from a mailbox survives JSON, and that lists holding damaged
 * entries are read entry by entry. One DroppedEntries reads two lists in turn, so its count, its
 * log lines and its final result speak for both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Organize/DroppedEntries.h"
#include "Organize/FolderPin.h"
#include "Organize/SidebarOrder.h"
#include "Platform/Logger.h"

namespace corvane {
namespace {

TEST(FolderPin, MadeFromAMailboxAndCoded) {
    const Uuid account = Uuid::random();
    // The path is in IMAP's modified UTF-7, where &AOk- stands for é; the pin keeps the path as it
    // is and decodes only the last part for its name.
    const Mailbox projects("Work/Proj&AOk-cts", "/", {}, std::nullopt, 0, 0);
    const FolderPin pin(account, projects);
    EXPECT_EQ(pin.accountID, account);
    EXPECT_EQ(pin.path, "Work/Proj&AOk-cts");
    EXPECT_EQ(pin.name, "Proj\u00e9cts");
    EXPECT_NE(FolderPin(account, projects).id, pin.id);  // a fresh pin each time

    const auto coded = encodeJson(pin);
    ASSERT_TRUE(coded);
    EXPECT_EQ(*coded, R"({"accountID":")" + account.string() + R"(","id":")" + pin.id.string() +
                          "\",\"name\":\"Proj\u00e9cts\",\"path\":\"Work/Proj&AOk-cts\"}");
    EXPECT_EQ(decodeJson<FolderPin>(*coded), pin);
    EXPECT_FALSE(decodeJson<FolderPin>(R"({"id":")" + pin.id.string() + R"(","accountID":")" +
                                       account.string() + R"(","path":"INBOX"})"));  // no name
}

// The organizer's layout keeps pins, smart mailboxes and the favourites' order in one file: one
// damaged entry must cost that entry only, and be logged by place, never by content.
TEST(FolderPin, ListsAreReadEntryByEntry) {
    const Uuid account = Uuid::random();
    const FolderPin kept(Uuid::random(), account, "INBOX/Keep", "Keep");
    // The second entry has a bad id, no account and no name, and a path that must not reach the
    // log.
    const std::string pinsJson = "[" + *encodeJson(kept) + R"(,{"id":"x","path":"Private-Secret"}])";
    const std::string orderJson = R"({"ids":["toReply",7,"pin:)" + kept.id.string() + R"("]})";

    // Set up before the lists are read, so that the messages about dropped entries are caught.
    const Logger::Capture capture;
    DroppedEntries dropped("Organizer");
    const auto pins = JsonDocument::parse(pinsJson);
    const auto order = JsonDocument::parse(orderJson);
    ASSERT_TRUE(pins && order);
    EXPECT_EQ(dropped.array<FolderPin>(pins->reader()), std::vector<FolderPin>{kept});
    const SidebarOrder readOrder{dropped.array<std::string>(*order->reader().member("ids"))};
    EXPECT_EQ(readOrder.ids, (std::vector<std::string>{"toReply", "pin:" + kept.id.string()}));
    // One pin, plus the number 7 among the ids.
    EXPECT_EQ(dropped.count(), 2);
    EXPECT_TRUE(capture.contains("Organizer: dropped [1]"));
    EXPECT_TRUE(capture.contains("Organizer: dropped ids[1]"));
    EXPECT_FALSE(capture.contains("Secret"));
    // The order itself was read, yet the result is an error, because entries were dropped on the
    // way.
    const auto partial = dropped.result(readOrder);
    ASSERT_FALSE(partial);
    EXPECT_EQ(std::get<PersistedFile::PartialDecodeError<SidebarOrder>>(partial.error()).skipped, 2);
}

}  // namespace
}  // namespace corvane
