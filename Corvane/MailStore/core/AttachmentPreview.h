#pragma once
// The one private folder every temporary attachment copy goes to ("Corvane Attachments" in the
// user's runtime folder, owner-only): one folder per account (its id, or "Other" for a message key
// without one), and in it one folder per use, so the copies of a preview, of an Open and of a drag
// never share a file: closing the preview removes only its own copies, never a file another
// program or a drop target is still reading. Each drag gets a fresh folder of its own. The whole
// folder is cleared at launch and quit (TemporaryAttachments) and an account's part when the
// account is removed. Also what kind of preview an attachment gets.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "MIME/MailAttachment.h"
#include "Support/Uuid.h"

namespace corvane::AttachmentPreview {

enum class Use { preview, open, drag };

// The account part of a message key ("<account id>/…"): the id in upper case when the part
// before the first "/" is one, else "Other".
std::string accountFolderName(std::string_view messageKey);

// Writes the attachment's private copy for this use below `base` (made owner-only; files 0600)
// and returns its path. The same attachment of the same message lands on the same path for a
// preview or an Open; a drag always on a new one.
std::expected<std::filesystem::path, std::error_code> temporaryCopy(const MailAttachment& attachment,
                                                                    std::string_view messageKey, Use use,
                                                                    const std::filesystem::path& base);
// The same in the app's folder.
std::expected<std::filesystem::path, std::error_code> temporaryCopy(const MailAttachment& attachment,
                                                                    std::string_view messageKey, Use use);

// Removes the account's copies, every use; errors are ignored. The "Other" folder stays.
void removeTemporaryFiles(const Uuid& account, const std::filesystem::path& base);
void removeTemporaryFiles(const Uuid& account);

// How the preview shows an attachment, from its name's extension or its type.
enum class Kind { image, pdf, text, other };
Kind kindOf(const MailAttachment& attachment);

}  // namespace corvane::AttachmentPreview
