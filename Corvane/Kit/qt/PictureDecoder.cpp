/*
 * Names a picture's format from its leading bytes, then decodes it in steps that can each refuse
 * it: known format, available decoder, header size and only then the pixels. Each refusal returns
 * a null image.
 */
#include "Kit/qt/PictureDecoder.h"

#include <algorithm>

#include <QBuffer>
#include <QImageReader>

namespace corvane {

QByteArray PictureDecoder::formatOf(QByteArrayView bytes) {
    const auto starts = [&bytes](QByteArrayView signature, qsizetype at = 0) {
        // The length is tested before slicing, which must stay within the bytes; "WEBP" at offset
        // 8 therefore needs at least 12.
        return bytes.size() >= at + signature.size() && bytes.sliced(at, signature.size()) == signature;
    };
    if (starts("\x89PNG\r\n\x1a\n")) return "png";
    if (starts("\xff\xd8\xff")) return "jpeg";
    if (starts("GIF87a") || starts("GIF89a")) return "gif";
    if (starts("BM") && bytes.size() >= 26) return "bmp";
    if (starts("RIFF") && starts("WEBP", 8)) return "webp";
    return {};
}

QImage PictureDecoder::decode(QByteArrayView bytes, long long maxPixels) {
    const QByteArray format = formatOf(bytes);
    // A recognized format can still lack a decoder in this Qt installation.
    if (format.isEmpty() || !QImageReader::supportedImageFormats().contains(format)) return {};
    // Wraps the caller's bytes without copying them, so they must stay valid until the read is
    // done.
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {};
    // Widened before multiplying: 70000 × 70000 is 4,900,000,000, more than a 32-bit int holds.
    if (static_cast<long long>(size.width()) * size.height() > maxPixels) return {};
    // Four bytes a pixel and a little over, in whole megabytes.
    reader.setAllocationLimit(static_cast<int>(std::min<long long>(maxPixels * 4 / (1024 * 1024) + 8, 1 << 20)));
    QImage image;
    if (!reader.read(&image)) return {};
    return image;
}

}  // namespace corvane
