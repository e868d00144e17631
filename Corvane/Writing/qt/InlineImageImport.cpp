/*
 * Turns file paths or pasted bytes into items holding both the bytes to send and the picture to
 * show. Files are screened by name and read whole; pasted data joins them at the next step, and
 * from there both take the same path through format detection and decoding. An item counts as an
 * image only once its bytes have decoded.
 */
#include "Writing/qt/InlineImageImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>

#include "Writing/qt/InlineImageAttachment.h"

namespace corvane {

namespace {

// The whole file when it is a regular file within the limit.
std::optional<std::string> readRegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the type check below
    // then turns it away.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> result;
    struct stat info {};
    // Asked of the open descriptor, not the path, so type and size belong to the very file that is
    // read.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uintmax_t>(info.st_size) <= InlineImageImport::maxFileSize) {
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            // On an error or an early end, as when the file shrank after fstat, the count falls
            // short and nothing is returned.
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (done == bytes.size()) result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

}  // namespace

std::optional<InlineImageImport::Normalized> InlineImageImport::normalize(const std::string& bytes) {
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    // The kind comes from the content: a PNG named photo.jpg is still sent as image/png.
    const QByteArray kind = QImageReader(&buffer).format().toLower();
    if (kind.isEmpty()) return std::nullopt;
    if (kind == "png") return Normalized{bytes, "image/png", "png"};
    if (kind == "jpeg" || kind == "jpg") return Normalized{bytes, "image/jpeg", "jpg"};
    if (kind == "gif") return Normalized{bytes, "image/gif", "gif"};
    const QImage image = InlineImageAttachment::decode(bytes);
    if (image.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer out(&png);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG")) return std::nullopt;
    return Normalized{png.toStdString(), "image/png", "png"};
}

InlineImageImport::Item InlineImageImport::readData(const std::string& bytes) {
    Item item;
    item.stem = QStringLiteral("Image");
    item.outcome = Item::Outcome::unreadable;
    auto normalized = normalize(bytes);
    if (!normalized) return item;
    // Kept formats pass without being decoded; the editor still needs the picture to show, and a
    // picture beyond the pixel limit is refused here like one that doesn't decode.
    item.decoded = InlineImageAttachment::decode(normalized->data);
    if (item.decoded.isNull()) return item;
    item.image = std::move(*normalized);
    item.outcome = Item::Outcome::image;
    return item;
}

std::vector<InlineImageImport::Item> InlineImageImport::readFiles(const std::vector<QString>& paths) {
    static const QMimeDatabase types;
    std::vector<Item> items;
    items.reserve(paths.size());
    for (const QString& path : paths) {
        Item item;
        item.path = path;
        const QString name = QFileInfo(path).fileName();
        const auto dot = name.lastIndexOf(QLatin1Char('.'));
        // A leading dot starts no extension: "a.b.png" gives "a.b", ".png" stays ".png".
        item.stem = dot > 0 ? name.left(dot) : name;
        const bool image = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().startsWith(u"image/");
        if (image) {
            // If the read fails, the item keeps its default outcome, notAnImage.
            if (auto bytes = readRegularFile(path)) {
                // readData sets its own stem and no path, so both are filled in again.
                Item read = readData(*bytes);
                read.path = path;
                read.stem = item.stem;
                item = std::move(read);
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace corvane
