#pragma once
// What the kit's view tests read back from the rig: one pixel of a grab, and the texts of the
// items of one name.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "viewtest/ViewTestSession.h"

namespace corvane::test {

// The colour of one pixel of a grab as "RRGGBB" (ImageMagick reads the PNG).
inline std::string grabPixel(const std::filesystem::path& png, int x, int y) {
    std::string command = "convert '" + png.string() + "' -format '%[hex:u.p{" + std::to_string(x) + "," +
                          std::to_string(y) + "}]' info: 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 64> buffer{};
        while (std::fgets(buffer.data(), int(buffer.size()), pipe)) out += buffer.data();
        ::pclose(pipe);
    }
    return out.substr(0, 6);
}

inline std::vector<std::string> itemTexts(viewtest::ViewTestSession& session, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& item : session.itemsNamed(name)) out.push_back(item.text.value_or(""));
    return out;
}

}  // namespace corvane::test
