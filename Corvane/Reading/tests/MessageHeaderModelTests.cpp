// The message header in the main window and in a message window, against the store with a fake
// account session: what it offers, and what its actions reach.
#include "Reading/qt/MessageHeaderModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>

#include "Kit/qt/MessageRouteMap.h"
#include "Reading/qt/MessageWindowModel.h"
#include "Reading/qt/ReaderModel.h"
#include "Reading/tests/ReaderInboxTest.h"

namespace corvane::testing {
namespace {

const char* const headerFields = "Cc: Bo <bo@example.test>\r\nReply-To: Ann's desk <desk@example.test>\r\n";

QStringList menuTitles(const MessageHeaderModel& header) {
    QStringList titles;
    for (const auto& item : header.menuItems()) titles << item.toMap().value("title").toString();
    return titles;
}

QString detail(const MessageHeaderModel& header, const QString& label) {
    for (const auto& row : header.details())
        if (row.toMap().value("label") == label) return row.toMap().value("value").toString();
    return QStringLiteral("<none>");
}

class MessageHeaderModelTest : public ReaderInboxTest {
protected:
    void SetUp() override {
        startInbox({{1, readerRaw("Friday", "Can we meet on Friday?", headerFields)},
                    {2, readerRaw("Report", "Here is the report.", headerFields)}},
                   [](MessageSummary& summary) {
                       summary.to = {MailAddress(std::nullopt, "pat@example.test")};
                       summary.cc = {MailAddress(std::string_view("Bo"), "bo@example.test")};
                   });
    }
};

TEST_F(MessageHeaderModelTest, InTheMainWindowEveryActionIsOfferedAndReachesItsTarget) {
    ReaderModel reader;
    MessageHeaderModel header;
    reader.setStore(object.get());
    header.setReader(&reader);
    const auto friday = std::ranges::find(store->messages(), SharedText("Friday"), &MessageSummary::subject);
    store->setSelectedMessageID(friday->id());
    ASSERT_TRUE(runUntil([&] { return header.canReply(); }));
    EXPECT_EQ(header.senderName(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(header.senderAddress(), QStringLiteral("ann@example.test"));
    EXPECT_EQ(header.recipientLine(), QStringLiteral("to me \u00B7 cc Bo"));
    EXPECT_TRUE(header.canStar());
    EXPECT_EQ(menuTitles(header),
              (QStringList{"Reply All", "Forward", "", "Open in New Window", "", "Copy Sender Address"}));

    // The details: the Reply-To the body names, and the mailbox with its account.
    EXPECT_FALSE(header.detailsShown());
    header.toggleDetails();
    EXPECT_TRUE(header.detailsShown());
    EXPECT_EQ(detail(header, "To"), QStringLiteral("pat@example.test"));
    EXPECT_EQ(detail(header, "Reply-To"), QStringLiteral("Ann's desk <desk@example.test>"));
    EXPECT_EQ(detail(header, "Mailbox"), QStringLiteral("Inbox \u00B7 pat@example.test"));

    // Reply, Reply All and Forward ask for compose windows; Open in New Window for the message's.
    std::vector<QVariantMap> compose, window;
    QObject::connect(&header, &MessageHeaderModel::composeRequested,
                     [&](const QVariantMap& fields) { compose.push_back(fields); });
    QObject::connect(&header, &MessageHeaderModel::messageWindowRequested,
                     [&](const QVariantMap& route) { window.push_back(route); });
    header.reply();
    header.trigger("replyAll");
    header.trigger("forward");
    ASSERT_EQ(compose.size(), 3u);
    EXPECT_EQ(compose[0].value("subject").toString(), QStringLiteral("Re: Friday"));
    EXPECT_EQ(compose[0].value("cc").toString(), QString());
    EXPECT_TRUE(compose[1].value("cc").toString().contains("bo@example.test"));
    EXPECT_EQ(compose[2].value("subject").toString(), QStringLiteral("Fwd: Friday"));
    header.trigger("openInWindow");
    ASSERT_EQ(window.size(), 1u);
    const auto route = window[0];
    EXPECT_EQ(route.value("accountID").toString(), QString::fromStdString(account.id.string()));
    EXPECT_EQ(route.value("mailbox").toString(), QStringLiteral("INBOX"));
    EXPECT_EQ(route.value("uid").toUInt(), friday->uid);
    // The one route of the message, as the list and Ctrl+O build it.
    EXPECT_EQ(route, MessageRouteMap::forSummary(*friday, *store));

    header.trigger("copySenderAddress");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ann@example.test"));

    // The star: shown at once, then on the server; a second click takes it off again.
    header.star();
    EXPECT_TRUE(header.flagged());
    ASSERT_TRUE(
        runUntil([&] { return calls("store INBOX +\\Flagged " + std::to_string(friday->uid)) == 1; }));
    header.star();
    EXPECT_FALSE(header.flagged());
    ASSERT_TRUE(
        runUntil([&] { return calls("store INBOX -\\Flagged " + std::to_string(friday->uid)) == 1; }));

    // Another message starts with its details closed.
    const auto report = std::ranges::find(store->messages(), SharedText("Report"), &MessageSummary::subject);
    store->setSelectedMessageID(report->id());
    ASSERT_TRUE(runUntil(
        [&] { return header.canReply() && header.senderName() == "Ann Lee" && !header.detailsShown(); }));
}

TEST_F(MessageHeaderModelTest, WhileTheBodyLoadsAndInAMessageWindowLessIsOffered) {
    // Loading: the summary's sender and recipients, the star, no reply and no menu of replies.
    ReaderModel main;
    MessageHeaderModel mainHeader;
    main.setStore(object.get());
    mainHeader.setReader(&main);
    store->setSelectedMessageID(first.id());
    ASSERT_TRUE(mainHeader.hasMessage());
    EXPECT_FALSE(mainHeader.canReply());
    EXPECT_TRUE(mainHeader.canStar());
    EXPECT_EQ(mainHeader.recipientLine(), QStringLiteral("to me \u00B7 cc Bo"));
    EXPECT_EQ(menuTitles(mainHeader), (QStringList{"", "Open in New Window", "", "Copy Sender Address"}));

    // A message window has its own star and is the message's window already.
    MessageWindowModel window;
    ReaderModel reader;
    MessageHeaderModel header;
    const QVariantMap route{
        {"accountID", QString::fromStdString(account.id.string())}, {"mailbox", "INBOX"}, {"uid", first.uid}};
    window.setStore(object.get());
    window.setRoute(route);
    reader.setStore(object.get());
    reader.setRoute(route);
    reader.setMessageWindow(&window);
    header.setReader(&reader);
    ASSERT_TRUE(runUntil([&] { return header.canReply(); }));
    EXPECT_FALSE(header.canStar());
    EXPECT_EQ(menuTitles(header), (QStringList{"Reply All", "Forward", "", "Copy Sender Address"}));
    header.star();
    settle();
    EXPECT_EQ(calls("store INBOX +\\Flagged " + std::to_string(first.uid)), 0u);
}

// Another mail app deleted and expunged the open message: the next sync of the mailbox no longer
// lists it, and the reader lets it go instead of keeping a header over a message that is gone.
TEST_F(MessageHeaderModelTest, AMessageExpungedOnTheServerWhileOpenLeavesTheReader) {
    ReaderModel reader;
    MessageHeaderModel header;
    reader.setStore(object.get());
    header.setReader(&reader);
    const auto report =
        *std::ranges::find(store->messages(), SharedText("Report"), &MessageSummary::subject);
    const auto friday =
        *std::ranges::find(store->messages(), SharedText("Friday"), &MessageSummary::subject);
    store->setSelectedMessageID(report.id());
    ASSERT_TRUE(runUntil([&] { return reader.bodyText().contains(QStringLiteral("Here is the report.")); }));
    ASSERT_TRUE(header.hasMessage());

    for (const auto& session : createdSessions) {
        session->syncResults["INBOX"] = MailboxSyncResult{7, {friday}, 1};
        session->bodies.erase(report.uid);
    }
    store->refreshSelected();
    ASSERT_TRUE(runUntil([&] { return store->messages().size() == 1; }));
    settle();
    EXPECT_EQ(store->selectedMessageID(), std::nullopt);
    EXPECT_FALSE(reader.hasMessage());
    EXPECT_EQ(reader.subject(), QString());
    EXPECT_EQ(reader.bodyText(), QString());
    EXPECT_FALSE(header.hasMessage());
}

}  // namespace
}  // namespace corvane::testing
