/*
 * Maps the body's fonts, sizes, headings and quote levels to Qt format properties and back. The
 * setters change a format in place, and the readers treat a missing property as unmarked or as the
 * body default. Both directions rest on the same marks and sizes, so a change in one needs its
 * counterpart in the other.
 */
#include "Writing/qt/RichTextAttributes.h"

#include <algorithm>

#include <QFontDatabase>
#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace corvane {

namespace {

// Looked up on the first call and then kept; the generic name is the fallback.
const QStringList& monospaceFamilies() {
    static const QStringList families{QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
                                      QStringLiteral("monospace")};
    return families;
}

}  // namespace

double RichTextAttributes::pixelSize(RichTextSize size) {
    switch (size) {
        case RichTextSize::small: return 11;
        case RichTextSize::normal: return bodyFontSize;
        case RichTextSize::large: return 17;
        case RichTextSize::huge: return 22;
    }
    return bodyFontSize;
}

// The limits lie between the written sizes and hold for code as well, which is scaled by 0.92: 11,
// 14, 17 and 22 become 10.12, 12.88, 15.64 and 20.24, each still in its own class.
RichTextSize RichTextAttributes::sizeOf(double pixelSize) {
    if (pixelSize < 12) return RichTextSize::small;
    if (pixelSize < 15) return RichTextSize::normal;
    if (pixelSize < 19.5) return RichTextSize::large;
    return RichTextSize::huge;
}

double RichTextAttributes::headingSize(std::int64_t level) {
    if (level == 1) return 22;
    if (level == 2) return 18;
    return 15;
}

void RichTextAttributes::setRunFont(QTextCharFormat& format, RichTextSize size, bool bold, bool italic, bool code) {
    const double pixels = pixelSize(size);
    if (code) {
        format.setFontFamilies(monospaceFamilies());
        format.setFontFixedPitch(true);
        format.setProperty(QTextFormat::FontPixelSize, pixels * codeScale);
    } else {
        // The format may come in with a monospaced font, so those properties are removed, not just
        // left unset.
        format.clearProperty(QTextFormat::FontFamilies);
        format.clearProperty(QTextFormat::FontFixedPitch);
        format.setProperty(QTextFormat::FontPixelSize, pixels);
    }
    format.setFontWeight(bold ? QFont::DemiBold : QFont::Normal);
    format.setFontItalic(italic);
}

void RichTextAttributes::setHeadingFont(QTextCharFormat& format, std::int64_t level) {
    format.clearProperty(QTextFormat::FontFamilies);
    format.clearProperty(QTextFormat::FontFixedPitch);
    format.setProperty(QTextFormat::FontPixelSize, headingSize(level));
    format.setFontWeight(QFont::DemiBold);
}

void RichTextAttributes::setCodeBlockFont(QTextCharFormat& format) {
    format.setFontFamilies(monospaceFamilies());
    format.setFontFixedPitch(true);
    format.setProperty(QTextFormat::FontPixelSize, bodyFontSize * codeScale);
    format.setFontWeight(QFont::Normal);
}

QTextCharFormat RichTextAttributes::bodyCharFormat() {
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, bodyFontSize);
    format.setFontWeight(QFont::Normal);
    return format;
}

QTextBlockFormat RichTextAttributes::paragraphFormat(std::int64_t level) {
    QTextBlockFormat format;
    const auto depth = static_cast<double>(RichParagraph::writtenDepth(level));
    // Margin and mark come from the same depth and so agree: depth 2 gives margin 28 and mark 2,
    // depth 0 gives no mark.
    format.setLeftMargin(quoteIndent * depth);
    if (depth > 0) format.setProperty(quoteLevel, static_cast<int>(depth));
    return format;
}

bool RichTextAttributes::isBold(const QTextCharFormat& format) {
    return format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold;
}

double RichTextAttributes::sizeOfFormat(const QTextCharFormat& format) {
    if (format.hasProperty(QTextFormat::FontPixelSize)) return format.doubleProperty(QTextFormat::FontPixelSize);
    if (format.hasProperty(QTextFormat::FontPointSize)) return format.fontPointSize();
    return bodyFontSize;
}

bool RichTextAttributes::isMonospaced(const QTextCharFormat& format) { return format.fontFixedPitch(); }

std::optional<std::int64_t> RichTextAttributes::intProperty(const QTextFormat& format, int property) {
    const QVariant value = format.property(property);
    // Without the type check toLongLong would turn a missing value into 0 and true into 1, and
    // either could pass for a level.
    if (value.typeId() != QMetaType::Int && value.typeId() != QMetaType::LongLong) return std::nullopt;
    return value.toLongLong();
}

std::optional<std::int64_t> RichTextAttributes::headingLevel(const QTextFormat& format) {
    const auto level = intProperty(format, heading);
    if (!level) return std::nullopt;
    return std::clamp<std::int64_t>(*level, 1, 3);
}

std::int64_t RichTextAttributes::quoteLevelOf(const QTextFormat& format) {
    // A missing, wrongly typed or negative mark counts as not quoted.
    return std::max<std::int64_t>(0, intProperty(format, quoteLevel).value_or(0));
}

}  // namespace corvane
