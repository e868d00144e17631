/*
 * Checks how attachment names become a catalogue: the kind derived from a file name, the order and
 * limit of the built list, filtering and counting, and item equality. Summaries made by message()
 * go through AttachmentCatalog::build, and names() reduces the items to their names, so that one
 * comparison covers both content and order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MIME/AttachmentNames.h"
#include "Store/AttachmentCatalog.h"

using namespace corvane;

namespace {

// The minute only serves to order messages by date. An empty list of names gives a message whose
// attachmentNames is present but empty, which is a different case from an absent one.
MessageSummary message(std::uint32_t uid, int minute, std::vector<std::string> names,
                       std::vector<MailAddress> from = {{std::string("Anna Müller"), "anna@shop.example"}}) {
    MessageSummary summary;
    summary.uid = uid;
    summary.mailbox = "INBOX";
    summary.subject = "Message " + std::to_string(uid);
    summary.from = std::move(from);
    summary.date = Date(std::chrono::minutes(minute));
    // Has to be read before names is moved from below.
    summary.hasAttachments = !names.empty();
    summary.attachmentNames = std::move(names);
    return summary;
}

std::vector<std::string> names(const std::vector<AttachmentItem>& items) {
    std::vector<std::string> out;
    for (const AttachmentItem& item : items) out.push_back(item.name);
    return out;
}

}  // namespace

TEST(AttachmentKind, FromFileNames) {
    // The extension of the last path component decides, in any letter case: "backup.tar.gz" counts
    // by "gz", "a.pdf/b" has none, and a trailing slash is ignored, so "dir.pdf/" is still a PDF.
    // A name without an extension, or with one no kind claims, such as "Contact.vcf", falls to
    // other.
    const std::pair<const char*, AttachmentKind> cases[] = {
        {"Report.PDF", AttachmentKind::pdf},
        {"backup.tar.gz", AttachmentKind::archive},
        {"README", AttachmentKind::other},
        {"photo.JPEG", AttachmentKind::image},
        {"trailing.", AttachmentKind::other},
        {"dir.pdf/", AttachmentKind::pdf},
        {"a.pdf/b", AttachmentKind::other},
        {"notes.md", AttachmentKind::document},
        {"numbers.numbers", AttachmentKind::spreadsheet},
        {"deck.key", AttachmentKind::presentation},
        {"song.flac", AttachmentKind::audio},
        {"clip.webm", AttachmentKind::video},
        {"meeting.vcs", AttachmentKind::calendar},
        {"", AttachmentKind::other},
        // Names made up from MIME types.
        {"Invitation.ics", AttachmentKind::calendar},
        {"Document.pdf", AttachmentKind::pdf},
        {"Image.png", AttachmentKind::image},
        {"Contact.vcf", AttachmentKind::other},
        {"Forwarded Message.eml", AttachmentKind::other},
        {"Audio", AttachmentKind::other},
        {"Video", AttachmentKind::other},
        {"Attachment", AttachmentKind::other},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(AttachmentKind::fromFileName(name).rawValue(), kind.rawValue()) << name;

    // Stops the test when the count differs, because the loop below indexes ten entries. The
    // titles and symbols are listed in the order of allCases().
    ASSERT_EQ(AttachmentKind::allCases().size(), 10u);
    const char* titles[] = {"Images",   "PDFs",  "Documents", "Spreadsheets", "Presentations",
                            "Archives", "Audio", "Video",     "Invitations",  "Other"};
    const char* symbols[] = {"photo",      "doc.richtext", "doc.text", "tablecells", "rectangle.on.rectangle",
                             "doc.zipper", "waveform",     "film",     "calendar",   "doc"};
    for (std::size_t i = 0; i < 10; ++i) {
        const AttachmentKind kind = AttachmentKind::allCases()[i];
        EXPECT_EQ(kind.title(), titles[i]);
        EXPECT_EQ(kind.symbolName(), symbols[i]);
        EXPECT_EQ(AttachmentKind::fromRawValue(kind.rawValue()), kind);
        EXPECT_EQ(kind.id(), kind.rawValue());
    }
    // An unknown raw value, the empty string included, gives no kind at all; it does not fall back
    // to other.
    EXPECT_FALSE(AttachmentKind::fromRawValue("Image"));
    EXPECT_FALSE(AttachmentKind::fromRawValue(""));
}

TEST(AttachmentCatalog, BuildsNewestFirstOncePerMessage) {
    // At minute 50 this would come ahead of every listed item. Its flag is recognised whatever the
    // letter case, and the message is left out.
    MessageSummary deleted = message(9, 50, {"gone.pdf"});
    deleted.flags = {"\\DELETED"};
    MessageSummary otherAccount = message(3, 30, {"b.zip"});
    otherAccount.accountID = Uuid::parse("0F6B7C4E-2B1A-4C3D-9E8F-123456789ABC");
    const std::vector<MessageSummary> summaries = {
        message(1, 10, {"old.txt"}),
        message(2, 30, {"a.png", "a.ics"}),
        otherAccount,
        message(4, 30, {}),
        deleted,
        message(2, 30, {"a.png", "a.ics"}),  // the same message again
        message(5, 20, {"mid.mov"}),
        [] {
            // Absent names, where message 4 has an empty list; neither adds an item.
            MessageSummary absent = message(6, 60, {});
            absent.attachmentNames.reset();
            return absent;
        }(),
    };
    // The copy shows that the newest-first order is not reached by sorting the caller's list in
    // place.
    const auto before = summaries;
    const auto items = AttachmentCatalog::build(summaries, 2000);
    EXPECT_EQ(summaries, before);

    // Same date: the higher UID first.
    EXPECT_EQ(names(items), (std::vector<std::string>{"b.zip", "a.png", "a.ics", "mid.mov", "old.txt"}));
    // An item's id is the message's id, the separator 0x1F and the index of the name. The literals
    // are split because a hex escape takes in every hex digit that follows it, so "\x1F" and "0"
    // can't share one.
    EXPECT_EQ(items[0].id, otherAccount.id() +
                               "\x1F"
                               "0");
    // For a message without an account the id starts with mailbox and UID: INBOX, 2, then index 1.
    EXPECT_EQ(items[2].id,
              "INBOX\x1F"
              "2\x1F"
              "1");
    // The index counts within the message: "a.ics" is the second name of message 2, although it
    // stands third in the list.
    EXPECT_EQ(items[2].index, 1);
    EXPECT_EQ(items[2].kind.rawValue(), "calendar");
    EXPECT_EQ(items[2].message, summaries[1]);
    EXPECT_EQ(items[2].senderName(), "Anna Müller");
    EXPECT_EQ(items[2].date(), summaries[1].date);
}

TEST(AttachmentCatalog, StopsAtTheLimitWithinAMessage) {
    // 999 newer messages with two names each, then an older one holding the 1999th to 2005th.
    std::vector<MessageSummary> summaries{message(1, 1, {"n1", "n2", "n3", "n4", "n5", "n6", "n7"})};
    for (std::uint32_t uid = 2; uid <= 1000; ++uid)
        summaries.push_back(message(uid, 100 + static_cast<int>(uid), {"x.pdf", "y.pdf"}));
    const auto items = AttachmentCatalog::build(summaries, 2000);
    ASSERT_EQ(items.size(), 2000u);
    // The 999 newer messages fill indexes 0 to 1997, so a limit of 2000 leaves room for two of the
    // seven names and the cut falls inside the oldest message.
    EXPECT_EQ(items[1998].name, "n1");
    EXPECT_EQ(items[1999].name, "n2");

    // The limit is tested after an append: 0 still lists one item.
    EXPECT_EQ(AttachmentCatalog::build(summaries, 0).size(), 1u);
    EXPECT_TRUE(AttachmentCatalog::build({}, 10).empty());
}

TEST(AttachmentCatalog, FiltersByKindAndText) {
    MessageSummary twoSenders = message(
        2, 20, {"notes.txt"}, {{std::nullopt, "first@shop.example"}, {std::nullopt, "second@Other.example"}});
    MessageSummary noSender = message(3, 30, {"scan.png"}, {});
    MessageSummary emptyName = message(4, 40, {"budget.xlsx"}, {{std::nullopt, "cfo@shop.example"}});
    MailAddress unnamed = emptyName.from[0];
    unnamed.name = "";  // as a decoded record may hold it
    emptyName.from = {unnamed};
    const auto items =
        AttachmentCatalog::build(std::vector<MessageSummary>{message(1, 10, {"Résumé.PDF", "photo.jpg"}),
                                                             twoSenders, noSender, emptyName},
                                 2000);
    // By descending minute: budget.xlsx (40), scan.png (30), notes.txt (20), then both names of
    // message 1 (10) in their own order.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].senderName(), "(no sender)");
    EXPECT_EQ(items[0].senderName(), "");  // an empty display name still counts

    // An absent kind puts no restriction on the items. The expected names are in list order, so
    // the filter has to keep the order of build.
    struct Case {
        std::optional<AttachmentKind> kind;
        std::string query;
        std::vector<std::string> found;
    };
    // Spaces and tabs around a query are trimmed, so a blank one matches everything. Kind and text
    // must both fit: "photo" finds photo.jpg by its text, but the pdf restriction excludes it.
    const Case cases[] = {
        {std::nullopt, " \t ", {"budget.xlsx", "scan.png", "notes.txt", "Résumé.PDF", "photo.jpg"}},
        {AttachmentKind::image, "", {"scan.png", "photo.jpg"}},
        {std::nullopt, "RESUME", {"Résumé.PDF"}},               // case and diacritics ignored
        {std::nullopt, "muller", {"Résumé.PDF", "photo.jpg"}},  // the sender's name
        {std::nullopt, "(no sender)", {"scan.png"}},
        {std::nullopt, "other.EXAMPLE", {"notes.txt"}},  // a second From address
        {std::nullopt, "message 4", {"budget.xlsx"}},    // the subject
        {std::nullopt, "cfo@", {"budget.xlsx"}},
        {AttachmentKind::pdf, "photo", {}},
        {std::nullopt, "\nscan", {}},  // line breaks are not trimmed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names(AttachmentCatalog::filter(items, c.kind, c.query)), c.found) << c.query;
    }

    const auto counted = AttachmentCatalog::counts(items);
    // A kind without items has no entry, not a zero; the four counts add up to the five items.
    EXPECT_EQ(counted, (std::map<AttachmentKind, std::int64_t>{{AttachmentKind::image, 2},
                                                               {AttachmentKind::pdf, 1},
                                                               {AttachmentKind::document, 1},
                                                               {AttachmentKind::spreadsheet, 1}}));
    EXPECT_TRUE(AttachmentCatalog::counts({}).empty());
}

TEST(AttachmentCatalog, ItemsCompareAndHashOverEveryField) {
    const auto items = AttachmentCatalog::build(std::vector<MessageSummary>{message(1, 10, {"a.pdf"})}, 10);
    ASSERT_EQ(items.size(), 1u);
    AttachmentItem copy = items[0];
    EXPECT_EQ(std::hash<AttachmentItem>{}(copy), std::hash<AttachmentItem>{}(items[0]));
    // Only the embedded message changes, so the inequality shows that comparison reaches into it.
    // The hashes are not compared again, since unequal items may share one.
    copy.message.subject = "changed";
    EXPECT_NE(copy, items[0]);
}
