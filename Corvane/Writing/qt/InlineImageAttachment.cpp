/*
 * Decodes inline image bytes under a pixel limit and works out the size an image is shown at.
 */
#include "Writing/qt/InlineImageAttachment.h"

#include <algorithm>
#include <cmath>

#include <QImage>

#include "Kit/qt/PictureDecoder.h"

namespace corvane {

QImage InlineImageAttachment::decode(const std::string& bytes) {
    return PictureDecoder::decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), maxPixels);
}

QSizeF InlineImageAttachment::displaySize(const QImage& image, std::optional<std::int64_t> width,
                                          std::optional<std::int64_t> height) {
    // Given sizes count only as a pair of at least 1 each, and are not capped at the widest width.
    if (width && height && *width >= 1 && *height >= 1)
        return {static_cast<double>(*width), static_cast<double>(*height)};
    QSizeF natural(120, 90);
    if (!image.isNull()) natural = image.deviceIndependentSize();
    constexpr double widest = 560;
    // Scales height by the same ratio: 1120 by 400 becomes 560 by 200.
    if (natural.width() > widest)
        return {widest, std::max(1.0, std::round(natural.height() * widest / natural.width()))};
    return {std::max(1.0, natural.width()), std::max(1.0, natural.height())};
}

}  // namespace corvane
