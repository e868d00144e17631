#pragma once
// What the kit's view tests share: the gallery started on a page under Xvfb, one pixel of a grab,
// and the texts of the items of one name.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "viewtest/ViewTestSession.h"

namespace corvane::test {

// The kit's gallery with `arguments` (the page first), its grabs in <output>/<folder>.
inline viewtest::ViewTestSession::Options galleryOptions(std::vector<std::string> arguments,
                                                         const std::string& folder) {
    viewtest::ViewTestSession::Options o;
    o.program = CORVANE_KIT_GALLERY;
    o.arguments = std::move(arguments);
    o.display = viewtest::ViewTestSession::Display::xvfb;
    o.environment = {{"LC_ALL", "C.UTF-8"}, {"TZ", "UTC"}};
    o.outputDirectory = std::filesystem::path(CORVANE_VIEWTEST_OUTPUT) / folder;
    return o;
}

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
