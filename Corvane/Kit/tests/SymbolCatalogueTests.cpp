#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include <QColor>
#include <QImage>

#include "Kit/core/AccountStatusMark.h"
#include "Kit/core/ErrorBanner.h"
#include "Kit/core/MailboxGlyph.h"
#include "Kit/core/PaperAttachmentChip.h"
#include "Kit/qt/SymbolImageProvider.h"
#include "Organize/CustomTab.h"
#include "Organize/MailProfile.h"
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

// The texts of a value that read as symbol names ("tray", "arrowshape.turn.up.left"): lower-case
// words joined by dots; a text compared with ("=== \"alert\" ?") or a table's key is not one.
void addSymbolLiterals(std::string value, std::set<std::string>& names) {
    static const std::regex compared(R"re((?:[!=]==?\s*"[^"]*")|(?:"[^"]*"\s*[!=]==?)|(?:\{\s*"[^"]*"\s*,))re");
    static const std::regex literal(R"re("([a-z][a-z0-9]*(?:\.[a-z0-9]+)*)")re");
    value = std::regex_replace(value, compared, " ");
    for (std::sregex_iterator it(value.begin(), value.end(), literal), end; it != end; ++it) names.insert((*it)[1].str());
}

// What the code gives to anything named for a symbol. QML: the `symbol:` and `systemImage:`
// properties, to the end of the binding's line. C++: an identifier holding "symbol" or "Symbol"
// given a value (`= ...;`, `{...}`) or called with a text first (`pickBadgeSymbol("bolt")`).
void addGivenSymbols(const std::string& text, bool qml, std::set<std::string>& names) {
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (const std::string_view needle : {std::string_view("ymbol"), std::string_view("systemImage")}) {
        for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
            std::size_t begin = needle == "ymbol" ? at - 1 : at;
            if (needle == "ymbol" && (at == 0 || (text[begin] != 's' && text[begin] != 'S'))) continue;
            while (begin > 0 && word(text[begin - 1])) --begin;
            std::size_t end = at + needle.size();
            while (end < text.size() && word(text[end])) ++end;
            const std::string name = text.substr(begin, end - begin);
            while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
            if (end >= text.size()) break;
            const char op = text[end];
            std::size_t stop = end + 1;
            if (qml) {
                if (op != ':' || (name != "symbol" && name != "systemImage")) continue;
                stop = text.find_first_of(";\n},", end);
            } else if (op == '(') {
                const auto open = text.find_first_not_of(" \t\n", end + 1);
                if (open == std::string::npos || text[open] != '"') continue;
                stop = text.find('"', open + 1) + 1;
            } else if (op == '{' || (op == '=' && end + 1 < text.size() && text[end + 1] != '=')) {
                stop = text.find(';', end);
            } else {
                continue;
            }
            addSymbolLiterals(text.substr(end + 1, std::min(stop, text.size()) - end - 1), names);
        }
    }
}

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
    for (auto name : MailProfile::symbolChoices) names.insert(std::string(name));
    for (const auto& folder : {fs::path(CORVANE_APP_SOURCE_DIR), fs::path(CORVANE_APP_SOURCE_DIR) / ".." / "CorvaneKit"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // The test programs' pages are not the app: they may show a missing name on purpose.
            if (entry.path().string().find("/tests/") != std::string::npos) continue;
            const auto extension = entry.path().extension();
            if (extension == ".qml") addGivenSymbols(readFile(entry.path()), true, names);
            if (extension == ".cpp" || extension == ".h") addGivenSymbols(readFile(entry.path()), false, names);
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
