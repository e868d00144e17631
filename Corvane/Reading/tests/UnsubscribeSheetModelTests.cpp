/*
 * Checks the unsubscribe sheet from the store's request to the user's answer. A request put to the
 * store makes the sheet appear; cancelling it opens no page and blocks nobody, while confirming
 * opens the page and blocks the sender if asked to. The system is replaced by one that records
 * page addresses, so no browser starts.
 */
#include "Reading/qt/UnsubscribeSheetModel.h"

#include <gtest/gtest.h>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

class PageOpeningSystem final : public RecordingSystem {
public:
    std::vector<std::string> opened;
    void openURL(const std::string& url) override { opened.push_back(url); }
};

class UnsubscribeSheetModelTest : public StoreHarness {
protected:
    UnsubscribeSheetModelTest() {
        corvane::test::qtApp();
        // The fixture keeps its own pointer to the same object, so a test can read the recorded
        // addresses after the store has used it.
        system = pages;
    }
    // The message offers a web link and no List-Unsubscribe-Post header, so one-click
    // unsubscribing doesn't apply and the sheet offers to open the page.
    void request() {
        const std::string raw =
            "From: Weekly News <news@lists.example.com>\r\nTo: pat@example.test\r\nSubject: News\r\n"
            "List-Unsubscribe: <https://lists.example.com/prefs?id=7>\r\nContent-Type: text/plain\r\n\r\nHello\r\n";
        store->requestUnsubscribe(message(4, "INBOX", account.id), std::make_shared<const ParsedMessage>(std::string_view(raw)));
    }
    bool blocked() const {
        return store->books().screenerBook.decision("news@lists.example.com") == ScreenerDecision::blocked;
    }
    MailAccount account = makeAccount("pat@example.test");
    std::shared_ptr<PageOpeningSystem> pages = std::make_shared<PageOpeningSystem>();
};

TEST_F(UnsubscribeSheetModelTest, CancelDoesNothingAndConfirmBlocksOnlyWhenAsked) {
    auto& s = startSignedIn({account});
    // The shared pointer is built from an empty one, so it points at the harness's store without
    // owning it and won't delete it.
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &s));
    UnsubscribeSheetModel sheet;
    sheet.setStore(&object);
    EXPECT_FALSE(sheet.shown());
    int changes = 0;
    QObject::connect(&sheet, &UnsubscribeSheetModel::changed, [&changes] { ++changes; });

    request();
    ASSERT_TRUE(sheet.shown());
    EXPECT_GT(changes, 0) << "the sheet hears of the store's request";
    EXPECT_EQ(sheet.title(), QStringLiteral("Unsubscribe from Weekly News?"));
    EXPECT_EQ(sheet.detailLabel(), QStringLiteral("Page"));
    EXPECT_EQ(sheet.confirmTitle(), QStringLiteral("Open Page"));
    sheet.cancel();
    settle();
    EXPECT_FALSE(sheet.shown());
    EXPECT_TRUE(pages->opened.empty());
    EXPECT_FALSE(blocked()) << "Cancel never blocks, whatever the checkbox said";

    // Cancelling ended the first request, so confirming needs a new one. The argument stands for
    // the checkbox that also blocks the sender.
    request();
    sheet.confirm(true);
    settle();
    EXPECT_FALSE(sheet.shown());
    EXPECT_EQ(pages->opened, (std::vector<std::string>{"https://lists.example.com/prefs?id=7"}));
    EXPECT_TRUE(blocked());
}

}  // namespace
}  // namespace corvane::testing
