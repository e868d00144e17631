#pragma once
// Pictures from outside (contact photos, pasted or dropped images) decoded as pictures only: the
// format is told from the bytes' own signature, and only that raster decoder runs, never one Qt
// would otherwise pick from the content (a PDF or SVG "photo" would run a document renderer).
// The size is read from the header first, so a small file that unpacks into gigabytes is refused
// unread, and the decoder's allocation is bounded as well.
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace corvane {

class PictureDecoder {
public:
    // "png", "jpeg", "gif", "bmp" or "webp" by the bytes' signature; empty for anything else.
    static QByteArray formatOf(QByteArrayView bytes);
    // The picture, or a null image for bytes of no format above, that don't decode, or whose
    // header says more than `maxPixels` pixels.
    static QImage decode(QByteArrayView bytes, long long maxPixels);
};

}  // namespace corvane
