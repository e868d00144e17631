// Attaching files: each one read or refused by name, the size bound exact, and nothing that
// isn't a regular file read (a pipe with no writer must not hang the reader).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Support/Uuid.h"
#include "Writing/core/ComposeAttachmentReader.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

TEST(ComposeAttachmentReader, EachFileIsReadOrRefusedByNameInOrder) {
    const auto root = fs::temp_directory_path() / ("corvane-attach-" + Uuid::random().string());
    fs::create_directories(root / "folder");
    std::ofstream(root / "exact.bin") << std::string(64, 'x');
    std::ofstream(root / "over.bin") << std::string(65, 'x');
    std::ofstream(root / "note.txt") << "hello";
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);

    const auto result = ComposeAttachmentReader::readAttachments(
        {root / "exact.bin", root / "over.bin", root / "note.txt", root / "folder", root / "pipe",
         root / "missing", root / "note.txt"},
        64);
    ASSERT_EQ(result.loaded.size(), 3u);
    EXPECT_EQ(result.loaded[0]->filename, "exact.bin");
    EXPECT_EQ(result.loaded[0]->data.size(), 64u);
    EXPECT_EQ(result.loaded[0]->mimeType, "application/octet-stream");
    EXPECT_EQ(result.loaded[1]->mimeType, "text/plain");
    EXPECT_EQ(result.loaded[1]->data, "hello");
    EXPECT_NE(result.loaded[1]->id, result.loaded[2]->id) << "the same file twice is two attachments";
    EXPECT_EQ(result.tooLarge, std::vector<std::string>{"over.bin"});
    EXPECT_EQ(result.failed, (std::vector<std::string>{"folder", "pipe", "missing"}));
    EXPECT_TRUE(ComposeAttachmentReader::readAttachments({}).loaded.empty());
    fs::remove_all(root);
}

}  // namespace
}  // namespace corvane
