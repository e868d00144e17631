#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Reader/AttachmentNaming.h"

namespace corvane {
namespace {

using Names = std::vector<std::string>;

TEST(AttachmentNaming, NumbersCollisionsWithTheFolderAndWithEachOther) {
    struct Case {
        const char* name;
        Names files;
        std::set<std::string> existing;
        Names expected;
    };
    const Case cases[] = {
        {"same name twice", {"report.pdf", "report.pdf", "report.pdf"}, {}, {"report.pdf", "report 2.pdf", "report 3.pdf"}},
        {"folder holds it in other case", {"Report.PDF"}, {"report.pdf"}, {"Report 2.PDF"}},
        {"numbered name also taken", {"a.txt"}, {"A.txt", "a 2.TXT"}, {"a 3.txt"}},
        {"no extension", {"README", "readme"}, {}, {"README", "readme 2"}},
        {"only the last extension counts", {"data.tar.gz", "data.tar.gz"}, {}, {"data.tar.gz", "data.tar 2.gz"}},
        {"unsafe name cleaned first", {"../etc/passwd", "..-etc-passwd"}, {}, {"-etc-passwd", "-etc-passwd 2"}},
        {"empty name falls back and is numbered", {"", "...", "attachment"}, {}, {"attachment", "attachment 2", "attachment 3"}},
        {"a later number never collides with an earlier file", {"x 2.txt", "x.txt", "x.txt"}, {}, {"x 2.txt", "x.txt", "x 3.txt"}},
    };
    for (const auto& c : cases) EXPECT_EQ(AttachmentNaming::uniqueNames(c.files, c.existing), c.expected) << c.name;
}

}  // namespace
}  // namespace corvane
