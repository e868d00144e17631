#include "MIME/AttachmentSafety.h"
#include "Support/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include <fmt/format.h>

#include "MIME/MIMEType.h"
#include "Platform/SecureFileSystem.h"
#include "Support/Text.h"
#include "Support/Uuid.h"

namespace corvane::AttachmentSafety {
namespace {

constexpr std::size_t kMaxFilenameBytes = 200;
constexpr std::size_t kMaxKeptExtensionBytes = 20;

// The text after the last full stop of the last path component; empty when there is none,
// when the component ends with the full stop, or when its only full stop is its first
// character (a hidden file's name is not an extension).
std::string_view pathExtension(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::string_view component = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::size_t dot = component.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return component.substr(dot + 1);
}

// The largest prefix of s that ends on a character boundary and holds at most limit bytes.
std::size_t characterBoundaryAtOrBefore(std::string_view s, std::size_t limit) {
    if (limit >= s.size()) return s.size();
    if (limit == 0) return 0;
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, s.data(), static_cast<int64_t>(s.size()), &status);
    std::unique_ptr<UText, decltype(&utext_close)> textGuard(utext, &utext_close);
    UBreakIterator* iterator = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> iteratorGuard(iterator, &ubrk_close);
    if (U_FAILURE(status)) return 0;
    ubrk_setUText(iterator, utext, &status);
    if (U_FAILURE(status)) return 0;
    // Start from a scalar boundary: the iterator's answers for offsets inside a scalar move
    // to that scalar's start first.
    while (limit > 0 && (static_cast<unsigned char>(s[limit]) & 0xC0) == 0x80) --limit;
    if (ubrk_isBoundary(iterator, static_cast<int32_t>(limit))) return limit;
    const int32_t boundary = ubrk_preceding(iterator, static_cast<int32_t>(limit));
    return boundary == UBRK_DONE || boundary < 0 ? 0 : static_cast<std::size_t>(boundary);
}

bool isDroppedCategory(char32_t c) {
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
            return true;
        default:
            return false;
    }
}

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::unexpected<std::error_code> lastError() {
    return std::unexpected(std::error_code(errno, std::generic_category()));
}

}  // namespace

const std::unordered_set<std::string_view>& riskyExtensions() {
    static const std::unordered_set<std::string_view> extensions{
        "app",          "pkg",        "mpkg",        "dmg",
        "iso",          "img",        "sparseimage", "sparsebundle",
        "toast",        "prefpane",   "saver",       "plugin",
        "bundle",       "kext",       "osax",        "xpc",
        "qlgenerator",  "mdimporter", "appex",       "framework",
        "dylib",        "so",         "o",           "command",
        "tool",         "sh",         "bash",        "zsh",
        "csh",          "tcsh",       "ksh",         "fish",
        "py",           "pyc",        "pl",          "rb",
        "php",          "lua",        "tcl",         "js",
        "mjs",          "jse",        "vbs",         "vbe",
        "ws",           "wsf",        "wsh",         "ps1",
        "psm1",         "scpt",       "scptd",       "applescript",
        "workflow",     "action",     "terminal",    "term",
        "fileloc",      "webloc",     "inetloc",     "afploc",
        "ftploc",       "url",        "desktop",     "shortcut",
        "mobileconfig", "jar",        "jnlp",        "class",
        "exe",          "com",        "bat",         "cmd",
        "msi",          "msp",        "scr",         "pif",
        "cpl",          "hta",        "lnk",         "reg",
        "vb",           "docm",       "dotm",        "xlsm",
        "xltm",         "xlam",       "pptm",        "potm",
        "ppam",         "ppsm",       "htm",         "html",
        "xhtml",        "shtml",      "mht",         "mhtml",
        "webarchive",   "svg",        "svgz",
        "run",          "appimage",   "deb",         "rpm",
        "snap",         "flatpakref", "flatpak",     "flatpakrepo",
        "bin",          "xpi",        "crx",         "plasmoid",
        "kwinscript",
        // PostScript is a program its viewer runs.
        "ps"};
    return extensions;
}

