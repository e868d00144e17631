/*
 * Checks that an account's own color index wraps into 24 slots and that its position in the list
 * is used when it has none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Triage/AccountColorSlot.h"

namespace corvane {
namespace {

MailAccount account(const char* id, std::optional<std::int64_t> colorIndex = std::nullopt) {
    MailAccount a;
    a.id = *Uuid::parse(id);
    a.colorIndex = colorIndex;
    return a;
}

TEST(AccountColorSlot, OwnIndexWrapsElsePosition) {
    const std::vector<MailAccount> all{account("00000000-0000-4000-8000-000000000001"),
                                       account("00000000-0000-4000-8000-000000000002"),
                                       account("00000000-0000-4000-8000-000000000003")};
    EXPECT_EQ(accountColorSlot(account("00000000-0000-4000-8000-000000000003", 25), all), 1u);
    EXPECT_EQ(accountColorSlot(account("00000000-0000-4000-8000-000000000003", -1), all), 23u);
    // The remainder must not stay negative: 2^63 leaves 8 when divided by 24, so INT64_MIN lands
    // on 24 - 8 = 16.
    EXPECT_EQ(accountColorSlot(account("00000000-0000-4000-8000-000000000003", INT64_MIN), all), 16u);
    EXPECT_EQ(accountColorSlot(all[2], all), 2u);
    // An account with no index that isn't in the list either gets slot 0.
    EXPECT_EQ(accountColorSlot(account("00000000-0000-4000-8000-000000000009"), all), 0u);
}

}  // namespace
}  // namespace corvane
