// The message header's texts: who it is from, the recipient line with "me", the details grid and
// the "More actions" menu for the actions offered.
#include "Reading/core/MessageHeader.h"

#include <gtest/gtest.h>

#include "MIME/ParsedMessage.h"
#include "Reading/core/NativeThreadRows.h"
#include "Reading/core/ReaderMessageActions.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

// Sets the fields directly, so an empty name stays distinct from no name at all; several cases
// below turn on that difference.
MailAddress headerAddress(std::optional<std::string> name, std::string email) {
    MailAddress address;
    address.name = std::move(name);
    address.email = std::move(email);
    return address;
}

// An own address is recognised without regard to letter case and takes the place of the display
// name, so Pat Doe reads as "me". The separating dot appears only when there are both To and Cc
// recipients.
TEST(MessageHeader, RecipientLineNamesMeOnlyForTheAccountsOwnAddresses) {
    const auto own = MessageHeader::ownAddresses(
        {MailAccount(Uuid::random(), "Pat@Example.test", "Pat", "pat", {}, {}, true)});
    const auto ann = headerAddress("Ann Lee", "ann@example.test");
    const auto bare = headerAddress(std::nullopt, "bo@example.test");
    const auto unnamed = headerAddress("", "empty@example.test");
    const auto me = headerAddress("Pat Doe", "PAT@example.TEST");
    // An address that is only one of the account's sending identities is not "me".
    const auto alias = headerAddress("Pat (work)", "pat.work@example.test");
    // The empty name gives "to " with nothing behind it, because this line falls back to the
    // address only where there is no name. The sender's name follows another rule and takes the
    // address for a blank name too.
    const struct {
        const char* name;
        std::vector<MailAddress> to, cc;
        const char* line;
    } table[] = {
        {"to a person and me", {ann, me}, {}, "to Ann Lee, me"},
        {"cc only", {}, {bare}, "cc bo@example.test"},
        {"both", {ann}, {bare, alias}, "to Ann Lee \u00B7 cc bo@example.test, Pat (work)"},
        {"an empty display name still counts as a name", {unnamed}, {}, "to "},
        {"none", {}, {}, ""},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageHeader::recipientLine(c.to, c.cc, own), c.line);
    }
}

