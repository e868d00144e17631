#pragma once
// Dropped and pasted images on their way into the body, read off the main thread: regular files
// only, at most 100 MiB, dimensions checked before anything is decoded. PNG, JPEG and GIF keep
// their bytes; other kinds Qt decodes here become PNG; anything else (HEIC and raw photos
// included, which Qt can't decode here) is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

namespace corvane {

struct InlineImageImport {
    static constexpr std::uintmax_t maxFileSize = 104'857'600;

    struct Normalized {
        std::string data;
        std::string mimeType;   // "image/png", "image/jpeg", "image/gif"
        std::string extension;  // "png", "jpg", "gif"
    };
    // One file or pasted image after reading.
    struct Item {
        QString path;  // empty for pasted data
        QString stem;  // the file name without extension; "Image" for pasted data
        enum class Outcome : std::uint8_t { image, notAnImage, unreadable } outcome = Outcome::notAnImage;
        Normalized image;  // for `image`
        QImage decoded;    // for `image`: what the editor shows
    };

    // The bytes to send for image data, or none when they aren't a usable image.
    static std::optional<Normalized> normalize(const std::string& bytes);
    // Reads the files (paths) in order; blocking, run it off the main thread. A path that is not
    // an image by its name, not a regular file, larger than the limit or unreadable is left for
    // the owner to attach (`notAnImage`); an image whose bytes don't pass is `unreadable`.
    static std::vector<Item> readFiles(const std::vector<QString>& paths);
    // The same for image data taken from the clipboard.
    static Item readData(const std::string& bytes);
};

}  // namespace corvane
