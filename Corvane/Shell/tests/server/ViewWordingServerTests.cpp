// Every fixed text a view writes that names the Mac or one of its services goes through the kit's
// `Wording`, as the app's other fixed texts go through the wording table: a literal the table would
// change, written bare in a view, shows the other platform's word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Support/LinuxWording.h"

namespace corvane {
namespace {

// The string literals of one QML source with the text just before each, comments skipped: one pass.
struct ViewLiteral {
    std::string text;
    std::string before;  // up to 40 bytes before the opening quote
    int line = 1;
};

std::vector<ViewLiteral> viewLiterals(const std::string& source) {
    std::vector<ViewLiteral> found;
    int line = 1;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\n') ++line;
        else if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            while (i < source.size() && source[i] != '\n') ++i;
            --i;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            const auto end = source.find("*/", i + 2);
            for (std::size_t k = i; k < std::min(end, source.size()); ++k) line += source[k] == '\n';
            i = end == std::string::npos ? source.size() : end + 1;
        } else if (c == '"' || c == '\'' || c == '`') {
            ViewLiteral literal{{}, source.substr(i >= 40 ? i - 40 : 0, i >= 40 ? 40 : i), line};
            std::size_t k = i + 1;
            for (; k < source.size() && source[k] != c; ++k) {
                if (source[k] == '\\' && k + 1 < source.size()) ++k;
                if (source[k] == '\n') ++line;
                literal.text += source[k];
            }
            found.push_back(std::move(literal));
            i = k;
        }
    }
    return found;
}

TEST(ViewWording, NoFixedTextInTheViewsNamesAnotherPlatform) {
    std::ifstream list(CORVANE_APP_VIEWS);
    ASSERT_TRUE(list) << CORVANE_APP_VIEWS;
    int read = 0;
    for (std::string entry; std::getline(list, entry);) {
        const auto tab = entry.find('\t');
        if (tab == std::string::npos) continue;
        const std::filesystem::path source = entry.substr(tab + 1);
        std::ifstream file(source, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        ++read;
        for (const auto& literal : viewLiterals(bytes.str())) {
            if (LinuxWording::localized(literal.text) == literal.text) continue;
            EXPECT_TRUE(literal.before.ends_with("Wording.localized("))
                << source.filename().string() << ":" << literal.line << " writes \"" << literal.text
                << "\" bare: give it to Wording.localized";
        }
    }
    EXPECT_GT(read, 40) << "the app's list of views is nearly empty";
}

}  // namespace
}  // namespace corvane
