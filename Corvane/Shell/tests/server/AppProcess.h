#pragma once
// The app's own process in a rig session (the one whose environment names the session's home),
// for a test that signals it as the system would.
#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "viewtest/ViewTestSession.h"

namespace corvane::testing {

inline pid_t appProcess(const viewtest::ViewTestSession& session) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path() / "exe", error) != std::filesystem::path(CORVANE_APP_PROGRAM))
            continue;
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        std::string variable;
        while (std::getline(environ, variable, '\0'))
            if (variable == "HOME=" + session.home().string()) return static_cast<pid_t>(std::stoi(name));
    }
    return -1;
}

}  // namespace corvane::testing
