/*
 * Plants a leftover attachment folder under a parent of its own, clears it with `now` false and
 * then true, and expects an empty parent each time.
 */
#include "Shell/core/TemporaryAttachments.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Support/Uuid.h"

namespace corvane {
namespace {

TEST(TemporaryAttachments, LeftoversAreMovedAsideAndDeletedAtLaunchAndRemovedAtQuit) {
    // The random name keeps other runs out, so the emptiness checks see this test's files alone.
    const auto parent = std::filesystem::temp_directory_path() / ("attachments-" + Uuid::random().string());
    const auto folder = parent / TemporaryAttachments::folderName;
    for (bool now : {false, true}) {
        std::filesystem::create_directories(folder / "account");
        std::ofstream(folder / "account" / "report.pdf") << "x";
        TemporaryAttachments::clear(parent, now, /*wait=*/true);
        EXPECT_FALSE(std::filesystem::exists(folder)) << now;
        // Catches a folder renamed but not deleted, which the check above would miss.
        EXPECT_TRUE(std::filesystem::is_empty(parent)) << "nothing left aside, now " << now;
    }
    TemporaryAttachments::clear(parent, false, true);  // nothing to clear: no error, nothing made
    EXPECT_TRUE(std::filesystem::is_empty(parent));
    std::filesystem::remove_all(parent);
}

}  // namespace
}  // namespace corvane
