#pragma once
// The folder "Corvane Attachments" in the per-user temporary folder, where opened attachments are
// copied for other programs. What a previous run left there is cleared at launch without making
// launch wait, and the folder goes at quit.
#include <filesystem>
#include <string_view>

#include "Trust/SecureTempFile.h"

namespace corvane {

struct TemporaryAttachments {
    // The one folder every temporary attachment copy is written into.
    static constexpr std::string_view folderName = SecureTempFile::attachmentsFolderName;

    // now: removes the folder at once. Otherwise renames it aside ("Corvane Attachments " and a
    // new UUID) and deletes that in the background. Errors are ignored.
    static void clear(bool now);
    // The same inside `parent`; the background deletion is joined before returning when `wait`.
    static void clear(const std::filesystem::path& parent, bool now, bool wait = false);
};

}  // namespace corvane
