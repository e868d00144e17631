#pragma once
// Why a local file could not be written: the system's error when there is one (empty for an
// encoding failure), the file concerned and a description fit for the log.
#include <filesystem>
#include <string>
#include <system_error>

namespace corvane {

struct FileError {
    std::error_code code;
    std::filesystem::path path;
    std::string description;

    friend bool operator==(const FileError&, const FileError&) = default;
};

}  // namespace corvane
