#pragma once
// The attachment row under a message: one chip per attachment (its cleaned name, size, whether it
// could run code), the texts around them, and the file work behind Open, Save and Save All. A
// risky file is written without permission to run, so opening it never starts it directly.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "MIME/MailAttachment.h"

namespace corvane {

struct AttachmentBar {
    struct Chip {
        std::string id;
        // The cleaned file name, the only one shown or written.
        std::string name;
        std::int64_t byteCount = 0;
        bool risky = false;
        // A program, script or installer: offered for saving only.
        bool program = false;
        std::string help;
        // "Open…" for a risky file (it asks first), else "Open".
        std::string openTitle;
    };

    static std::vector<Chip> chips(const std::vector<MailAttachment>& attachments);
    // "1 attachment", "3 attachments".
    static std::string accessibleLabel(std::size_t count);
    // The risky-open question: its title and text.
    static std::string riskyTitle(const std::string& name);
    static std::string riskyText();
    static std::string saveAllMessage(std::size_t count);

    // The file at `path`, replacing one the user agreed to replace.
    static std::expected<std::filesystem::path, std::error_code> save(const MailAttachment& attachment,
                                                                      const std::filesystem::path& path);
    // Every attachment into `folder` under a free name ("report 2.pdf"), never over an existing
    // file; stops at the first failure, keeping what was written. The written files, in order.
    static std::expected<std::vector<std::filesystem::path>, std::error_code>
    saveAll(const std::vector<MailAttachment>& attachments, const std::filesystem::path& folder);
};

}  // namespace corvane
