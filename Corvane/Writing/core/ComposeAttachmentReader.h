#pragma once
// Turns the files a person attaches into attachments, off the main thread: each file is read, or
// refused by name as unreadable (folders, devices, pipes and files that vanished) or as too large.
// Only regular files are read, opened without blocking (a pipe can't hang the reader), and never
// more than the limit plus one byte, however much the file grows meanwhile.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Writing/core/ComposeView.h"

namespace corvane {

struct ComposeAttachmentReader {
    // 100 MiB per file; a file of exactly this size is read.
    static constexpr std::uint64_t kSizeLimit = 104'857'600;

    // The MIME type for a file name, from its extension alone (case ignored), so a file's type
    // never depends on what it holds; "application/octet-stream" for an unknown or missing one.
    static std::string mimeTypeFor(std::string_view fileName);

    // Every path ends in exactly one of the result's lists, in input order. Any thread.
    static ComposeAttachmentReadResult readAttachments(const std::vector<std::filesystem::path>& files,
                                                       std::uint64_t sizeLimit = kSizeLimit);
};

}  // namespace corvane
