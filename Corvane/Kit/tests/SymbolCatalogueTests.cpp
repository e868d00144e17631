#include <gtest/gtest.h>

#include <array>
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
#include "Organize/CustomTab.h"
#include "Organize/SmartMailbox.h"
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
    // The symbols the tab and filter editors' pickers offer.
    for (auto name : CustomTab::symbolChoices()) names.insert(std::string(name));
    for (auto name : SmartMailbox::symbolChoices()) names.insert(std::string(name));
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

// The reader's "not verified" mark beside a sender: a question mark in a ring, hollow between the
// two, never the filled diamond that reads as the replacement character (U+FFFD).
TEST(SymbolCatalogue, TheNotVerifiedMarkIsAQuestionMarkInARing) {
    test::qtApp();
    const QColor tint(0x56, 0x36, 0xE6);
    const auto mark = SymbolImageProvider::draw(QStringLiteral("questionmark.circle"), QSize(64, 64), tint);
    const auto covered = [&mark](double x, double y) { return qAlpha(mark.pixel(int(x * 4), int(y * 4))) > 128; };
    // On the ring at 45 degrees (6.8 from the centre), where a diamond's edge has long passed.
    EXPECT_TRUE(covered(3.2, 3.2));
    EXPECT_TRUE(covered(12.8, 12.8));
    // Inside the ring at 45 degrees (5 from the centre), where a diamond is solid.
    EXPECT_FALSE(covered(4.5, 11.5));
    EXPECT_FALSE(covered(11.5, 11.5));
    EXPECT_FALSE(covered(0.5, 0.5)) << "the corners stay clear";
    EXPECT_TRUE(covered(8, 11.75)) << "the question mark's dot";
}

// Asked for its drawn size with a supersample, the provider hands over exactly that size, halved
// from the larger drawing: what a mipmapped scene graph showed of the larger image, without the
// scene graph scaling anything.
TEST(SymbolCatalogue, ASupersampledSymbolIsTheLargerDrawingHalved) {
    test::qtApp();
    SymbolImageProvider provider;
    const QColor tint(0x33, 0x66, 0x99);
    QSize reported;
    auto small = provider.requestImage(QStringLiteral("archivebox?color=%23336699&supersample=2"), &reported,
                                       QSize(14, 14));
    ASSERT_EQ(small.size(), QSize(14, 14));
    EXPECT_EQ(reported, QSize(14, 14));
    EXPECT_EQ(small, SymbolImageProvider::halve(
                         SymbolImageProvider::draw(QStringLiteral("archivebox"), QSize(28, 28), tint)));
    int partlyCovered = 0;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x)
            partlyCovered += qAlpha(small.pixel(x, y)) > 0 && qAlpha(small.pixel(x, y)) < 255;
    }
    EXPECT_GT(partlyCovered, 10);  // the edges are smoothed, not thresholded
    // Without one, the symbol is drawn straight at the asked size, as before.
    auto plain =
        provider.requestImage(QStringLiteral("archivebox?color=%23336699"), &reported, QSize(14, 14));
    EXPECT_EQ(plain, SymbolImageProvider::draw(QStringLiteral("archivebox"), QSize(14, 14), tint));
}

// Halving averages each pair across, then the two pairs, rounding up each time (as the GPU's
// mipmap levels do), on premultiplied colour and coverage alike.
TEST(SymbolCatalogue, HalvingAveragesEachSquareOfFourPixels) {
    struct Case {
        std::array<int, 4> square;  // upper left, upper right, lower left, lower right
        int expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0}, {{255, 255, 255, 255}, 255}, {{0, 1, 0, 0}, 1},          {{255, 0, 0, 0}, 64},
        {{1, 2, 3, 4}, 3}, {{2, 2, 2, 0}, 2},           {{149, 120, 250, 69}, 148}, {{82, 59, 230, 85}, 115},
    };
    for (const auto& c : cases) {
        QImage square(2, 2, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < 4; ++i) {
            const int v = c.square[i];
            square.setPixel(i % 2, i / 2, qRgba(v, v / 2, v / 4, v));
        }
        auto halved = SymbolImageProvider::halve(square);
        ASSERT_EQ(halved.size(), QSize(1, 1));
        const QRgb pixel = halved.pixel(0, 0);
        EXPECT_EQ(qAlpha(pixel), c.expected)
            << c.square[0] << " " << c.square[1] << " " << c.square[2] << " " << c.square[3];
        EXPECT_EQ(qRed(pixel), c.expected);
    }
}

}  // namespace
}  // namespace corvane
