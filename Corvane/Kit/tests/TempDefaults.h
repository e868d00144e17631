#pragma once
// A defaults file in a fresh temporary folder, removed with the object.
#include <filesystem>
#include <string>

#include "Support/Uuid.h"

namespace corvane::test {

struct TempDefaults {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kit-defaults-" + Uuid::random().string());
    std::filesystem::path file = folder / "Defaults.json";
    TempDefaults() { std::filesystem::create_directories(folder); }
    ~TempDefaults() { std::filesystem::remove_all(folder); }
    TempDefaults(const TempDefaults&) = delete;
    TempDefaults& operator=(const TempDefaults&) = delete;
};

}  // namespace corvane::test
