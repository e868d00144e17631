#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Accounts/Mailbox.h"
#include "Accounts/MailboxRef.h"

using namespace corvane;

namespace {

MailboxListing listing(std::string name, std::vector<std::string> attributes = {},
                       std::optional<std::string> delimiter = std::string("/")) {
    return MailboxListing{std::move(attributes), std::move(delimiter), std::move(name)};
}

std::vector<std::string> paths(const std::vector<Mailbox>& mailboxes) {
    std::vector<std::string> out;
    for (const Mailbox& m : mailboxes) out.push_back(m.path);
    return out;
}

const Mailbox* find(const std::vector<Mailbox>& mailboxes, const std::string& path) {
    for (const Mailbox& m : mailboxes)
        if (m.path == path) return &m;
    return nullptr;
}

}  // namespace

TEST(Mailbox, RoleFromNameAndAttributesLastMatchWins) {
    struct Case {
        MailboxListing listing;
        std::optional<SpecialUse> role;
    };
    const Case cases[] = {
        {listing("Inbox"), SpecialUse::inbox},
        {listing("INBOX", {"\\HasNoChildren", "\\ARCHIVE"}), SpecialUse::archive},
        {listing("Stuff", {"\\sent", "\\Archive"}), SpecialUse::archive},
        {listing("All", {"\\AllMail"}), SpecialUse::all},
        {listing("All", {"\\All"}), SpecialUse::all},
        {listing("Starred", {"\\STARRED"}), SpecialUse::flagged},
        {listing("Spam", {"\\Spam"}), SpecialUse::junk},
        {listing("Bin", {"\\Trash", "\\Marked"}), SpecialUse::trash},
        {listing("Drafts", {"\\HasChildren"}), std::nullopt},  // names count only in fromListings
    };
    for (const Case& c : cases) {
        const Mailbox mailbox(c.listing);
        EXPECT_EQ(mailbox.specialUse, c.role) << c.listing.rawName;
        EXPECT_EQ(mailbox.unreadCount, 0);
        EXPECT_EQ(mailbox.totalCount, 0);
        EXPECT_EQ(mailbox.attributes, c.listing.attributes);
    }
    EXPECT_EQ(Mailbox(listing("Inbox")).displayName(), "Inbox");
    EXPECT_EQ(Mailbox(listing("INBOX.Posteingang", {}, ".")).displayName(), "Posteingang");
}

TEST(Mailbox, ShownNamesHoldNoControlCharacters) {
    // The server names folders; a title shows the name on one line. Controls sent raw or through
    // modified UTF-7 (U+0085 and U+2028) become spaces; the path itself stays as the server has it.
    const std::pair<std::string, std::string> cases[] = {
        {"Work\r\nStuff", "Work  Stuff"},
        {"Tab\tbed\x7F", "Tab bed "},
        {"Lists/Ne&AIU-xt&ICg-line", "Ne xt line"},
        {"Plain", "Plain"},
    };
    for (const auto& [raw, shown] : cases) {
        const Mailbox mailbox(listing(raw, {}, "/"));
        EXPECT_EQ(mailbox.displayName(), shown) << raw;
        EXPECT_EQ(mailbox.path, raw);
    }
}

TEST(Mailbox, NameFallbackFillsOnlyMissingRoles) {
    {
        const auto boxes = Mailbox::fromListings({listing("deleted ITEMS"), listing("Archive"), listing("Archives"),
                                                  listing("Lists/Spam"), listing("Entw&APw-rfe"), listing("Sent Mail")});
        EXPECT_EQ(find(boxes, "deleted ITEMS")->specialUse, SpecialUse::trash);
        EXPECT_EQ(find(boxes, "Archive")->specialUse, SpecialUse::archive);
        EXPECT_EQ(find(boxes, "Archives")->specialUse, std::nullopt);  // only the first takes the role
        EXPECT_EQ(find(boxes, "Lists/Spam")->specialUse, SpecialUse::junk);  // nested folders qualify
        EXPECT_EQ(find(boxes, "Sent Mail")->specialUse, SpecialUse::sent);
        const Mailbox* german = find(boxes, "Entw&APw-rfe");
        EXPECT_EQ(german->specialUse, std::nullopt);
        EXPECT_EQ(german->displayName(), "Entwürfe");
    }
    {
        // A role given by an attribute is not given again by name.
        const auto boxes = Mailbox::fromListings({listing("Deleted Items"), listing("Papierkorb", {"\\Trash"})});
        EXPECT_EQ(find(boxes, "Deleted Items")->specialUse, std::nullopt);
        EXPECT_EQ(find(boxes, "Papierkorb")->specialUse, SpecialUse::trash);
    }
    {
        // A mailbox that already has a role is no candidate, even with a matching name.
        const auto boxes = Mailbox::fromListings({listing("Junk"), listing("Sent", {"\\Drafts"})});
        EXPECT_EQ(find(boxes, "Sent")->specialUse, SpecialUse::drafts);
        EXPECT_EQ(find(boxes, "Junk")->specialUse, SpecialUse::junk);
    }
}

