#pragma once
// The small rounded tag that stands for one attached file: its type's symbol, its name, a warning
// for files that can run code and, in the regular style, its size.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct PaperAttachmentChip {
    enum class Style { row, regular };

    // The symbol for a file's type by its last extension, any case; "doc" for the rest.
    static std::string_view fileSymbol(std::string_view name);
    // "Attachment report.pdf, 12 kB, app or script": the size (also where it isn't drawn) and
    // the warning when they apply. `formattedSize` is the size as the chip shows it.
    static std::string accessibilityLabel(std::string_view name, std::optional<std::string_view> formattedSize,
                                          bool risky);
    static std::string tooltip(std::string_view name) { return std::string(name) + ": click to preview"; }
    // What pressing a chip does, said after its name (in this platform's words).
    static std::string accessibilityHint();
    // Only the regular style shows the size, and only when it is known.
    static constexpr bool showsSize(Style style, bool hasByteCount) { return style == Style::regular && hasByteCount; }
    static constexpr double maximumNameWidth(Style style) { return style == Style::regular ? 220 : 120; }
    static constexpr double height(Style style) { return style == Style::regular ? 24 : 20; }
    static constexpr double horizontalPadding(Style style) { return style == Style::regular ? 8 : 6; }
};

}  // namespace corvane
