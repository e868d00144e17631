/*
 * Reads each chosen file into memory and sorts it by outcome into loaded, failed or too large.
 * readRegularFile does the work on one open descriptor, and its outcome alone decides the list. A
 * loaded file gets its type from mimeTypeFor, which looks at the name and not the bytes. Nothing
 * is kept between calls, and one refused file doesn't stop those after it.
 */
#include "Writing/core/ComposeAttachmentReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "Support/Text.h"
#include "Support/Uuid.h"

namespace corvane {

namespace {

// `failed` covers a file that can't be opened, isn't regular or breaks off with a read error;
// `tooLarge` covers one over the limit at the start as well as one that grows past it while being
// read.
enum class ReadOutcome { read, failed, tooLarge };

// Opens without following the wait a pipe or device would impose, checks on the open file that it
// is a regular one, and reads at most limit + 1 bytes.
ReadOutcome readRegularFile(const std::filesystem::path& file, std::uint64_t limit, std::string& out) {
    // O_CLOEXEC keeps the descriptor from programs started meanwhile, and O_NOCTTY keeps a
    // terminal device from becoming the process's controlling terminal.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return ReadOutcome::failed;
    // Closes the descriptor on every return below. The number sits on the heap because a
    // unique_ptr hands its deleter a pointer.
    const std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* p) {
        ::close(*p);
        delete p;
    });
    struct stat status {};
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced in between. A folder can be opened for reading and is refused here.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return ReadOutcome::failed;
    // Refused before any memory is set aside for it.
    if (static_cast<std::uint64_t>(status.st_size) > limit) return ReadOutcome::tooLarge;
    out.resize(static_cast<std::size_t>(status.st_size));
    std::size_t have = 0;
    while (true) {
        if (have == out.size()) {
            // Grown since it was measured: read on, but never past the limit's one byte more.
            if (have > limit) return ReadOutcome::tooLarge;
            // There must be room before each read, since a read of zero bytes returns 0 and would
            // look like the end. With a limit of 100 and a 10-byte file, the first read fills the
            // buffer, it grows to 101, and the next read returns 0. A file of exactly 100 bytes
            // gets one byte of room, which shows whether it goes on.
            out.resize(std::min<std::uint64_t>(limit + 1, have + 65536));
        }
        const ssize_t got = ::read(fd, out.data() + have, out.size() - have);
        if (got < 0) {
            // A signal came before any data; nothing is lost by asking again.
            if (errno == EINTR) continue;
            return ReadOutcome::failed;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    if (have > limit) return ReadOutcome::tooLarge;
    // Cuts off the spare room, and also the rest of a file that shrank after it was measured.
    out.resize(have);
    return ReadOutcome::read;
}

// The extensions people commonly attach, in lower case, with the type mail programs expect.
constexpr std::array<std::pair<std::string_view, std::string_view>, 62> kTypes{{
    {"7z", "application/x-7z-compressed"},
    {"aac", "audio/aac"},
    {"avi", "video/x-msvideo"},
    {"avif", "image/avif"},
    {"bmp", "image/bmp"},
    {"bz2", "application/x-bzip2"},
    {"css", "text/css"},
    {"csv", "text/csv"},
    {"doc", "application/msword"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"eml", "message/rfc822"},
    {"epub", "application/epub+zip"},
    {"flac", "audio/flac"},
    {"gif", "image/gif"},
    {"gz", "application/gzip"},
    {"heic", "image/heic"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"ics", "text/calendar"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"js", "text/javascript"},
    {"json", "application/json"},
    {"key", "application/vnd.apple.keynote"},
    {"log", "text/plain"},
    {"m4a", "audio/mp4"},
    {"md", "text/markdown"},
    {"mid", "audio/midi"},
    {"mkv", "video/x-matroska"},
    {"mov", "video/quicktime"},
    {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},
    {"mpeg", "video/mpeg"},
    {"numbers", "application/vnd.apple.numbers"},
    {"odp", "application/vnd.oasis.opendocument.presentation"},
    {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
    {"odt", "application/vnd.oasis.opendocument.text"},
    {"ogg", "audio/ogg"},
    {"pages", "application/vnd.apple.pages"},
    {"pdf", "application/pdf"},
    {"png", "image/png"},
    {"ppt", "application/vnd.ms-powerpoint"},
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {"rar", "application/vnd.rar"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"tar", "application/x-tar"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"tsv", "text/tab-separated-values"},
    {"txt", "text/plain"},
    {"vcf", "text/vcard"},
    {"wav", "audio/wav"},
    {"webm", "video/webm"},
    {"webp", "image/webp"},
    {"xls", "application/vnd.ms-excel"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"xml", "application/xml"},
    {"yaml", "application/yaml"},
    {"yml", "application/yaml"},
    {"zip", "application/zip"},
}};

}  // namespace

// The last dot counts: "backup.tar.gz" gives "gz" and so application/gzip. A name ending in a dot
// has an empty extension, which no entry matches, so it gets the general type.
std::string ComposeAttachmentReader::mimeTypeFor(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    // No extension, or a hidden file's name with none after its leading dot.
    if (dot == std::string_view::npos || dot == 0) return "application/octet-stream";
    // The table is in lower case and compared exactly; this is what lets "Photo.JPG" find
    // image/jpeg.
    const std::string extension = text::lowercased(fileName.substr(dot + 1));
    for (const auto& [known, type] : kTypes)
        if (known == extension) return std::string(type);
    return "application/octet-stream";
}

ComposeAttachmentReadResult ComposeAttachmentReader::readAttachments(
    const std::vector<std::filesystem::path>& files, std::uint64_t sizeLimit) {
    ComposeAttachmentReadResult result;
    for (const auto& file : files) {
        // The last part of the path alone, so neither the attachment nor a refusal carries the
        // folder it came from.
        const std::string name = file.filename().string();
        // New for each file: a failed read can leave part of a file in it, which is dropped here.
        std::string data;
        switch (readRegularFile(file, sizeLimit, data)) {
            case ReadOutcome::failed:
                result.failed.push_back(name);
                // Goes on to the next file, while the `break` below leaves only the switch and
                // reaches the loading step.
                continue;
            case ReadOutcome::tooLarge:
                result.tooLarge.push_back(name);
                continue;
            case ReadOutcome::read:
                break;
        }
        // The bytes are moved, not copied. A path given twice becomes two attachments, each with
        // its own id.
        result.loaded.push_back(
            std::make_shared<const OutgoingAttachment>(Uuid::random(), name, mimeTypeFor(name), std::move(data)));
    }
    return result;
}

}  // namespace corvane
