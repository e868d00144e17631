#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <QColor>
#include <QImage>

#include "Kit/core/AccountStatusMark.h"
#include "Kit/core/ErrorBanner.h"
#include "Kit/core/MailboxGlyph.h"
#include "Kit/core/PaperAttachmentChip.h"
#include "Kit/qt/SymbolImageProvider.h"
#include "QtTestApp.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> catalogueNames() {
    std::set<std::string> names;
    std::istringstream lines(readFile(fs::path(CORVANE_APP_SOURCE_DIR) / "Kit/symbols/SymbolCatalogue.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        names.insert(line.substr(0, line.find_first_of(" \t")));
    }
    return names;
}

// Every symbol name a view or model uses: the mailbox glyphs, and in QML the values of `symbol:`
// and `systemImage:` properties (the kit's symbol item and the components that take one).
std::set<std::string> usedNames() {
    std::set<std::string> names;
    for (auto glyph : MailboxGlyph::allCases()) names.insert(std::string(glyph.symbolName()));
    // The blocks' symbols chosen in C++: file types (one name per row of the table), status marks, banners.
    for (const char* file : {"a.pdf", "a.png", "a.mov", "a.mp3", "a.zip", "a.ics", "a.vcf", "a.csv", "a.key",
                             "a.txt", "a.eml", "a.sh", "a"}) {
        names.insert(std::string(PaperAttachmentChip::fileSymbol(file)));
    }
    for (auto mark : {AccountStatusMark::needsAttention, AccountStatusMark::quiet}) names.insert(std::string(symbolName(mark)));
    for (auto severity : {ErrorBanner::Severity::warning, ErrorBanner::Severity::info}) {
        names.insert(std::string(ErrorBanner::symbolName(severity)));
    }
    const std::regex property(R"re(\b(?:symbol|systemImage)\s*:\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(CORVANE_APP_SOURCE_DIR)) {
        // The test programs' pages are not the app: they may show a missing name on purpose.
        if (entry.path().extension() != ".qml" || entry.path().string().find("/tests/") != std::string::npos) continue;
        auto text = readFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), property), end; it != end; ++it) {
            names.insert((*it)[1].str());
        }
    }
    return names;
}

int pixelsOf(const QImage& image, QRgb rgb) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            auto pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 200 && (pixel & 0xFFFFFF) == (rgb & 0xFFFFFF)) ++count;
        }
    }
    return count;
}

TEST(SymbolCatalogue, EveryUsedNameHasAnEntryAndAnIcon) {
    auto catalogue = catalogueNames();
    auto used = usedNames();
    ASSERT_GE(used.size(), 20u);
    for (const auto& name : used) EXPECT_TRUE(catalogue.contains(name)) << name << " is used but not in SymbolCatalogue.txt";
    for (const auto& name : catalogue) {
        EXPECT_TRUE(SymbolImageProvider::has(QString::fromStdString(name))) << name << ": its icon isn't in the resources";
    }
}

TEST(SymbolCatalogue, IconsTakeTheTintAndMissingNamesDrawAPlaceholder) {
    test::qtApp();
    const QColor tint(0x56, 0x36, 0xE6);
    auto tray = SymbolImageProvider::draw(QStringLiteral("tray"), QSize(32, 32), tint);
    EXPECT_GT(pixelsOf(tray, tint.rgb()), 30);
    EXPECT_EQ(pixelsOf(tray, qRgb(0x23, 0x26, 0x29)), 0);  // the icon theme's own grey is gone
    auto missing = SymbolImageProvider::draw(QStringLiteral("no.such.symbol"), QSize(32, 32), tint);
    EXPECT_GT(pixelsOf(missing, tint.rgb()), 30);
    EXPECT_FALSE(SymbolImageProvider::has(QStringLiteral("no.such.symbol")));
}

}  // namespace
}  // namespace corvane