TEST(Mailbox, DisplayOrderPutsTopLevelRolesFirst) {
    const auto boxes = Mailbox::fromListings({
        listing("Work"),
        listing("Trash", {"\\Trash"}),
        listing("INBOX.Sent", {"\\Sent"}, "."),  // a role, but nested: sorted with the rest
        listing("b"),
        listing("INBOX", {}, "."),
        listing("Drafts"),
        listing("A"),
        listing("Projects 2023"),
        listing("Projects"),
        listing("A B"),
        listing("A/B"),
        listing("Starred", {"\\Flagged"}),
    });
    EXPECT_EQ(paths(boxes), (std::vector<std::string>{"INBOX", "Drafts", "Starred", "Trash", "A", "A/B", "A B", "b",
                                                      "INBOX.Sent", "Projects", "Projects 2023", "Work"}));
    const Mailbox* nestedSent = find(boxes, "INBOX.Sent");
    EXPECT_EQ(nestedSent->specialUse, SpecialUse::sent);
    EXPECT_EQ(nestedSent->components(), (std::vector<std::string>{"INBOX", "Sent"}));
    EXPECT_EQ(nestedSent->depth(), 1);

    // Equal keys keep their input order.
    const auto same = Mailbox::sorted({Mailbox(listing("foo")), Mailbox(listing("FOO")), Mailbox(listing("Foo"))});
    EXPECT_EQ(paths(same), (std::vector<std::string>{"foo", "FOO", "Foo"}));
}

TEST(Mailbox, ComponentsDepthAndSelectability) {
    const Mailbox trailing(listing("A/B/"));
    EXPECT_EQ(trailing.components(), (std::vector<std::string>{"A", "B", ""}));
    EXPECT_EQ(trailing.displayName(), "");
    EXPECT_EQ(trailing.depth(), 2);

    const Mailbox noDelimiter(listing("A/B", {}, std::nullopt));
    EXPECT_EQ(noDelimiter.components(), (std::vector<std::string>{"A/B"}));
    EXPECT_EQ(noDelimiter.depth(), 0);
    EXPECT_EQ(Mailbox(listing("A/B", {}, std::string())).components(), (std::vector<std::string>{"A/B"}));

    // The path is decoded before it is split.
    EXPECT_EQ(Mailbox(listing("&U,BTFw-/x")).components(), (std::vector<std::string>{"台北", "x"}));

    for (const char* attribute : {"\\Noselect", "\\noselect", "\\NOSELECT", "\\NonExistent", "\\nonexistent"})
        EXPECT_FALSE(Mailbox(listing("x", {"\\HasChildren", attribute})).isSelectable()) << attribute;
    EXPECT_TRUE(Mailbox(listing("x", {"\\HasChildren", "\\Marked"})).isSelectable());
}

TEST(Mailbox, JsonShapes) {
    struct Case {
        Mailbox mailbox;
        std::string json;
    };
    const Case cases[] = {
        {Mailbox("INBOX", std::string("/"), {"\\HasNoChildren"}, SpecialUse::inbox, 3, 120),
         R"({"attributes":["\\HasNoChildren"],"delimiter":"/","path":"INBOX","specialUse":"inbox","totalCount":120,"unreadCount":3})"},
        {Mailbox("Notes", std::nullopt, {}, std::nullopt, 0, 0),
         R"({"attributes":[],"path":"Notes","totalCount":0,"unreadCount":0})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeJson(c.mailbox).value(), c.json);
        EXPECT_EQ(decodeJson<Mailbox>(c.json).value(), c.mailbox);
    }
    EXPECT_EQ(decodeJson<Mailbox>(R"({"attributes":[],"delimiter":null,"path":"N","specialUse":null,"totalCount":0,"unreadCount":0})")
                  .value(),
              Mailbox("N", std::nullopt, {}, std::nullopt, 0, 0));
    for (const char* json : {
             R"({"attributes":[],"path":"N","specialUse":"Inbox","totalCount":0,"unreadCount":0})",
             R"({"attributes":[],"path":"N","specialUse":"spam","totalCount":0,"unreadCount":0})",
             R"({"path":"N","totalCount":0,"unreadCount":0})",
             R"({"attributes":[],"path":"N","totalCount":0})",
             R"({"attributes":[],"path":"N","totalCount":0,"unreadCount":"0"})",
         })
        EXPECT_FALSE(decodeJson<Mailbox>(json).has_value()) << json;

    ASSERT_EQ(SpecialUse::allCases().size(), 8u);
    EXPECT_EQ(SpecialUse::allCases()[4].rawValue(), "all");
}

TEST(MailboxRef, JsonAndVirtualReferences) {
    const MailboxRef ref{*Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), "INBOX"};
    const std::string json = R"({"accountID":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","path":"INBOX"})";
    EXPECT_EQ(encodeJson(ref).value(), json);
    EXPECT_EQ(decodeJson<MailboxRef>(json).value(), ref);
    EXPECT_FALSE(decodeJson<MailboxRef>(R"({"accountID":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","other":1})").has_value());

    const auto decoded =
        decodeJson<MailboxRef>("{\"accountID\":\"00000000-0000-0000-0000-000000000000\",\"path\":\"\\u001fAllInboxes\"}");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, MailboxRef::allInboxes());
    EXPECT_EQ(std::hash<MailboxRef>{}(*decoded), std::hash<MailboxRef>{}(MailboxRef::allInboxes()));
    EXPECT_EQ(MailboxRef::outbox().path, "\x1FOutbox");
    EXPECT_TRUE(MailboxRef::screener().accountID.isNil());
}
