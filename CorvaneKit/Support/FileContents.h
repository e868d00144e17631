#pragma once
// Reading a whole file into memory, for the small JSON files of the support folder.
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace corvane {

// The file's bytes, or the error that opening or reading it gave (ENOENT for a missing file).
// Interrupted reads are resumed; links are followed as open(2) follows them.
std::expected<std::string, std::error_code> readFileContents(const std::filesystem::path& file);

}  // namespace corvane
