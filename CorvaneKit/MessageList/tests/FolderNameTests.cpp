/*
 * Follows a folder name from what the user types to what the server stores. validate refuses a
 * name or lets it through, path and renamedPath then trim it, encode it in IMAP's modified UTF-7
 * and join it to its parent, and canRename decides whether a folder may be renamed at all.
 * MailboxKey pairs such a server path with an account and must come back unchanged from its
 * storage string and from JSON.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MessageList/FolderName.h"
#include "MessageList/MailboxKey.h"

namespace corvane {
namespace {

using Problem = FolderName::Problem;
using Opt = std::optional<std::string>;

Mailbox box(std::string path, Opt delimiter = "/", std::optional<SpecialUse> use = std::nullopt,
            std::vector<std::string> attributes = {}) {
    return Mailbox(std::move(path), std::move(delimiter), std::move(attributes), use, 0, 0);
}

TEST(FolderName, Validation) {
    // These paths are in server form: Entw&APw-rfe is Entwürfe and Caf&AOk- is Café. A typed name
    // must be compared with the decoded text, or the clash would go unnoticed.
    const std::vector<Mailbox> existing{box("INBOX", "/", SpecialUse::inbox), box("Projects"),
                                        box("Projects/Entw&APw-rfe"), box("Caf&AOk-"),
                                        box("Work.Reports", ".")};
    struct Case {
        std::string name;
        Opt parent;
        Opt delimiter;
        std::optional<Problem> problem;
    };
    // The order of the checks shows in " InBox ": it is trimmed, and although an INBOX exists too,
    // the answer is reserved, not exists. The name work.reports clashes with the whole path
    // Work.Reports, even though that folder's own delimiter is a dot.
    const std::vector<Case> cases = {
        {" \t\n", std::nullopt, "/", Problem::empty()},
        {"", "Projects", "/", Problem::empty()},
        {"a/b", std::nullopt, "/", Problem::containsDelimiter("/")},
        {"a.b", std::nullopt, ".", Problem::containsDelimiter(".")},
        {"a.b", std::nullopt, "/", std::nullopt},  // another server's delimiter is just a dot
        {"a/b", std::nullopt, "", std::nullopt},   // an empty delimiter checks nothing
        {"a/b", std::nullopt, std::nullopt, std::nullopt},
        {"inbox", std::nullopt, "/", Problem::reserved()},
        {" InBox ", std::nullopt, "/", Problem::reserved()},
        {"INBOX", "Projects", "/", std::nullopt},               // reserved only at top level
        {"projects", std::nullopt, "/", Problem::exists()},     // case aside
        {"CAF\xC3\x89", std::nullopt, "/", Problem::exists()},  // decoded, case aside (non-ASCII)
        {"Caf\xC3\xA9s", std::nullopt, "/", std::nullopt},
        {"ENTW\xC3\x9CRFE", "Projects", "/", Problem::exists()},
        {"Entw\xC3\xBCrfe", std::nullopt, "/", std::nullopt},  // same name elsewhere is fine
        {"work.reports", std::nullopt, "/", Problem::exists()},
        {"\xE2\x80\x8Bnew", std::nullopt, "/", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderName::validate(c.name, c.parent, c.delimiter, existing), c.problem)
            << c.name << " under " << c.parent.value_or("<top>");
    }
    EXPECT_EQ(Problem::containsDelimiter("/").message(), "Folder names can\u2019t contain \u201C/\u201D.");
    EXPECT_EQ(Problem::exists().message(), "A folder with that name already exists.");
    // The delimiter is part of the comparison, so a case in the table above can't pass with the
    // wrong one.
    EXPECT_NE(Problem::containsDelimiter("/"), Problem::containsDelimiter("."));
}

TEST(FolderName, PathsOnTheServer) {
    struct Case {
        std::string name;
        Opt parent;
        Opt delimiter;
        std::string path;
    };
    // Only the new name is encoded: ü is U+00FC, whose 16 bits in base64 give APw, written &APw-,
    // and a plain & becomes &-. Encoding the parent again would turn Caf&AOk- into Caf&-AOk-, a
    // different folder. Without a parent or a delimiter there is nothing to join, and the name
    // stands alone.
    const std::vector<Case> cases = {
        {" Plain \n", std::nullopt, "/", "Plain"},
        {"Entw\xC3\xBCrfe", "Projects", "/", "Projects/Entw&APw-rfe"},
        {"Caf\xC3\xA9", "Caf&AOk-", ".", "Caf&AOk-.Caf&AOk-"},  // the parent is already a server path
        {"A&B", "", "/", "A&-B"},
        {"A&B", "Projects", "", "A&-B"},
        {"x", "Projects", std::nullopt, "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderName::path(c.name, c.parent, c.delimiter), c.path) << c.name;

    // Just the last piece is cut off; with no delimiter, or an empty one, the path can't be split
    // and has no parent.
    EXPECT_EQ(FolderName::parentPath(box("a/b/c")), "a/b");
    EXPECT_EQ(FolderName::parentPath(box("top")), std::nullopt);
    EXPECT_EQ(FolderName::parentPath(box("a/b", std::nullopt)), std::nullopt);
    EXPECT_EQ(FolderName::parentPath(box("a.b", "")), std::nullopt);
    // The last piece is replaced and the rest kept as it stands, using the mailbox's own
    // delimiter.
    EXPECT_EQ(FolderName::renamedPath(box("INBOX.Old.Name", "."), "Neu \xC3\xA4"), "INBOX.Old.Neu &AOQ-");
    EXPECT_EQ(FolderName::renamedPath(box("Top"), "New"), "New");
}

TEST(FolderName, OnlyPlainSelectableFoldersCanBeRenamed) {
    // Either a special use or the NoSelect attribute is enough to rule renaming out.
    EXPECT_TRUE(FolderName::canRename(box("Projects")));
    EXPECT_FALSE(FolderName::canRename(box("INBOX", "/", SpecialUse::inbox)));
    EXPECT_FALSE(FolderName::canRename(box("Archive", "/", SpecialUse::archive)));
    EXPECT_FALSE(FolderName::canRename(box("[Gmail]", "/", std::nullopt, {"\\NoSelect"})));
}

TEST(MailboxKey, StorageID) {
    const Uuid account = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    const MailboxKey key{account, "Projects/Entw&APw-rfe"};
    EXPECT_EQ(key.storageID(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F\x1FProjects/Entw&APw-rfe");
    EXPECT_EQ(MailboxKey::fromStorageID(key.storageID()), key);
    // The string is split at the first separator, so the path may contain more of them, and the
    // account id is read in lower case too.
    EXPECT_EQ(MailboxKey::fromStorageID("e621e1f8-c36c-495a-93fc-0c247a3e6e5f\x1F"
                                        "a\x1F"
                                        "b"),
              (MailboxKey{account,
                          "a\x1F"
                          "b"}));
    // Both halves are required: an id with an empty path is refused just like a path with no id.
    for (const std::string bad :
         {"no separator", "not-a-uuid\x1FINBOX", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F\x1F", "\x1FINBOX", ""})
        EXPECT_EQ(MailboxKey::fromStorageID(bad), std::nullopt) << bad;

    const std::string json = encodeJson(key).value();
    EXPECT_EQ(json,
              "{\"accountID\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"path\":\"Projects/Entw&APw-rfe\"}");
    EXPECT_EQ(decodeJson<MailboxKey>(json).value(), key);
}

}  // namespace
}  // namespace corvane
