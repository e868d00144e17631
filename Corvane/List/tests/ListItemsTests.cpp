#include "List/core/ListItems.h"

#include <gtest/gtest.h>

#include "List/core/LetterContent.h"
#include "Kit/core/ListStyleMetrics.h"
#include "MessageList/MessageThread.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

SharedThread conversation(const std::string& name, int messages = 1) {
    MessageThread thread;
    for (int i = 0; i < messages; ++i) {
        MessageSummary summary;
        summary.uid = static_cast<std::uint32_t>(i + 1);
        summary.mailbox = name;
        summary.subject = name;
        summary.flags = {"\\Seen"};
        summary.from = {MailAddress(std::string_view("Ann"), "ann@example.test")};
        summary.date = Date{} + std::chrono::hours(i);
        thread.messages.push_back(summary);
    }
    return std::make_shared<const MessageThread>(thread);
}

// Each line as its kind and title ("thread", "group", "h:VIPs" ...), indented lines marked ">".
std::vector<std::string> shape(const std::vector<ListItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        switch (item.kind) {
            case ListItem::Kind::thread: out.push_back(std::string(item.indented ? ">" : "") + (item.pinned ? "pinned " : "") + item.thread->subject()); break;
            case ListItem::Kind::group: out.push_back("group " + item.title + (item.open ? " open" : "")); break;
            case ListItem::Kind::loadingOlder: out.push_back("loading"); break;
            default: out.push_back("h:" + item.title + (item.kind == ListItem::Kind::sectionHeader ? "" : " " + std::to_string(item.count))); break;
        }
    }
    return out;
}

TEST(ListItems, SectionsHeadersAndOpenGroups) {
    const auto a = conversation("a"), b = conversation("b"), c = conversation("c"), d = conversation("d");
    struct Case {
        const char* name;
        ListRows rows;
        bool loadingOlder;
        std::vector<std::string> expected;
    };
    auto rows = [](std::vector<SharedThread> vips, std::vector<SharedThread> pinned, bool open, std::vector<ListRow> main) {
        ListRows out;
        out.vips = std::move(vips);
        out.pinned = std::move(pinned);
        out.pinnedOpen = open;
        out.rows = std::move(main);
        return out;
    };
    const std::vector<Case> cases{
        {"plain rows, no sections", rows({}, {}, true, {ListRow::thread(a), ListRow::thread(b)}), false, {"a", "b"}},
        {"pinned, no header over the rest", rows({}, {c}, true, {ListRow::thread(a)}), false, {"h:Pinned 1", "pinned c", "a"}},
        {"pinned folded keeps its header", rows({}, {c, d}, false, {ListRow::thread(a)}), false, {"h:Pinned 2", "a"}},
        {"VIPs and the rest", rows({d}, {}, true, {ListRow::thread(a)}), false, {"h:VIPs 1", "d", "h:Everything Else", "a"}},
        {"VIPs only", rows({d}, {}, true, {}), false, {"h:VIPs 1", "d"}},
        {"an open group lists its conversations indented",
         rows({}, {}, true, {ListRow::group(SenderGroup("ann@example.test", "Ann", {a, b}, true)), ListRow::thread(c)}), true,
         {"group Ann open", ">a", ">b", "c", "loading"}},
        {"a closed group is one line", rows({}, {}, true, {ListRow::group(SenderGroup("ann@example.test", "Ann", {a, b}, false))}), false,
         {"group Ann"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(ListItems::build(c.rows, c.loadingOlder)), c.expected) << c.name;
        // The count without the lines is theirs.
        EXPECT_EQ(ListItems::lineCount(c.rows, c.loadingOlder), c.expected.size()) << c.name;
    }

    // A conversation keeps its line's key when a reply arrives; its row id follows the reply.
    const auto one = ListItems::build(rows({}, {}, true, {ListRow::thread(conversation("x", 1))}), false);
    const auto two = ListItems::build(rows({}, {}, true, {ListRow::thread(conversation("x", 2))}), false);
    EXPECT_EQ(one[0].key, two[0].key);
    EXPECT_NE(one[0].rowID, two[0].rowID);
}

// The lines name their conversations by the messages' own ids, with and without an account, in
// every place a conversation can stand.
TEST(ListItems, KeysAndRowIDsAreTheMessagesIDs) {
    const auto account = Uuid::random();
    struct Case {
        const char* name;
        std::optional<Uuid> account;
        int messages;
    };
    const std::vector<Case> cases{
        {"one message, no account", std::nullopt, 1},
        {"one message of an account", account, 1},
        {"a conversation of an account", account, 3},
        {"a conversation, no account", std::nullopt, 2},
    };
    for (const auto& c : cases) {
        MessageThread thread;
        for (int i = 0; i < c.messages; ++i) {
            MessageSummary summary;
            summary.uid = static_cast<std::uint32_t>(4000000000u - static_cast<std::uint32_t>(i));
            summary.mailbox = "Archive/2026";
            summary.accountID = c.account;
            thread.messages.push_back(summary);
        }
        const auto shared = std::make_shared<const MessageThread>(thread);
        ListRows rows;
        rows.pinned = {shared};
        rows.rows = {ListRow::group(SenderGroup("ann@example.test", "Ann", {shared}, true)),
                     ListRow::thread(shared)};
        const auto items = ListItems::build(rows, false);
        std::vector<std::pair<std::string, std::string>> lines;
        for (const auto& item : items)
            if (item.kind == ListItem::Kind::thread) lines.emplace_back(item.key, item.rowID);
        const auto first = thread.messages.front().id(), latest = thread.messages.back().id();
        EXPECT_EQ(lines, (std::vector<std::pair<std::string, std::string>>{
                             {"p:" + first, latest}, {"i:" + first, latest}, {"t:" + first, latest}}))
            << c.name;
    }
}

TEST(ListStyleMetrics, SettingsReadAsTheListLooks) {
    const auto folder = std::filesystem::temp_directory_path() / ("corvane-list-style-" + Uuid::random().string());
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, DefaultsDomain::Value>> stored;
        ListStyleMetrics expected;
    };
    ListStyleMetrics defaults;
    auto with = [&](auto change) {
        ListStyleMetrics metrics;
        change(metrics);
        return metrics;
    };
    const std::vector<Case> cases{
        {"nothing stored", {}, defaults},
        {"three preview lines read as two", {{"listPreviewLines", std::int64_t{3}}}, defaults},
        {"no preview", {{"listPreviewLines", std::int64_t{0}}}, with([](auto& m) { m.preview = PreviewLines::none; })},
        {"unknown text size", {{"listTextSize", std::string("huge")}}, defaults},
        {"large text", {{"listTextSize", std::string("large")}}, with([](auto& m) { m.textSize = ListTextSize::large; })},
        {"compact wins over the level",
         {{"listDensity", std::string("compact")}, {"listDensityLevel", std::string("standard")}},
         with([](auto& m) {
             m.density = ListDensity::compact;
             m.rowDensity = RowDensity::compact;
         })},
        {"standard level", {{"listDensity", std::string("standard")}, {"listDensityLevel", std::string("standard")}},
         with([](auto& m) { m.rowDensity = RowDensity::standard; })},
        {"a compact level alone is comfortable", {{"listDensityLevel", std::string("compact")}}, defaults},
        {"switches", {{"listShowPills", false}, {"listShowAttachmentChips", false}, {"listSenderAddressOnHover", false}},
         with([](auto& m) {
             m.showsPills = false;
             m.showsAttachmentChips = false;
             m.senderAddressOnHover = false;
         })},
    };
    int round = 0;
    for (const auto& c : cases) {
        DefaultsDomain domain(folder / (std::to_string(++round) + ".json"));
        for (const auto& [key, value] : c.stored) ASSERT_TRUE(domain.set(key, value).has_value());
        EXPECT_EQ(ListStyleMetrics::fromDefaults(domain), c.expected) << c.name;
    }
    // Writers keep the three levels in the two keys.
    DefaultsDomain domain(folder / "written.json");
    for (const auto density : {RowDensity::compact, RowDensity::standard, RowDensity::comfortable}) {
        ListStyleMetrics::writeRowDensity(domain, density);
        EXPECT_EQ(ListStyleMetrics::fromDefaults(domain).rowDensity, density);
    }
    std::filesystem::remove_all(folder);
}

