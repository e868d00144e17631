/*
 * Checks which fetched messages count as new mail compared with the cached mailbox, and in what
 * order they are returned. Small builders make messages dated relative to one fixed day, and
 * results are reduced to their UIDs, so each expectation covers selection and order at once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Sync/NewMailDetector.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

const Date kDay = std::chrono::sys_days{std::chrono::year{2025} / 4 / 2};

MessageSummary message(std::uint32_t uid, Date date, std::vector<std::string> flags = {}) {
    MessageSummary summary;
    summary.uid = uid;
    summary.mailbox = "INBOX";
    summary.date = date;
    summary.flags = std::move(flags);
    return summary;
}

std::vector<std::uint32_t> uids(const std::vector<MessageSummary>& messages) {
    std::vector<std::uint32_t> result;
    for (const auto& m : messages) result.push_back(m.uid);
    return result;
}

TEST(NewMailDetector, NothingIsNewOnAFirstSyncOrAfterRenumbering) {
    const std::vector<MessageSummary> fetched{message(5, kDay), message(6, kDay + 1h)};
    EXPECT_TRUE(NewMailDetector::candidates(std::nullopt, 7, fetched).empty());
    // The cache carries 6 while the server now reports 7, so the old UIDs can't be compared with
    // the fetched ones and nothing is reported.
    const CachedMailbox previous{6, {message(1, kDay)}, kDay};
    EXPECT_TRUE(NewMailDetector::candidates(previous, 7, fetched).empty());
    // A cache that exists but is empty differs from no cache: with matching numbers both messages
    // are new, the later one first.
    EXPECT_EQ(uids(NewMailDetector::candidates(CachedMailbox{7, {}, kDay}, 7, fetched)), (std::vector<std::uint32_t>{6, 5}));
}

TEST(NewMailDetector, OnlyUnreadNonDraftMessagesAboveTheHighestCachedUID) {
    // The highest UID, 41, is neither first nor alone, so the limit has to be searched for, not
    // read from one end.
    const CachedMailbox previous{9, {message(40, kDay), message(12, kDay), message(41, kDay)}, kDay};
    const std::vector<MessageSummary> fetched{
        message(12, kDay + 5h),                   // cached before
        message(41, kDay + 5h),                   // equal to the highest: not new
        message(42, kDay + 1h),                   // new
        message(43, kDay + 2h, {"\\SEEN"}),       // read elsewhere
        message(44, kDay + 2h, {"\\seen"}),
        message(45, kDay + 2h, {"\\draft"}),      // a draft
        message(46, kDay + 2h, {"\\Flagged"}),    // new
        message(47, kDay + 2h, {"\\Answered"}),   // new, same date as 46: higher UID first
        message(4000000000u, kDay),               // UIDs compare unsigned
    };
    // Sorted by date, newest first, then by UID. 4000000000 has the highest UID but the oldest
    // date and comes last; as a signed 32-bit number it would be negative and drop out.
    EXPECT_EQ(uids(NewMailDetector::candidates(previous, 9, fetched)),
              (std::vector<std::uint32_t>{47, 46, 42, 4000000000u}));
}

}  // namespace
}  // namespace corvane
