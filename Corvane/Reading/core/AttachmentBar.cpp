/*
 * Turns a message's attachments into chips and wording for display, and writes their bytes to
 * disk. Both save paths go through one writer, which finishes and syncs a temporary file before
 * the target name appears. Saving one file lets it replace what is there; saving all first picks
 * names free in the folder and forbids replacement. The risk check that words a chip also sets the
 * permissions of the written file, so the warning and the file mode agree.
 */
#include "Reading/core/AttachmentBar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "MIME/AttachmentSafety.h"
#include "Platform/SecureFileSystem.h"
#include "Reader/AttachmentNaming.h"

namespace corvane {

namespace {

// Judged on both the name and the declared type, as the sender gave them, not on the cleaned name
// a chip shows.
bool isRisky(const MailAttachment& attachment) {
    return AttachmentSafety::isExecutableOrScript(attachment.filename, attachment.mimeType);
}

// Reads errno, so it must run right after the failing call, before another call can change it.
std::error_code lastError() { return {errno, std::generic_category()}; }

// Writes the data to a hidden file beside `target` and moves it into place: replacing `target`
// when allowed, else only when nothing is there. Risky files get no execute permission and are
// readable by the owner alone.
std::expected<void, std::error_code> writeInPlace(const std::string& data, const std::filesystem::path& target,
                                                  bool replace, bool risky) {
    // The temporary file shares the target's folder because rename() and link() can't cross file
    // systems. The process id keeps two running copies of the app from picking the same name.
    const auto temporary = target.parent_path() / (".corvane-" + std::to_string(::getpid()) + "-" + target.filename().string());
    // The 0666 mask drops execute bits: a default of 0755 becomes 0644.
    const mode_t mode = risky ? 0600 : SecureFileSystem::defaultFileMode() & 0666;
    // O_EXCL makes the open fail if the temporary name is taken, so an existing file is never
    // written through.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return std::unexpected(lastError());
    std::size_t written = 0;
    // write() may take fewer bytes than asked, so the loop goes on from the count already written.
    while (written < data.size()) {
        const auto got = ::write(fd, data.data() + written, data.size() - written);
        if (got < 0) {
            // Kept before the cleanup, since close() and unlink() may overwrite errno.
            const auto error = lastError();
            ::close(fd);
            ::unlink(temporary.c_str());
            return std::unexpected(error);
        }
        written += std::size_t(got);
    }
    // open() applies the process umask, so fchmod() sets the exact mode. The data is synced before
    // the move, so the final name doesn't appear ahead of its content.
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0 || ::close(fd) != 0) {
        const auto error = lastError();
        ::unlink(temporary.c_str());
        return std::unexpected(error);
    }
    // link() never replaces: an existing file keeps its content and the save reports it.
    const int moved = replace ? ::rename(temporary.c_str(), target.c_str()) : ::link(temporary.c_str(), target.c_str());
    const auto error = lastError();
    // After link() the file has two names and the temporary one must go; after a successful
    // rename() it is already gone.
    if (!replace || moved != 0) ::unlink(temporary.c_str());
    if (moved != 0) return std::unexpected(error);
    return {};
}

}  // namespace

std::vector<AttachmentBar::Chip> AttachmentBar::chips(const std::vector<MailAttachment>& attachments) {
    std::vector<Chip> out;
    out.reserve(attachments.size());
    for (const auto& attachment : attachments) {
        Chip chip;
        chip.id = attachment.id;
        chip.name = AttachmentSafety::sanitizedFilename(attachment.filename);
        chip.byteCount = std::int64_t(attachment.data.size());
        chip.risky = isRisky(attachment);
        chip.program = AttachmentSafety::isProgram(attachment.filename, attachment.mimeType);
        chip.help = chip.name + (chip.risky ? ": an app or script. Click to preview; opening it asks first."
                                            : ": click to preview, drag to a folder to save");
        chip.openTitle = chip.risky ? "Open…" : "Open";
        out.push_back(std::move(chip));
    }
    return out;
}

std::string AttachmentBar::accessibleLabel(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " attachment" : " attachments");
}

std::string AttachmentBar::riskyTitle(const std::string& name) { return "“" + name + "” is an app, installer or script."; }

std::string AttachmentBar::riskyText() {
    return "Opening it could run code sent by the sender. Corvane saves it without permission to run, but only open it "
           "if you expected this file from someone you trust.";
}

std::string AttachmentBar::saveAllMessage(std::size_t count) {
    return "Choose a folder for " + std::to_string(count) + " attachments. Files already there are kept.";
}

std::expected<std::filesystem::path, std::error_code> AttachmentBar::save(const MailAttachment& attachment,
                                                                          const std::filesystem::path& path) {
    // The old file stays whole until the final rename, so a failed write leaves it as it was.
    if (auto written = writeInPlace(attachment.data, path, true, isRisky(attachment)); !written)
        return std::unexpected(written.error());
    return path;
}

std::expected<std::vector<std::filesystem::path>, std::error_code>
AttachmentBar::saveAll(const std::vector<MailAttachment>& attachments, const std::filesystem::path& folder) {
    std::set<std::string> existing;
    std::error_code error;
    // The error code overloads report a missing or unreadable folder without throwing; the loop
    // ends on the first error.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        existing.insert(it->path().filename().string());
    if (error) return std::unexpected(error);
    std::vector<std::string> names;
    for (const auto& attachment : attachments) names.push_back(attachment.filename);
    const auto unique = AttachmentNaming::uniqueNames(names, existing);
    std::vector<std::filesystem::path> written;
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        // Names and attachments are paired by index, so the two lists must keep the same order and
        // length.
        const auto target = folder / unique[i];
        // A file that took the name after the folder was listed makes this fail instead of being
        // replaced.
        if (auto done = writeInPlace(attachments[i].data, target, false, isRisky(attachments[i])); !done)
            return std::unexpected(done.error());
        written.push_back(target);
    }
    return written;
}

}  // namespace corvane
