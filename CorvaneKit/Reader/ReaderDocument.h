#pragma once
// The HTML documents in which the reader shows or prints mail: the message page, the
// conversation page (one collapsible block per message) and the print page. All share one
// skeleton whose content security policy allows no script, frame, form, media or connection and
// takes images, styles and fonts only from the document itself, or also from the web when the
// user allowed remote content; the style sheet is built from fixed sheets, a page theme and the
// user's body font. Pure functions of their arguments.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MIME/MessageHTML.h"
#include "Reader/DarkMailMode.h"
#include "Reader/HTMLDesign.h"

namespace corvane {

struct ReaderDocument {
    enum class Theme { light, paper, card, inverted };
    // The page theme for the dark-mail mode and the message's design.
    static Theme theme(DarkMailMode mode, HTMLDesign design);
    static std::string_view rawValue(Theme theme);
    static std::optional<Theme> themeFromRawValue(std::string_view raw);

    enum class BodyFont { system, serif };
    static std::span<const BodyFont> allBodyFonts();
    static std::string_view rawValue(BodyFont font);
    // Any other text means the system font (see bodyFontOrSystem).
    static std::optional<BodyFont> bodyFontFromRawValue(std::string_view raw);
    static BodyFont bodyFontOrSystem(std::string_view raw) { return bodyFontFromRawValue(raw).value_or(BodyFont::system); }
    static std::string_view title(BodyFont font);
    // A font is identified by its raw value.
    static std::string_view id(BodyFont font) { return rawValue(font); }

    // The colours of the app's own colour theme for the reader's pages.
    struct PageTheme {
        struct Palette {
            // 0xRRGGBB in the low 24 bits; higher bits are ignored.
            std::uint32_t background = 0;
            std::uint32_t text = 0;
            std::uint32_t textSecondary = 0;
            std::uint32_t accent = 0;
            double separatorOpacity = 0;
            friend bool operator==(const Palette&, const Palette&) = default;
        };
        enum class Kind { page, card, conversation };
        std::string id;
        std::optional<Palette> light;
        std::optional<Palette> dark;
        // The palette rules for one kind of page, each palette in its colour-scheme media block.
        std::string css(Kind kind) const;
        friend bool operator==(const PageTheme&, const PageTheme&) = default;
    };

    struct ThreadEntry {
        MessageHTML::Entry entry;
        HTMLDesign design = HTMLDesign::simple;
        friend bool operator==(const ThreadEntry&, const ThreadEntry&) = default;
    };

    struct PrintHeader {
        std::string subject;
        std::string from;
        std::string to;
        std::string cc;
        std::string date;
        friend bool operator==(const PrintHeader&, const PrintHeader&) = default;
    };

    static std::string contentSecurityPolicy(bool allowRemote);

    // The body HTML goes in unchanged: pass only HTML the rendering has made safe.
    static std::string messagePage(std::string_view bodyHTML, Theme theme, bool allowRemote,
                                   const std::optional<PageTheme>& pageTheme, BodyFont font);
    static std::string threadPage(const std::vector<ThreadEntry>& entries, DarkMailMode mode, bool allowRemote,
                                  const std::optional<PageTheme>& pageTheme, BodyFont font);
    static std::string printPage(const std::vector<std::pair<PrintHeader, std::string>>& messages, bool allowRemote);

    // "rgba(r, g, b, alpha)" with alpha rounded to hundredths and clamped to 0...1.
    static std::string rgba(std::uint32_t color, double opacity);
    // "#RRGGBB" from the low 24 bits.
    static std::string hexColor(std::uint32_t color);
    // The collapsed row of one conversation block.
    static std::string summaryRow(const MessageHTML::Entry& entry);
    // The conversation sheet; `adaptive` when the page follows dark mode.
    static std::string threadStyles(bool adaptive);
};

}  // namespace corvane

template <>
struct std::hash<corvane::ReaderDocument::PageTheme::Palette> {
    std::size_t operator()(const corvane::ReaderDocument::PageTheme::Palette& palette) const noexcept;
};
template <>
struct std::hash<corvane::ReaderDocument::PageTheme> {
    std::size_t operator()(const corvane::ReaderDocument::PageTheme& theme) const noexcept;
};
template <>
struct std::hash<corvane::ReaderDocument::ThreadEntry> {
    std::size_t operator()(const corvane::ReaderDocument::ThreadEntry& entry) const noexcept;
};
template <>
struct std::hash<corvane::ReaderDocument::PrintHeader> {
    std::size_t operator()(const corvane::ReaderDocument::PrintHeader& header) const noexcept;
};
