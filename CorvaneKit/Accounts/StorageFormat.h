#pragma once
// Sizes for people: decimal units (1 KB = 1000 bytes), kilobytes to gigabytes only, as a file
// manager shows file sizes ("Zero KB", "12 KB", "3.4 MB", "1.25 GB").
#include <cstdint>
#include <string>

namespace corvane::StorageFormat {

std::string bytes(std::int64_t count);

}  // namespace corvane::StorageFormat
