/*
 * Empties the attachments folder either in place or by renaming it first, so that the slow
 * deletion happens on a thread of its own.
 */
#include "Shell/core/TemporaryAttachments.h"

#include <system_error>
#include <thread>

#include "Platform/SecureFileSystem.h"
#include "Support/Uuid.h"

namespace corvane {

void TemporaryAttachments::clear(bool now) {
    if (auto parent = SecureFileSystem::temporaryDirectory()) clear(*parent, now);
}

void TemporaryAttachments::clear(const std::filesystem::path& parent, bool now, bool wait) {
    std::error_code error;
    const auto folder = parent / folderName;
    if (now) {
        std::filesystem::remove_all(folder, error);
        return;
    }
    // Looks at the entry itself, so a dangling link with this name counts as present.
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder, error))) return;
    std::string asideName(folderName);
    asideName += ' ';
    asideName += Uuid::random().string();
    auto aside = parent / asideName;
    // Once renamed, the usual name is free for new copies while the old ones are being deleted.
    std::filesystem::rename(folder, aside, error);
    if (error) return;
    std::thread deletion([aside = std::move(aside)] {
        std::error_code ignored;
        std::filesystem::remove_all(aside, ignored);
    });
    wait ? deletion.join() : deletion.detach();
}

}  // namespace corvane
