#include "Writing/core/ComposeAttachmentReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "Support/Uuid.h"

namespace corvane {

namespace {

enum class ReadOutcome { read, failed, tooLarge };

// Opens without following the wait a pipe or device would impose, checks on the open file that it
// is a regular one, and reads at most limit + 1 bytes.
ReadOutcome readRegularFile(const std::filesystem::path& file, std::uint64_t limit, std::string& out) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return ReadOutcome::failed;
    const std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* p) {
        ::close(*p);
        delete p;
    });
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return ReadOutcome::failed;
    if (static_cast<std::uint64_t>(status.st_size) > limit) return ReadOutcome::tooLarge;
    out.resize(static_cast<std::size_t>(status.st_size));
    std::size_t have = 0;
    while (true) {
        if (have == out.size()) {
            // Grown since it was measured: read on, but never past the limit's one byte more.
            if (have > limit) return ReadOutcome::tooLarge;
            out.resize(std::min<std::uint64_t>(limit + 1, have + 65536));
        }
        const ssize_t got = ::read(fd, out.data() + have, out.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            return ReadOutcome::failed;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    if (have > limit) return ReadOutcome::tooLarge;
    out.resize(have);
    return ReadOutcome::read;
}

}  // namespace

ComposeAttachmentReadResult ComposeAttachmentReader::readAttachments(
    const std::vector<std::filesystem::path>& files, const MimeTypeOf& mimeTypeOf, std::uint64_t sizeLimit) {
    ComposeAttachmentReadResult result;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        std::string data;
        switch (readRegularFile(file, sizeLimit, data)) {
            case ReadOutcome::failed:
                result.failed.push_back(name);
                continue;
            case ReadOutcome::tooLarge:
                result.tooLarge.push_back(name);
                continue;
            case ReadOutcome::read:
                break;
        }
        std::string mimeType = mimeTypeOf ? mimeTypeOf(file) : std::string();
        result.loaded.push_back(std::make_shared<const OutgoingAttachment>(
            Uuid::random(), name, std::move(mimeType), std::move(data)));
    }
    return result;
}

}  // namespace corvane
