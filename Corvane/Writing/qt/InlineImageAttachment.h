#pragma once
// One inline image of the rich body: the bytes as they will be sent, their type, the file name and
// the Content-ID the HTML refers to it by (as written, not normalised). The document keeps only a
// "cid:" image reference; the editor keeps these records beside it by normalised Content-ID.
#include <optional>
#include <string>
#include <unordered_map>

#include <QSizeF>

class QImage;

namespace corvane {

struct InlineImageAttachment {
    std::string contentID;
    std::string imageData;
    std::string mimeType;
    std::string filename;

    // The size the image is shown at: the document's own width and height when both are 1 or
    // more; else the natural size (pixels, never above them), 560 wide at most with the height
    // scaled, each side at least 1; 120 x 90 for bytes that don't decode.
    // Most pixels an image may have to be decoded: its dimensions are read from the header first,
    // so a small file that unpacks into gigabytes (a decompression bomb) is refused unread.
    static constexpr long long maxPixels = 64LL * 1024 * 1024;
    // The decoded image, or a null one for bytes that aren't a picture (PictureDecoder) or that
    // are larger than maxPixels.
    static QImage decode(const std::string& bytes);

    static QSizeF displaySize(const QImage& image, std::optional<std::int64_t> width,
                              std::optional<std::int64_t> height);
};

// The images of one body by normalised Content-ID.
using InlineImageMap = std::unordered_map<std::string, InlineImageAttachment>;

}  // namespace corvane
