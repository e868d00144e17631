#pragma once
// The vocabulary of the rich compose body as a QTextDocument holds it: the five marks of our own
// (quote level, heading, code, signature, quoted original) as user properties of the formats, the
// body and heading fonts, the four text sizes and the quote indent. Everything that writes or
// reads the body's formats goes through these rules, so a written format always reads back the
// same.
#include <cstdint>
#include <optional>

#include <QColor>
#include <QTextFormat>

#include "Compose/RichParagraph.h"
#include "Compose/RichTextSize.h"

class QTextBlockFormat;
class QTextCharFormat;

namespace corvane {

struct RichTextAttributes {
    // User properties. Quote level, heading and signature are paragraph marks (block format);
    // code and the quoted original mark characters (char format).
    static constexpr int quoteLevel = QTextFormat::UserProperty + 1;      // int, 1 or more
    static constexpr int heading = QTextFormat::UserProperty + 2;         // int, the heading level
    static constexpr int code = QTextFormat::UserProperty + 3;            // bool, presence counts
    static constexpr int signature = QTextFormat::UserProperty + 4;       // bool, presence counts
    static constexpr int quotedOriginal = QTextFormat::UserProperty + 5;  // bool, presence counts
    // The Content-ID of an inline image as the document wrote it (image formats only).
    static constexpr int imageContentID = QTextFormat::UserProperty + 6;

    static constexpr double bodyFontSize = 14;
    static constexpr double codeScale = 0.92;
    static constexpr double quoteIndent = 14;
    static constexpr double listIndent = 24;
    // Deepest list nesting written; deeper levels are written at this one.
    static constexpr std::int64_t maxListLevel = 6;

    // Pixel size of a text size: 11, 14, 17, 22.
    static double pixelSize(RichTextSize size);
    // The size class of a pixel size: below 12 small, below 15 normal, below 19.5 large, else huge.
    static RichTextSize sizeOf(double pixelSize);
    // Heading font size by level: 22, 18, else 15.
    static double headingSize(std::int64_t level);

    // The font of a text run in an ordinary (body) paragraph.
    static void setRunFont(QTextCharFormat& format, RichTextSize size, bool bold, bool italic, bool code);
    static void setHeadingFont(QTextCharFormat& format, std::int64_t level);
    static void setCodeBlockFont(QTextCharFormat& format);
    // The base char format of body text: body font, regular, the inherited colour.
    static QTextCharFormat bodyCharFormat();
    // A paragraph's block format: quote indent and the quote-level mark.
    static QTextBlockFormat paragraphFormat(std::int64_t quoteLevel);

    // Semibold or heavier.
    static bool isBold(const QTextCharFormat& format);
    // The pixel size of a char format, the body size when none is set.
    static double sizeOfFormat(const QTextCharFormat& format);
    static bool isMonospaced(const QTextCharFormat& format);
    // An int-valued property, or none when absent or of another type.
    static std::optional<std::int64_t> intProperty(const QTextFormat& format, int property);
    // The heading level of a block format clamped to 1...3, none when not a heading.
    static std::optional<std::int64_t> headingLevel(const QTextFormat& format);
    static std::int64_t quoteLevelOf(const QTextFormat& format);
};

}  // namespace corvane
