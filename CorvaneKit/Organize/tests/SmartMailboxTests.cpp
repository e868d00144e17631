#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Organize/DroppedEntries.h"
#include "Organize/FolderPin.h"
#include "Organize/SmartMailbox.h"
#include "Platform/Logger.h"

namespace corvane {
namespace {

MessageSummary invoice(std::uint32_t uid, std::vector<std::string> flags = {}) {
    MessageSummary made;
    made.uid = uid;
    made.mailbox = "INBOX";
    made.subject = "Invoice " + std::to_string(uid);
    made.date = Date(std::chrono::hours(24 * uid));
    made.flags = std::move(flags);
    return made;
}

SmartMailbox invoices(ConditionSet::Match match, std::string value) {
    return SmartMailbox{Uuid::random(), "Invoices", "doc.text", {},
                        ConditionSet(match, {MailCondition(Uuid::random(), ConditionField::subject,
                                                           ConditionOperator::contains, std::move(value))})};
}

TEST(SmartMailbox, ListsAndCountsOnlyWithAUsableCondition) {
    const Uuid a = Uuid::random();
    const SmartMailboxQuery::AccountLists lists{{a, {invoice(1), invoice(2, {"\\Seen"}), invoice(3, {"\\DELETED"})}}};
    for (const auto match : {ConditionSet::Match::all, ConditionSet::Match::any}) {
        const SmartMailbox blank = invoices(match, "  ");
        EXPECT_TRUE(blank.messages(lists, {a}).empty());
        EXPECT_EQ(blank.unreadCount(lists, {a}), 0);

        const SmartMailbox box = invoices(match, "invoice");
        const auto listed = box.messages(lists, {a});
        ASSERT_EQ(listed.size(), 2u);  // \Deleted never, \Seen listed
        EXPECT_EQ(listed[0].uid, 2u);
        EXPECT_EQ(listed[0].accountID, a);
        EXPECT_EQ(box.unreadCount(lists, {a}), 1);  // \Seen not counted
        EXPECT_EQ(box.unreadCount(lists, {}), 0);
        EXPECT_TRUE(box.includes(a));
    }
    EXPECT_EQ(SmartMailbox::symbolChoices().size(), 16u);
    EXPECT_EQ(SmartMailbox::symbolChoices().front(), "line.3.horizontal.decrease.circle");
    EXPECT_EQ(SmartMailbox::symbolChoices().back(), "airplane");
}

TEST(SmartMailbox, JsonNeedsEveryKeyAndAListLosesOnlyItsDamagedRecords) {
    const SmartMailbox box = invoices(ConditionSet::Match::any, "invoice");
    const auto coded = encodeJson(box);
    ASSERT_TRUE(coded);
    const auto decoded = decodeJson<SmartMailbox>(*coded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, box);
    EXPECT_EQ(std::hash<SmartMailbox>{}(*decoded), std::hash<SmartMailbox>{}(box));

    const std::string symbol = ",\"symbol\":\"doc.text\"";  // keys are written sorted: it comes last
    std::string withoutSymbol = *coded;
    ASSERT_NE(withoutSymbol.find(symbol), std::string::npos) << *coded;
    withoutSymbol.erase(withoutSymbol.find(symbol), symbol.size());
    EXPECT_FALSE(decodeJson<SmartMailbox>(withoutSymbol));

    const Logger::Capture capture;
    DroppedEntries dropped("Organizer");
    const auto list = JsonDocument::parse("[" + withoutSymbol + "," + *coded + "]");
    ASSERT_TRUE(list);
    EXPECT_EQ(dropped.array<SmartMailbox>(list->reader()), std::vector<SmartMailbox>{box});
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_FALSE(capture.contains("invoice"));
}

TEST(FolderPin, ResolvesAndRefreshesAfterTheServerMovedTheFolder) {
    const Uuid account = Uuid::random();
    const auto mailbox = [](std::string path) {
        Mailbox made;
        made.path = std::move(path);
        made.delimiter = "/";
        return made;
    };
    const FolderPin pin(Uuid::random(), account, "Work/Clients", "Clients");
    const std::vector<Mailbox> same{mailbox("INBOX"), mailbox("Work/Clients")};
    EXPECT_EQ(pin.resolve(same)->path, "Work/Clients");
    EXPECT_EQ(pin.refreshed(same), std::nullopt);  // nothing changed

    const std::vector<Mailbox> moved{mailbox("INBOX"), mailbox("Jobs/clients")};
    const auto refreshed = pin.refreshed(moved);
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->id, pin.id);
    EXPECT_EQ(refreshed->path, "Jobs/clients");
    EXPECT_EQ(refreshed->name, "clients");

    const std::vector<Mailbox> gone{mailbox("INBOX")};
    EXPECT_EQ(pin.resolve(gone), std::nullopt);
    EXPECT_EQ(pin.refreshed(gone), std::nullopt);
}

}  // namespace
}  // namespace corvane
