/*
 * Checks the small pieces a mail row and its toolbar are drawn from: count badges, label pills,
 * attachment chips, keycaps and icon buttons. The functions under test are static and work from
 * their arguments alone, returning texts, sizes, opacities or colour names, so no view is built.
 * Most of the checks are tables of inputs with their expected results, and a failing table row
 * prints its input. The keycap checks also compare with LinuxWording, so that a shortcut is spoken
 * the same way in both places.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kit/core/AttachmentChipRow.h"
#include "Kit/core/CountBadge.h"
#include "Kit/core/HoverActionStrip.h"
#include "Kit/core/KeycapHint.h"
#include "Kit/core/LabelPill.h"
#include "Kit/core/PaperAttachmentChip.h"
#include "Kit/core/QuietIconButtonStyle.h"
#include "Kit/core/RowHighlight.h"
#include "Kit/core/ToolbarIconButton.h"
#include "Support/LinuxWording.h"

namespace corvane {
namespace {

// Zero and negative counts give no badge and an empty text. The cap starts above 999: 999 is drawn
// as it is, while 1000 and 123456 both become "999+". The spoken label is not capped, so 1200 is
// read in full.
TEST(CountBadge, TextCapsAt999AndTheLabelKeepsTheTrueCount) {
    struct Case {
        long long count;
        bool shown;
        const char* text;
    };
    const Case cases[] = {{-4, false, ""}, {0, false, ""}, {1, true, "1"}, {999, true, "999"},
                          {1000, true, "999+"}, {123456, true, "999+"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CountBadge::isShown(c.count), c.shown) << c.count;
        EXPECT_EQ(CountBadge::text(c.count), c.text) << c.count;
    }
    EXPECT_EQ(CountBadge::accessibilityLabel(1200, "unread"), "1200 unread");
    EXPECT_EQ(CountBadge::textColor(true, true), CountBadge::TextColor::white);  // white wins over emphasis
    EXPECT_EQ(CountBadge::textColor(true, false), CountBadge::TextColor::accent);
    EXPECT_EQ(CountBadge::textColor(false, false), CountBadge::TextColor::inkSoft);
    EXPECT_DOUBLE_EQ(CountBadge::capsuleOpacity(true), 0.2);
    EXPECT_DOUBLE_EQ(CountBadge::capsuleOpacity(false), 0.07);
}

// With a remove mark the trailing padding is 3 at both sizes, in place of 8 for regular and 6 for
// small. The leading padding without a mark equals the trailing one, so a plain pill is symmetric.
TEST(LabelPill, PaddingShrinksAfterTheRemoveMark) {
    using S = LabelPill::Size;
    auto plain = LabelPill::metrics(S::regular, false);
    EXPECT_EQ(plain.leading, 8);
    EXPECT_EQ(plain.trailing, 8);
    EXPECT_EQ(plain.height, 22);
    auto small = LabelPill::metrics(S::small, false);
    EXPECT_EQ(small.leading, 6);
    EXPECT_EQ(small.trailing, 6);
    EXPECT_EQ(small.height, 18);
    EXPECT_EQ(LabelPill::metrics(S::regular, true).trailing, 3);
    EXPECT_EQ(LabelPill::metrics(S::small, true).trailing, 3);
    EXPECT_EQ(LabelPill::metrics(S::small, true).markSize, 7.5);
    EXPECT_EQ(LabelPill::removeTitle("Travel"), "Remove Travel");
    EXPECT_DOUBLE_EQ(LabelPill::fillOpacity(true), 0.22);
}

// The extension is what follows the last dot of the last path part, compared without regard to
// case. "backup.tar.gz" is therefore judged by "gz", and "Report.PDF" counts as a pdf. The plain
// "doc" symbol is the fallback for four different cases: no dot ("README"), an unknown extension
// ("data.bin"), nothing after the dot ("trailing."), and a dot that belongs to a folder
// ("dir.pdf/file").
TEST(PaperAttachmentChip, FileSymbolByLastExtension) {
    struct Case {
        const char* name;
        const char* symbol;
    };
    const Case cases[] = {
        {"Report.PDF", "doc.richtext"}, {"backup.tar.gz", "doc.zipper"}, {"README", "doc"},
        {"run.command", "gearshape"},   {"install.sh", "gearshape"},     {"photo.HEIC", "photo"},
        {"clip.webm", "film"},          {"memo.m4a", "waveform"},        {"invite.ics", "calendar"},
        {"card.vcf", "person.crop.rectangle"}, {"sheet.ods", "tablecells"}, {"talk.key", "rectangle.on.rectangle"},
        {"notes.md", "doc.text"},       {"fwd.eml", "envelope"},         {"data.bin", "doc"},
        {"trailing.", "doc"},           {"dir.pdf/file", "doc"},
    };
    for (const auto& c : cases) EXPECT_EQ(PaperAttachmentChip::fileSymbol(c.name), c.symbol) << c.name;
}

// The spoken label is built from what the caller passes in, not from what the chip draws. A row
// chip hides its size even when it has one, yet a listener still hears "12 kB". Without a size
// that part is left out along with its comma, as in "Attachment x.sh, app or script".
TEST(PaperAttachmentChip, SpokenLabelCarriesSizeAndWarningEvenWhereNotDrawn) {
    using S = PaperAttachmentChip::Style;
    EXPECT_EQ(PaperAttachmentChip::accessibilityLabel("a.pdf", "12 kB", false), "Attachment a.pdf, 12 kB");
    EXPECT_EQ(PaperAttachmentChip::accessibilityLabel("x.sh", std::nullopt, true), "Attachment x.sh, app or script");
    EXPECT_EQ(PaperAttachmentChip::tooltip("a.pdf"), "a.pdf: click to preview");
    EXPECT_FALSE(PaperAttachmentChip::showsSize(S::row, true));
    EXPECT_TRUE(PaperAttachmentChip::showsSize(S::regular, true));
    EXPECT_FALSE(PaperAttachmentChip::showsSize(S::regular, false));
}

// The shown and hidden counts add up to the number of names. With 5 names and a limit of 3, 3 are
// shown and 2 hidden; with 2 names and a limit of 5, both are shown and none hidden. The limit is
// signed and the name count is not, so the -1 row matters: compared directly, -1 would turn into a
// huge unsigned number and show all 3 names instead of none.
TEST(AttachmentChipRow, ShowsTheFirstNamesThenACountOfTheRest) {
    struct Case {
        std::size_t names;
        long long limit;
        std::size_t shown, hidden;
    };
    const Case cases[] = {{5, 3, 3, 2}, {3, 3, 3, 0}, {2, 5, 2, 0}, {4, 0, 0, 4}, {0, 0, 0, 0}, {3, -1, 0, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(AttachmentChipRow::shownCount(c.names, c.limit), c.shown) << c.names << "/" << c.limit;
        EXPECT_EQ(AttachmentChipRow::hiddenCount(c.names, c.limit), c.hidden) << c.names << "/" << c.limit;
    }
    EXPECT_EQ(AttachmentChipRow::moreText(2), "+2");
    EXPECT_EQ(AttachmentChipRow::moreLabel(2), "and 2 more");
}

TEST(KeycapHint, SpokenNamesChordsAndSequences) {
    struct Case {
        const char* key;
        const char* spoken;
    };
    // Several glyphs share one spoken name: U+2318 and U+2303 are both "Control", and U+21A9 and
    // U+23CE are both "Return". A key outside the known names is read in capitals, which is why
    // "Esc" gives "ESC" while the glyph U+238B gives "Escape".
    const Case cases[] = {{"\u2318", "Control"},  {"\u21E7", "Shift"},      {"\u2325", "Alt"}, {"Ctrl", "Control"},
                          {"\u2303", "Control"},  {"\u21A9", "Return"},     {"\u23CE", "Return"},
                          {"\u232B", "Backspace"},   {"\u238B", "Escape"},     {"\u21E5", "Tab"},
                          {"\u2191", "Up Arrow"}, {"\u2193", "Down Arrow"}, {"\u2190", "Left Arrow"},
                          {"\u2192", "Right Arrow"}, {" ", "Space"},        {"\u2423", "Space"},
                          {"k", "K"},             {"Esc", "ESC"}};
    for (const auto& c : cases) EXPECT_EQ(KeycapHint::spokenName(c.key), c.spoken) << c.key;

    std::vector<std::string> chord = {"Ctrl", "k"};
    std::vector<std::string> sequence = {"g", "i"};
    // The flag tells a chord, whose keys are joined by spaces, from a sequence, whose keys are
    // joined by "then". No keys give an empty label.
    EXPECT_EQ(KeycapHint::accessibilityLabel(chord, false), "Control K");
    EXPECT_EQ(KeycapHint::accessibilityLabel(sequence, true), "G then I");
    EXPECT_EQ(KeycapHint::accessibilityLabel({}, false), "");
}

TEST(KeycapHint, OneCapPerCharacterAndPaddingForWords) {
    // Modifiers come out in this desktop's order, not in the order typed: the text has Shift
    // before Control, and the caps have Ctrl first.
    EXPECT_EQ(KeycapHint::keysFromText("\u21E7\u2318R"), (std::vector<std::string>{"Ctrl", "Shift", "R"}));
    // A plus sign is either a separator or a key, depending on its place. Here, and at the end of
    // "Ctrl++" below, it is the key itself and needs its own cap.
    EXPECT_EQ(KeycapHint::keysFromText("\u2318+"), (std::vector<std::string>{"Ctrl", "+"}));
    // Keys already in this desktop's words keep one cap per key.
    EXPECT_EQ(KeycapHint::keysFromText("Ctrl+O"), (std::vector<std::string>{"Ctrl", "O"}));
    EXPECT_EQ(KeycapHint::keysFromText("Ctrl+Alt+2"), (std::vector<std::string>{"Ctrl", "Alt", "2"}));
    EXPECT_EQ(KeycapHint::keysFromText("Ctrl++"), (std::vector<std::string>{"Ctrl", "+"}));
    EXPECT_EQ(KeycapHint::accessibilityLabel(KeycapHint::keysFromText("Ctrl+Shift+N"), false), "Control Shift N");
    // Keys the desktop's words rename read as those words, never in capitals, as a menu says them.
    for (const std::string glyphs : {"\u2318\u232B", "\u21E7\u2318\u21A9", "\u21E7\u2193", "\u2318\u2190",
                                     "\u2325\u2192", "\u2318\u238B", "Super+Space", "Ctrl+PgDown"})
        EXPECT_EQ(KeycapHint::accessibilityLabel(KeycapHint::keysFromText(glyphs), false), LinuxWording::spokenKeys(glyphs))
            << glyphs;
    // An arrow reads as one, bare or in a chord, in a menu or on a cap.
    for (const auto& [glyphs, spoken] : {std::pair{"\u2318\u2193", "Control Down Arrow"},
                                         std::pair{"\u2318\u2190", "Control Left Arrow"}})
        EXPECT_EQ(KeycapHint::accessibilityLabel(KeycapHint::keysFromText(glyphs), false), spoken) << glyphs;
    // Text with neither modifiers nor separators is split into characters, so "gi" becomes two
    // caps. A lone Tab glyph keeps its glyph on the cap; only its spoken name is a word.
    EXPECT_EQ(KeycapHint::keysFromText("gi"), (std::vector<std::string>{"g", "i"}));
    EXPECT_EQ(KeycapHint::keysFromText("\u21E5"), std::vector<std::string>{"\u21E5"});
    EXPECT_TRUE(KeycapHint::keysFromText("").empty());
    EXPECT_EQ(KeycapHint::horizontalPadding("Esc"), 4);
    EXPECT_EQ(KeycapHint::horizontalPadding("\u2318"), 0);  // several bytes, one character
    EXPECT_EQ(KeycapHint::spacing(false), 2);
    EXPECT_EQ(KeycapHint::spacing(true), 4);
}

TEST(IconButtons, TooltipsFillsAndRowHighlight) {
    // The shortcut goes into the tooltip as the glyphs it was given, and an empty shortcut drops
    // the brackets too.
    EXPECT_EQ(ToolbarIconButton::tooltip("Reply All", "\u21E7\u2318R"), "Reply All (\u21E7\u2318R)");
    EXPECT_EQ(ToolbarIconButton::tooltip("Archive", ""), "Archive");
    EXPECT_DOUBLE_EQ(QuietIconButtonStyle::fillOpacity(true, true), 0.1);  // pressed wins over hover
    EXPECT_DOUBLE_EQ(QuietIconButtonStyle::fillOpacity(false, true), 0.05);
    EXPECT_DOUBLE_EQ(QuietIconButtonStyle::fillOpacity(false, false), 0);
    EXPECT_DOUBLE_EQ(QuietIconButtonStyle::opacity(false), 0.4);
    using F = RowHighlight::Fill;
    EXPECT_EQ(RowHighlight::fill(true, true, false), F::selection);  // selection hides hover
    EXPECT_EQ(RowHighlight::fill(true, false, true), F::selectedRow);
    EXPECT_EQ(RowHighlight::fill(false, true, true), F::hover);
    EXPECT_EQ(RowHighlight::fill(false, false, false), F::clear);
    using C = HoverActionStrip::IconColor;
    // The first flag wins over the second, as white does in CountBadge.
    EXPECT_EQ(HoverActionStrip::iconColor(true, true), C::white);
    EXPECT_EQ(HoverActionStrip::iconColor(false, true), C::tint);
    EXPECT_EQ(HoverActionStrip::iconColor(false, false), C::inkSoft);
}

}  // namespace
}  // namespace corvane
