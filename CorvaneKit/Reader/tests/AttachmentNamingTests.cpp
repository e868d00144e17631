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
        // Before ".pdf" a capital sigma lower-cases as a middle one; before " 2" as a final one.
        {"a sigma's case depends on what follows it",
         {"a\u03C3.pdf", "a\u03A3.pdf", "a\u03C3.pdf", "a\u03A3.pdf"},
         {},
         {"a\u03C3.pdf", "a\u03A3 2.pdf", "a\u03C3 2.pdf", "a\u03A3 3.pdf"}},
    };
    for (const auto& c : cases) EXPECT_EQ(AttachmentNaming::uniqueNames(c.files, c.existing), c.expected) << c.name;
}

TEST(AttachmentNaming, EqualNamesAreNumberedInLinearWork) {
    // Equal names, in two letter cases, with a numbered name already in the folder.
    constexpr std::size_t count = 4000;
    Names files;
    for (std::size_t i = 0; i < count; ++i) files.push_back(i % 2 == 0 ? "a.pdf" : "A.PDF");
    Names expected = {"a.pdf"};
    for (std::size_t i = 1, number = 2; i < count; ++i, ++number) {
        if (number == 7) ++number;  // "A 7.pdf" is in the folder
        expected.push_back(i % 2 == 0 ? "a " + std::to_string(number) + ".pdf" : "A " + std::to_string(number) + ".PDF");
    }
    std::size_t tried = 0;
    EXPECT_EQ(AttachmentNaming::uniqueNames(files, {"A 7.pdf"}, &tried), expected);
    // Each file tries its own number and at most a few taken ones.
    EXPECT_LE(tried, 2 * count);
}

}  // namespace
}  // namespace corvane
