/*
 * Keeps one settings value that holds a folder path: remember() writes the parent folder of the
 * first picked file, and start() reads it back and tests it again, since the folder may have gone
 * in the meantime.
 */
#include "Shell/core/AttachFolder.h"

#include <system_error>

#include "Platform/DefaultsDomain.h"

namespace corvane {

AttachFolder::AttachFolder(std::shared_ptr<DefaultsDomain> defaults, std::filesystem::path home)
    : defaults_(std::move(defaults)), home_(std::move(home)) {}

std::filesystem::path AttachFolder::start() const {
    if (defaults_) {
        if (const auto last = defaults_->text(defaultsKey); last && !last->empty()) {
            std::error_code error;
            const std::filesystem::path folder(*last);
            // The error_code overload makes an unreadable folder count as no folder instead of
            // throwing.
            if (folder.is_absolute() && std::filesystem::is_directory(folder, error)) return folder;
        }
    }
    return home_;
}

void AttachFolder::remember(const std::vector<std::filesystem::path>& files) {
    if (!defaults_ || files.empty()) return;
    const auto folder = files.front().parent_path();
    if (folder.empty() || !folder.is_absolute()) return;
    (void)defaults_->set(defaultsKey, folder.string());
}

}  // namespace corvane