const std::unordered_set<std::string_view>& riskyMIMETypes() {
    static const std::unordered_set<std::string_view> types{"application/x-sh",
                                                            "application/x-shellscript",
                                                            "application/x-csh",
                                                            "text/x-shellscript",
                                                            "application/x-executable",
                                                            "application/x-mach-binary",
                                                            "application/x-msdownload",
                                                            "application/x-msdos-program",
                                                            "application/x-ms-installer",
                                                            "application/x-apple-diskimage",
                                                            "application/java-archive",
                                                            "application/x-java-archive",
                                                            "application/x-java-jnlp-file",
                                                            "application/vnd.apple.installer+xml",
                                                            "application/x-newton-compatible-pkg",
                                                            "application/javascript",
                                                            "text/javascript",
                                                            "application/x-python",
                                                            "text/x-python",
                                                            "application/x-perl",
                                                            "text/x-perl",
                                                            "application/x-ruby",
                                                            "text/x-ruby",
                                                            "application/x-apple-aspen-config",
                                                            "text/html",
                                                            "application/xhtml+xml",
                                                            "image/svg+xml",
                                                            "application/x-desktop",
                                                            "application/vnd.appimage",
                                                            "application/vnd.debian.binary-package",
                                                            "application/x-rpm"};
    return types;
}

namespace {

// The name's scalars as sanitizedFilename keeps them, before any trimming.
std::string mappedFilename(std::string_view filename) {
    std::string mapped;
    mapped.reserve(filename.size());
    for (std::size_t i = 0; i < filename.size();) {
        const char32_t c = text::nextScalar(filename, i);
        if (c == '\t' || c == '\n' || c == '\r')
            mapped.push_back(' ');
        else if (isDroppedCategory(c))
            continue;
        else if (c == '/' || c == ':' || c == '\\')
            mapped.push_back('-');
        else if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE))
            mapped.push_back(' ');
        else
            text::appendScalar(mapped, c);
    }
    return mapped;
}

}  // namespace

std::string sanitizedFilename(std::string_view filename) {
    const std::string mapped = mappedFilename(filename);
    std::string_view name = mapped;
    // Full stops and spaces may alternate (". .desktop"): trim both until neither leads.
    while (true) {
        name = text::trimWhitespace(name);
        if (!name.starts_with('.')) break;
        name.remove_prefix(1);
    }
    while (name.ends_with('.') || name.ends_with(' ')) name.remove_suffix(1);
    name = text::trimWhitespace(name);
    if (name.empty()) return "attachment";
    return truncatedFileName(name, kMaxFilenameBytes);
}

std::string truncatedFileName(std::string_view filename, std::size_t maxLength) {
    if (filename.size() <= maxLength) return std::string(filename);
    const std::string repaired = text::isValidUtf8(filename) ? std::string() : text::repairUtf8(filename);
    const std::string_view name = repaired.empty() ? filename : std::string_view(repaired);
    if (name.size() <= maxLength) return std::string(name);

    const std::string_view extension = pathExtension(name);
    std::string suffix;
    std::string_view stem = name;
    if (!extension.empty() && extension.size() <= kMaxKeptExtensionBytes) {
        suffix = "." + std::string(extension);
        stem = name.substr(0, name.size() - suffix.size());
    }
    if (suffix.size() < maxLength) {
        const std::size_t keep = characterBoundaryAtOrBefore(stem, maxLength - suffix.size());
        if (keep > 0) return std::string(stem.substr(0, keep)) + suffix;
    }
    // No room for any of the stem: the extension alone would make a hidden file (".desktop"), so
    // the name is cut from its start instead, at a scalar boundary when one character is too long.
    std::size_t keep = characterBoundaryAtOrBefore(name, maxLength);
    if (keep == 0) {
        keep = maxLength;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    }
    return std::string(name.substr(0, keep));
}

std::string fileExtension(std::string_view filename) {
    return text::lowercased(pathExtension(sanitizedFilename(filename)));
}