TEST(LetterContent, TheSpokenLabelPacksTheRowInOrder) {
    MessageThread thread;
    for (int i = 0; i < 3; ++i) {
        MessageSummary summary;
        summary.uid = static_cast<std::uint32_t>(i + 1);
        summary.subject = "Invoice";
        summary.from = {MailAddress(std::string_view("Ann"), "ann@example.test")};
        summary.flags = i == 2 ? std::vector<std::string>{"\\Flagged"} : std::vector<std::string>{"\\Seen"};
        summary.date = Date{} + std::chrono::hours(i);
        thread.messages.push_back(summary);
    }
    const auto content = LetterContent::of(thread);
    LetterContent::Decor decor;
    decor.pinned = true;
    decor.pile = "Reply Later";
    EXPECT_EQ(content.spokenLabel("15 Dec 2026 09:41", decor),
              "unread, from Ann, subject Invoice, 15 Dec 2026 09:41, 3 messages, 1 new of 3, starred, pinned, in Reply Later");
    thread.messages.resize(1);
    thread.messages[0].subject = "";
    thread.messages[0].flags = {"\\Seen", "\\Answered"};
    EXPECT_EQ(LetterContent::of(thread).spokenLabel("today", {}), "from Ann, subject no subject, today, replied");
}

// After the decoration's words come an unknown sender's address, the first three attachment
// names (named attachments are not also "has attachments") and where a server hit came from.
TEST(LetterContent, TheSpokenLabelNamesTheAddressTheFilesAndTheSearchHit) {
    MessageThread thread;
    MessageSummary summary;
    summary.subject = "Files";
    summary.from = {MailAddress(std::string_view("Ann"), "ann@example.test")};
    summary.flags = {"\\Seen"};
    summary.hasAttachments = true;
    thread.messages.push_back(summary);
    const auto content = LetterContent::of(thread);
    ASSERT_TRUE(content.attachments);
    struct Case {
        std::vector<std::string> names;
        std::optional<std::string> address, provenance;
        std::string spoken;
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt, std::nullopt, "from Ann, subject Files, today, has attachments"},
        {{"a.pdf"}, std::nullopt, std::nullopt, "from Ann, subject Files, today, attachment a.pdf"},
        {{"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf"}, std::nullopt, std::nullopt,
         "from Ann, subject Files, today, attachments a.pdf, b.pdf, c.pdf and 2 more"},
        {{"a.pdf", "b.pdf"}, "ann@example.test", "Found on the server in Archive",
         "from Ann, subject Files, today, address ann@example.test, attachments a.pdf, b.pdf, Found on the server in Archive"},
    };
    for (const auto& entry : cases) {
        LetterContent::Decor decor;
        decor.attachmentNames = entry.names;
        decor.inlineAddress = entry.address;
        decor.searchProvenance = entry.provenance;
        EXPECT_EQ(content.spokenLabel("today", decor), entry.spoken);
    }
}

}  // namespace
}  // namespace corvane
