#pragma once
// The files the session's app has mapped (/proc/PID/maps of the process running the program with
// the session's home): what it has loaded so far.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "viewtest/ViewTestSession.h"

namespace corvane::testing {

inline std::string appMappings(const viewtest::ViewTestSession& session) {
    const auto home = "HOME=" + session.home().string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path() / "exe", error).filename() != "corvane") continue;
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        bool ours = false;
        for (std::string variable; std::getline(environ, variable, '\0');) ours = ours || variable == home;
        if (!ours) continue;
        std::ifstream maps(entry.path() / "maps");
        return std::string(std::istreambuf_iterator<char>(maps), {});
    }
    return {};
}

}  // namespace corvane::testing
