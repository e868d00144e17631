#pragma once
// Attachment names and files from a sender: names cleaned so they are safe as file names,
// risky types (applications, scripts, active documents) recognised, and attachments written to
// private temporary files for previewing or opening.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>

namespace corvane::AttachmentSafety {

// Lower-case extensions (no full stop) of files that run code or open as active content.
const std::unordered_set<std::string_view>& riskyExtensions();
// Lower-case MIME types of the same kinds of content.
const std::unordered_set<std::string_view>& riskyMIMETypes();

// A name safe to use as one file name: controls, format and private-use characters dropped,
// path separators and colons as "-", leading full stops and spaces and trailing full stops and
// spaces removed, at most 200 UTF-8 bytes; "attachment" when nothing is left. Never empty and
// never beginning with a full stop.
std::string sanitizedFilename(std::string_view filename);

// The name cut to at most maxLength UTF-8 bytes on a character boundary, keeping an extension of
// up to 20 bytes; a longer extension is cut with the rest, and so is one that would leave no room
// for the stem (the result never begins with the extension's full stop).
std::string truncatedFileName(std::string_view filename, std::size_t maxLength);

// The lower-cased extension of the cleaned name, without the full stop; empty when it has none.
std::string fileExtension(std::string_view filename);

// True when the (last) extension of the cleaned name, the text after the last full stop of the
// whole name (a leading one included: ".desktop"), or the MIME type is a risky one.
bool isExecutableOrScript(std::string_view filename, std::string_view mimeType);
// True when the risky mark is a program, script, installer or extension, not an active document
// (a page, a macro document or a link file): such a file is offered for saving only.
bool isProgram(std::string_view filename, std::string_view mimeType);

// "msg-" and the FNV-1a 64-bit hash of the key as 16 lower-case hexadecimal digits.
std::string directoryName(std::string_view messageKey);

// Writes the attachment to root/msg-…/att-…/<cleaned name> and returns that path. Folders are
// made owner-only and checked to belong to this user; nothing on the way below root is
// followed if it is a symbolic link (a link planted at the file's name is removed, its target is
// never touched); the file is written atomically with mode 0600. The same keys always give the
// same path. Pass SecureFileSystem::temporaryDirectory() or a folder below it as root.
std::expected<std::filesystem::path, std::error_code> writeForOpening(std::string_view data,
                                                                      std::string_view filename,
                                                                      std::string_view messageKey,
                                                                      std::string_view attachmentID,
                                                                      const std::filesystem::path& root);

}  // namespace corvane::AttachmentSafety