namespace {

// Risky content that opens as a document (active pages, macros, links) rather than running as a
// program: the risky-file question may still let it open.
bool isActiveDocument(std::string_view extensionOrType) {
    static const std::unordered_set<std::string_view> documents{
        "docm", "dotm", "xlsm", "xltm", "xlam", "pptm", "potm", "ppam", "ppsm", "htm", "html", "xhtml", "shtml",
        "mht", "mhtml", "webarchive", "svg", "svgz", "fileloc", "webloc", "inetloc", "afploc", "ftploc", "url",
        "ps", "text/html", "application/xhtml+xml", "image/svg+xml"};
    return documents.contains(extensionOrType);
}

// The risky extension or type the attachment has (its last extension, then what follows the
// last full stop of the whole name, then the type); empty when none.
std::string riskyMark(std::string_view filename, std::string_view mimeType) {
    if (auto extension = fileExtension(filename); riskyExtensions().contains(extension)) return extension;
    // The whole name too: whatever follows its last full stop, even a leading one (".desktop"
    // names a hidden file that is still a launcher), and however cleaning would shorten it.
    const std::string mapped = mappedFilename(filename);
    std::string_view whole = mapped;
    while (whole.ends_with('.') || whole.ends_with(' ')) whole.remove_suffix(1);
    if (const std::size_t dot = whole.rfind('.'); dot != std::string_view::npos) {
        std::string extension = text::lowercased(text::trimWhitespace(whole.substr(dot + 1)));
        if (riskyExtensions().contains(extension)) return extension;
    }
    if (auto type = MIMEType::sanitized(mimeType); riskyMIMETypes().contains(type)) return type;
    return {};
}

}  // namespace

bool isExecutableOrScript(std::string_view filename, std::string_view mimeType) {
    return !riskyMark(filename, mimeType).empty();
}

bool isProgram(std::string_view filename, std::string_view mimeType) {
    const std::string mark = riskyMark(filename, mimeType);
    return !mark.empty() && !isActiveDocument(mark);
}

std::string directoryName(std::string_view messageKey) {
    return fmt::format("msg-{:016x}", fnv1a64(messageKey));
}

std::expected<std::filesystem::path, std::error_code> writeForOpening(std::string_view data,
                                                                      std::string_view filename,
                                                                      std::string_view messageKey,
                                                                      std::string_view attachmentID,
                                                                      const std::filesystem::path& root) {
    const std::string messageFolder = directoryName(messageKey);
    const std::string attachmentFolder = "att-" + directoryName(attachmentID).substr(4);

    // Every folder is opened without following a link at its own name and checked to be ours,
    // and everything below root goes through the open descriptors, so nothing can be swapped
    // in on the way down.
    auto base = SecureFileSystem::openPrivateDirectory(root);
    if (!base) return std::unexpected(base.error());
    auto message = SecureFileSystem::openPrivateDirectory(*base, messageFolder);
    if (!message) return std::unexpected(message.error());
    auto folder = SecureFileSystem::openPrivateDirectory(*message, attachmentFolder);
    if (!folder) return std::unexpected(folder.error());
    const int dir = folder->fd();

    const std::string name = sanitizedFilename(filename);
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        if (::unlinkat(dir, name.c_str(), 0) != 0) return lastError();
    }

    // Cleaned names never begin with a full stop, so the temporary name can't be the target.
    const std::string temporary = ".corvane-" + Uuid::random().string().substr(0, 8) + "-" +
                                  Uuid::random().string().substr(24) + ".tmp";
    const int fd =
        ::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return lastError();
    const auto abandon = [&](int error) {
        ::unlinkat(dir, temporary.c_str(), 0);
        return std::unexpected(std::error_code(error, std::generic_category()));
    };
    int error = writeAll(fd, data);
    if (error == 0 && ::fchmod(fd, 0600) != 0) error = errno;
    if (error != 0) {
        ::close(fd);
        return abandon(error);
    }
    if (::close(fd) != 0) return abandon(errno);
    if (::renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) return abandon(errno);
    return root / messageFolder / attachmentFolder / name;
}

}  // namespace corvane::AttachmentSafety