// A null parsed message stands for a body that is still loading, and make() then reads the
// summary. Once there is a parsed message its lists count even when they are empty, so the
// summary's Ann Lee does not fill in for a sender the body lacks.
TEST(MessageHeader, TheParsedListsWinOverTheSummaryOnceTheBodyIsIn) {
    MessageSummary summary;
    summary.mailbox = "INBOX";
    summary.from = {headerAddress("Ann Lee", "ann@example.test")};
    summary.to = {headerAddress(std::nullopt, "pat@example.test")};
    summary.date = Date(std::chrono::seconds(1'700'000'000));
    const auto loading = MessageHeader::make(summary, nullptr);
    EXPECT_EQ(loading.senderName(), "Ann Lee");
    EXPECT_EQ(loading.avatarName(), "Ann Lee");
    EXPECT_EQ(loading.date, summary.date);

    // Only the date is set, 600 seconds after the summary's, so the check can tell which of the
    // two was taken, and the address lists stay empty.
    ParsedMessage parsed;
    parsed.date = Date(std::chrono::seconds(1'700'000'600));
    const auto loaded = MessageHeader::make(summary, &parsed);
    // With an empty sender list firstSender() is null, so a caller has to test it before use; the
    // two names have fixed texts to fall back on.
    EXPECT_EQ(loaded.senderName(), "(no sender)");
    EXPECT_EQ(loaded.avatarName(), "?");
    EXPECT_EQ(loaded.firstSender(), nullptr);
    EXPECT_TRUE(loaded.to.empty());
    EXPECT_EQ(loaded.date, *parsed.date);

    // A sender without a name shows the address in the name's place.
    parsed.from = {headerAddress(std::nullopt, "news@example.test")};
    EXPECT_EQ(MessageHeader::make(summary, &parsed).senderName(), "news@example.test");
}

// A cached record may hold a name that is empty or only white space: the header and the collapsed
// row both show the address then, as for no name at all.
TEST(MessageHeader, TheHeaderAndTheRowNameABlankNamedSenderByTheAddress) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {{std::nullopt, "ann@example.test"},
                                                                        {"", "ann@example.test"},
                                                                        {" \t\n", "ann@example.test"},
                                                                        {"Ann Lee", "Ann Lee"}};
    for (const auto& [name, shown] : cases) {
        MessageSummary summary;
        summary.mailbox = "INBOX";
        summary.from = {headerAddress(name, "ann@example.test")};
        EXPECT_EQ(MessageHeader::make(summary, nullptr).senderName(), shown) << name.value_or("none");
        // The parsed message is null here as well, so the row and the header work from the same
        // summary and have to agree.
        const OpenMessage message{summary, nullptr, false, std::nullopt, nullptr, nullptr};
        EXPECT_EQ(NativeThreadRows::row(message).sender, shown) << name.value_or("none");
    }
}

// The rows keep a fixed order, with Cc and Reply-To between To and Date when present. The mailbox
// shows the last part of its path, so INBOX.Lists.News becomes News, and the account's address
// follows only if an account is passed. The date arrives as finished text.
TEST(MessageHeader, DetailsShowCcAndReplyToOnlyWhenThereAreAnyAndTheMailboxWithItsAccount) {
    MessageSummary summary;
    summary.mailbox = "INBOX.Lists.News";
    summary.from = {headerAddress("Ann Lee", "ann@example.test")};
    summary.to = {headerAddress(std::nullopt, "pat@example.test")};
    const MailAccount account(Uuid::random(), "pat@example.test", "Pat", "pat", {}, {}, true);
    using Rows = std::vector<MessageHeader::Row>;

    const auto fromSummary =
        MessageHeader::make(summary, nullptr).details(summary, nullptr, std::nullopt, "full date");
    EXPECT_EQ(fromSummary, (Rows{{"From", "Ann Lee <ann@example.test>"},
                                 {"To", "pat@example.test"},
                                 {"Date", "full date"},
                                 {"Mailbox", "News"}}));

    ParsedMessage parsed;
    // The sender is taken from the parsed message once there is one, so leaving this list empty
    // would lose Ann Lee from the From row.
    parsed.from = summary.from.addresses();
    parsed.to = {headerAddress(std::nullopt, "pat@example.test"), headerAddress("Bo", "bo@example.test")};
    parsed.cc = {headerAddress("Cy", "cy@example.test")};
    parsed.replyTo = {headerAddress("List", "list@example.test")};
    const auto loaded = MessageHeader::make(summary, &parsed).details(summary, &parsed, account, "full date");
    EXPECT_EQ(loaded, (Rows{{"From", "Ann Lee <ann@example.test>"},
                            {"To", "pat@example.test, Bo <bo@example.test>"},
                            {"Cc", "Cy <cy@example.test>"},
                            {"Reply-To", "List <list@example.test>"},
                            {"Date", "full date"},
                            {"Mailbox", "News \u00B7 pat@example.test"}}));
}

// An action is offered when its callable is set. With none of reply all, forward, quotes or window
// set, the menu is empty and Copy Sender Address is left out too; any menu that does hold items
// ends with it. Items without id and title are the separators.
TEST(MessageHeader, TheMenuHoldsTheOfferedActionsAndAlwaysCopySenderAddress) {
    using Items = std::vector<MessageHeader::MenuItem>;
    // Does nothing when called, as the menu should depend on whether an action is set and not on
    // running it.
    const auto some = [] {};
    ReaderMessageActions none;
    none.star = some;
    none.reply = some;
    EXPECT_EQ(MessageHeader::menu(none), Items()) << "star and reply alone leave the menu out";

    // Each group after the replies brings a separator in front of it, so this menu starts with one
    // although nothing stands above. The quotes group is missing together with its separator,
    // which is why there are not two in a row.
    ReaderMessageActions window;
    window.openInWindow = some;
    EXPECT_EQ(
        MessageHeader::menu(window),
        (Items{
            {}, {"openInWindow", "Open in New Window"}, {}, {"copySenderAddress", "Copy Sender Address"}}));

    ReaderMessageActions all;
    all.replyAll = all.forward = all.toggleQuotes = all.openInWindow = some;
    all.quotesShown = true;
    EXPECT_EQ(MessageHeader::menu(all), (Items{{"replyAll", "Reply All"},
                                               {"forward", "Forward"},
                                               {},
                                               {"toggleQuotes", "Hide Quoted Text"},
                                               {},
                                               {"openInWindow", "Open in New Window"},
                                               {},
                                               {"copySenderAddress", "Copy Sender Address"}}));
    // Index 3 is the quotes item: two replies and a separator come before it. Its title follows
    // quotesShown, while its id and place stay the same.
    all.quotesShown = false;
    EXPECT_EQ(MessageHeader::menu(all)[3].title, "Show Quoted Text");
}

}  // namespace
}  // namespace corvane
