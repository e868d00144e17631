#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Accounts/SnoozeBook.h"
#include "MessageList/MessageKeyHash.h"

namespace corvane {
namespace {

// The identifier's hash is its key's, whichever way the key is found; no key gives 0.
TEST(MessageKeyHash, IdentifierHashesAsItsKey) {
    const char* const ids[] = {"<a@b>",
                               "<CAF00D.1234567890ABCDEF@Mail.Example.COM>",
                               "<exactly-sixteen>",
                               "<seventeen-bytes!>",
                               " <Padded@X.example>\r\n",
                               "<Ünïcode@X.example>",
                               "\t<TAB@x>",
                               "<[]^_`@{|}~>",
                               "x"};
    std::set<std::uint64_t> seen;
    for (const char* id : ids) {
        const auto key = SnoozeBook::keyFor(id);
        ASSERT_TRUE(key) << id;
        const std::uint64_t hash = MessageKeyHash::ofID(id);
        EXPECT_EQ(hash, MessageKeyHash::ofKey(*key)) << id;
        EXPECT_NE(hash, 0u) << id;
        seen.insert(hash);
    }
    EXPECT_EQ(seen.size(), std::size(ids));
    EXPECT_EQ(MessageKeyHash::ofID(""), 0u);
    EXPECT_EQ(MessageKeyHash::ofID(" \n"), 0u);
    EXPECT_EQ(MessageKeyHash::ofMessageID(std::nullopt), 0u);
    EXPECT_EQ(MessageKeyHash::ofMessageID(std::string("<A@B>")), MessageKeyHash::ofKey("<a@b>"));
    // Bytes around the case letters are not folded: "@" is not "`" and "[" is not "{".
    EXPECT_NE(MessageKeyHash::ofID("<x@y>"), MessageKeyHash::ofID("<x`y>"));
    EXPECT_NE(MessageKeyHash::ofID("<[x]>"), MessageKeyHash::ofID("<{x}>"));
}

}  // namespace
}  // namespace corvane
